/*
 * Parses Newick text into a TreeNode hierarchy and draws it as a rectangular tree Figure.
 * NewickReader is a recursive-descent parser with one cursor over a string_view; parseNewick
 * accepts a text only when one tree and its ";" use it up. treeFigure measures the tree with
 * deepest and height and picks the pixel unit. Drawer then walks the tree depth-first, giving each
 * leaf the next row and placing each parent from its children's y values. leafNames visits leaves
 * in that same order, and a phylogram also gets a scale bar under the last row.
 */
#include "core/figures/TreeFigure.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace basepad::figures {

namespace {

constexpr double kMargin = 10;

class NewickReader {
public:
    explicit NewickReader(std::string_view text) : text_(text) {}

    // Succeeds only when the tree is followed by ";" and then nothing but blanks. Any text after
    // the semicolon, such as a second tree, fails the whole parse.
    std::optional<TreeNode> tree() {
        TreeNode root;
        if (!node(root, 0))
            return std::nullopt;
        skipBlanks();
        if (at_ < text_.size() && text_[at_] == ';')
            ++at_;
        else
            return std::nullopt;
        skipBlanks();
        return at_ == text_.size() ? std::optional<TreeNode>(std::move(root)) : std::nullopt;
    }

private:
    void skipBlanks() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])))
            ++at_;
    }
    bool peek(char c) {
        skipBlanks();
        return at_ < text_.size() && text_[at_] == c;
    }

    // Children are parsed recursively between "(" and ")", separated by commas. After them come
    // the node's optional label and ":length", so inner nodes may carry names too. A node with
    // neither children nor a name fails, which rejects "(,a);" and "();".
    bool node(TreeNode &out, int depth) {
        // Guide trees are a few thousand leaves at most; a deeper nesting is not a tree we wrote.
        if (depth > 10000)
            return false;
        if (peek('(')) {
            ++at_;
            do {
                TreeNode child;
                if (!node(child, depth + 1))
                    return false;
                out.children.push_back(std::move(child));
                if (!peek(','))
                    break;
                ++at_;
            } while (true);
            if (!peek(')'))
                return false;
            ++at_;
        }
        out.name = label();
        if (peek(':')) {
            ++at_;
            skipBlanks();
            // The length token is the run of number characters. from_chars reads as much of it as
            // forms a double, and the cursor moves to where it stopped. An empty run, as in "a:)",
            // fails the node.
            std::size_t end = at_;
            while (end < text_.size() && std::string_view("+-.0123456789eE").find(text_[end]) != std::string_view::npos)
                ++end;
            double value = 0;
            const auto [ptr, ec] = std::from_chars(text_.data() + at_, text_.data() + end, value);
            if (ec != std::errc() || ptr == text_.data() + at_)
                return false;
            out.length = value;
            at_ = static_cast<std::size_t>(ptr - text_.data());
        }
        return !out.children.empty() || !out.name.empty();
    }

    std::string label() {
        skipBlanks();
        std::string name;
        // Quoted label: a doubled quote stands for one quote, so 'it''s' reads as it's. Blanks and
        // brackets inside the quotes are kept.
        if (at_ < text_.size() && text_[at_] == '\'') {
            for (++at_; at_ < text_.size(); ++at_) {
                if (text_[at_] == '\'') {
                    if (at_ + 1 < text_.size() && text_[at_ + 1] == '\'') {
                        name += '\'';
                        ++at_;
                        continue;
                    }
                    ++at_;
                    break;
                }
                name += text_[at_];
            }
            return name;
        }
        // An unquoted label ends at a bracket, comma, colon, semicolon or blank, and may be empty.
        while (at_ < text_.size() && std::string_view("(),:;").find(text_[at_]) == std::string_view::npos &&
               !std::isspace(static_cast<unsigned char>(text_[at_])))
            name += text_[at_++];
        return name;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// Preorder with children in their stored order, the same order in which Drawer hands out leaf
// rows, so names come out top to bottom.
void collectLeaves(const TreeNode &node, std::vector<std::string> &names) {
    if (node.children.empty())
        names.push_back(node.name);
    for (const auto &child : node.children)
        collectLeaves(child, names);
}

// Longest path from the node down to a leaf: in branch length, and in edges.
double deepest(const TreeNode &node) {
    double d = 0;
    // Negative branch lengths count as 0 here and in the drawing, so a branch never points left of
    // its parent.
    for (const auto &child : node.children)
        d = std::max(d, std::max(0.0, child.length) + deepest(child));
    return d;
}
int height(const TreeNode &node) {
    // Counts edges: a leaf is 0, and a node's value is the number of levels below it.
    int h = 0;
    for (const auto &child : node.children)
        h = std::max(h, 1 + height(child));
    return h;
}

struct Drawer {
    const TreeFigureOptions &options;
    Figure &figure;
    double unit = 1; // pixels per branch length (phylogram) or per edge (cladogram)
    int rootHeight = 0;
    int nextLeaf = 0;
    // Right edge of the furthest-reaching label, used later for the figure width.
    double labelRight = 0;

    // Row centres: with rowHeight 18 and top 0, row 0 is at y 9 and row 1 at y 27.
    double leafY(int row) const { return options.top + options.rowHeight * row + options.rowHeight / 2; }

    // Draws the subtree whose node sits at x (its depth placed) and returns the node's y.
    double draw(const TreeNode &node, double x) {
        if (node.children.empty()) {
            // Leaves take rows in visiting order. The label starts 4 pixels right of the tip, and
            // adding 0.35 times the font size lowers the baseline so the text sits roughly centred
            // on the branch.
            const double y = leafY(nextLeaf++);
            const double labelX = x + 4;
            figure.shapes.push_back(Text{{labelX, y + 0.35 * options.fontSize},
                                         node.name,
                                         options.fontSize,
                                         kBlack,
                                         TextAnchor::Start,
                                         false,
                                         0});
            labelRight = std::max(labelRight, labelX + textWidth(node.name, options.fontSize));
            return y;
        }
        double first = 0, last = 0;
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            const TreeNode &child = node.children[i];
            // A phylogram places the child its branch length to the right of the parent. A
            // cladogram places it by height alone, so every leaf lands at kMargin + unit *
            // rootHeight, the right edge. For example, with rootHeight 4 and treeWidth 200 the
            // unit is 50, and a child of height 1 sits at x 160.
            const double childX = options.style == TreeStyle::phylogram
                                      ? x + unit * std::max(0.0, child.length)
                                      : kMargin + unit * (rootHeight - height(child));
            const double y = draw(child, childX);
            // Each child's horizontal branch is drawn at the child's own y, from the parent's x to
            // the child's x.
            figure.shapes.push_back(Line{{x, y}, {childX, y}, Stroke{kBlack, 1.5}});
            if (i == 0)
                first = y;
            last = y;
        }
        // The vertical connector spans the first to the last child, and the parent sits at their
        // midpoint. A parent of leaves in rows 0 and 1 (y 9 and 27) therefore sits at y 18.
        figure.shapes.push_back(Line{{x, first}, {x, last}, Stroke{kBlack, 1.5}});
        return (first + last) / 2;
    }
};

// A round length (1, 2 or 5 times a power of ten) near a fifth of the deepest path.
double scaleLength(double deepest) {
    // Example: deepest 0.6 gives target 0.12 and power 0.1, so 0.2 is returned. Deepest 40 gives
    // target 8 and power 1; since 5 is still below 8, the result is 10.
    const double target = deepest / 5;
    const double power = std::pow(10.0, std::floor(std::log10(target)));
    for (const double step : {1.0, 2.0, 5.0})
        if (step * power >= target)
            return step * power;
    return 10 * power;
}

} // namespace

std::optional<TreeNode> parseNewick(std::string_view text) {
    return NewickReader(text).tree();
}

std::vector<std::string> leafNames(const TreeNode &tree) {
    std::vector<std::string> names;
    collectLeaves(tree, names);
    return names;
}

Figure treeFigure(const TreeNode &tree, const TreeFigureOptions &options) {
    Figure figure;
    const double depth = deepest(tree);
    // A tree without branch lengths has nothing to scale: it is drawn as a cladogram.
    const bool phylogram = options.style == TreeStyle::phylogram && depth > 0;
    TreeFigureOptions used = options;
    if (!phylogram)
        used.style = TreeStyle::cladogram;
    // Drawer gets the adjusted copy, so a tree without lengths is laid out by depth.
    Drawer d{used, figure};
    d.rootHeight = height(tree);
    // The unit puts the deepest leaf exactly treeWidth right of the root. max(1, ...) keeps a tree
    // of a single leaf, whose height is 0, from dividing by zero.
    d.unit = phylogram ? options.treeWidth / depth : options.treeWidth / std::max(1, d.rootHeight);
    const double rootX = kMargin;
    const double rootY = d.draw(tree, rootX);
    // The root's own stub, so that a tree of one leaf still shows a branch.
    figure.shapes.push_back(Line{{rootX - 6, rootY}, {rootX, rootY}, Stroke{kBlack, 1.5}});

    // Bottom edge of the last leaf row. nextLeaf now holds the number of leaves drawn, and the max
    // keeps the row index from going negative.
    double bottom = d.leafY(std::max(0, d.nextLeaf - 1)) + options.rowHeight / 2;
    if (phylogram) {
        const double length = scaleLength(depth);
        // The scale bar sits half a row below the last row, in the same unit as the branches. Its
        // "%g" label prints 0.2 as "0.2", and the label's right edge counts towards the figure
        // width.
        const double y = bottom + options.rowHeight / 2;
        figure.shapes.push_back(Line{{rootX, y}, {rootX + length * d.unit, y}, Stroke{kBlack, 1.5}});
        char label[32];
        std::snprintf(label, sizeof label, "%g", length);
        figure.shapes.push_back(Text{{rootX + length * d.unit + 4, y + 0.35 * options.fontSize},
                                     label,
                                     options.fontSize,
                                     kBlack,
                                     TextAnchor::Start,
                                     false,
                                     0});
        d.labelRight = std::max(d.labelRight, rootX + length * d.unit + 4 + textWidth(label, options.fontSize));
        bottom = y + options.rowHeight / 2;
    }
    // Covers whichever reaches further, the labels or the tree itself, plus the right margin.
    figure.width = std::max(d.labelRight, rootX + options.treeWidth) + kMargin;
    figure.height = bottom + kMargin;
    return figure;
}

} // namespace basepad::figures

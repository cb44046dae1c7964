// The guide tree read back from its text: rooting, sequence weights, alignment steps and the tree
// distances that become percent similarities.
#include "core/align/GuideTree.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/align/Engine.h"
#include "core/align/TextLines.h"

namespace basepad::align {

namespace {

// Returned by Reader::get past the end of the text. It differs from every byte, because bytes are
// read as unsigned char (0..255).
constexpr int kEof = -1;
// Leaf names are cut to this many characters, both when they are read and when sequence names are
// matched against them.
constexpr size_t kMaxTreeName = 30;

// parseNode builds a Reader from the caller's pos and copies its position back, so the shared
// position lives in pos and not in any Reader.
struct Reader {
    std::string_view text;
    size_t pos = 0;
    int get() { return pos < text.size() ? static_cast<unsigned char>(text[pos++]) : kEof; }
    void skipSpace() {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
            ++pos;
    }
    // A leading '+' is skipped because from_chars rejects it. On failure pos stays put and 0 is
    // returned, so in "a:x" the length is 0 and the next get reads 'x'.
    float readFloat() {
        float v = 0;
        const char *b = text.data() + pos, *e = text.data() + text.size();
        if (b < e && *b == '+')
            ++b;
        auto [p, ec] = std::from_chars(b, e, v);
        if (ec == std::errc())
            pos = static_cast<size_t>(p - text.data());
        return ec == std::errc() ? v : 0.0f;
    }
};

} // namespace

GuideTree::GuideTree(Engine &engine) : engine_(engine) {}

TreeNode *GuideTree::newNode() {
    TreeNode &n = nodes_.emplace_back();
    // index is the node's position in nodes_. The scratch vectors in balanceAbove,
    // computeSimilarities and buildGroups are subscripted by it.
    n.index = static_cast<int>(nodes_.size()) - 1;
    return &n;
}

// Called before each parse and on every failure, so a half-built tree is never kept.
void GuideTree::releaseTree() {
    nodes_.clear();
    leaves_.clear();
    seqLeaf_.clear();
    root_ = outermost_ = nullptr;
}

bool GuideTree::readTree(const std::string &fileName, int n) {
    std::string path = engine_.workFilePath(fileName);
    std::ifstream in(path.empty() ? fileName : path, std::ios::binary);
    // An empty path from workFilePath counts as failure even if the stream opened.
    if (path.empty() || !in) {
        engine_.showError("cannot open %s", fileName.c_str());
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return readTreeText(text, fileName, n);
}

// Parses one subtree at pos into node. On return ch holds the first character after the subtree
// and any ':' length, and the caller checks it for ',' or ')'.
bool GuideTree::parseNode(TreeNode *node, std::string_view text, size_t &pos, int &ch) {
    Reader r{text, pos};
    r.skipSpace();
    ch = r.get();
    pos = r.pos;
    if (ch == kEof)
        return false;
    TreeNode *placed = node; // the node that takes this subtree's slot (changes when a node is inserted above)
    if (ch != '(') {
        node->isLeaf = 1;
        leaves_.push_back(node);
        std::string name;
        // Blanks inside a leaf name are kept. Characters beyond kMaxTreeName are read but dropped.
        while (ch != ':' && ch != ',' && ch != ')' && ch != kEof) {
            if (name.size() < kMaxTreeName)
                name.push_back(static_cast<char>(ch));
            ch = r.get();
        }
        node->name = name;
        pos = r.pos;
        // A single leaf without ':' marks the whole tree as lacking distances.
        if (ch != ':')
            treeHasDistances = false;
    } else {
        // outermost_ is the first internal node parsed, which is the root handed in by
        // readTreeText.
        if (!outermost_)
            outermost_ = node;
        // Both children exist before the first is parsed: creation order decides rooting ties.
        node->left = newNode();
        node->right = newNode();
        node->left->parent = node;
        node->right->parent = node;
        if (!parseNode(node->left, text, pos, ch) || ch != ',')
            return false;
        if (!parseNode(node->right, text, pos, ch))
            return false;
        // A third child at one level is handled by a new node above. above takes node and a fresh
        // third subtree as children and takes node's slot (or becomes root_), and the tree is
        // flagged unrooted. Example: "(A,B,C)" becomes ((A,B),C). A fourth child leaves ch at ','
        // and the parse fails.
        if (ch == ',') {
            TreeNode *above = newNode();
            TreeNode *third = newNode();
            above->parent = node->parent;
            if (node->parent)
                (node->parent->left == node ? node->parent->left : node->parent->right) = above;
            else
                root_ = above;
            above->left = node;
            above->right = third;
            node->parent = above;
            third->parent = above;
            isRooted = false;
            // A ':' length after the closing ')' then goes to above, the node now in this
            // subtree's slot.
            placed = above;
            if (!parseNode(third, text, pos, ch))
                return false;
        }
        if (ch != ')')
            return false;
        // r was created before the recursive calls, so its position is refreshed from pos before
        // reading past ')'.
        r.pos = pos;
        r.skipSpace();
        ch = r.get();
        pos = r.pos;
    }
    if (ch == ':') {
        r.skipSpace();
        placed->dist = r.readFloat();
        r.skipSpace();
        ch = r.get();
        pos = r.pos;
    } else
        placed->dist = 0;
    return true;
}

// Stores in each node the number of leaves below it. computeWeights divides branch lengths by this
// count, so it must run after rooting has changed the shape.
int GuideTree::countLeaves(TreeNode *node) {
    if (!node)
        return 0;
    if (node->isLeaf)
        return node->leafCount = 1;
    return node->leafCount = countLeaves(node->left) + countLeaves(node->right);
}

bool GuideTree::readTreeText(std::string_view text, const std::string &fileName, int n) {
    releaseTree();
    size_t first = 0;
    while (first < text.size() && std::isspace(static_cast<unsigned char>(text[first])))
        ++first;
    if (first >= text.size() || text[first] != '(') {
        engine_.showError("Wrong format in tree file %s", fileName.c_str());
        return false;
    }
    // Both flags start true. parseNode clears them when it meets a leaf without a length or a
    // three-way node.
    treeHasDistances = true;
    isRooted = true;
    root_ = newNode();
    size_t pos = 0;
    int ch = 0;
    if (!parseNode(root_, text, pos, ch)) {
        // Only a damaged file gets here; the tree writer never produces one.
        engine_.showError("Wrong format in tree file %s", fileName.c_str());
        releaseTree();
        return false;
    }
    int leafCount = static_cast<int>(leaves_.size());
    if (leafCount != n) {
        engine_.showError("tree not compatible with alignment\n(%d sequences in alignment and %d in tree", n,
                          leafCount);
        releaseTree();
        return false;
    }
    // Rooting needs lengths, so an unrooted tree without them is refused. A rooted tree without
    // lengths is accepted.
    if (!treeHasDistances && !isRooted) {
        engine_.showError("input tree is unrooted and has no distances.\nCannot align sequences");
        releaseTree();
        return false;
    }
    if (!isRooted)
        rootTree();
    countLeaves(root_);

    seqLeaf_.assign(static_cast<size_t>(n), nullptr);
    // Sequence names are 1-based while seqLeaf_ is 0-based: seqLeaf_[k - 1] is the leaf of
    // sequence k. When several leaves share a name, the last one in leaves_ wins.
    for (int k = 1; k <= n; ++k) {
        std::string name = engine_.sequences.names[k];
        std::replace(name.begin(), name.end(), ' ', '_');
        // Case counts here as in the load's duplicate check: "Ab" and "ab" are two leaves.
        name = name.substr(0, kMaxTreeName);
        for (TreeNode *leaf : leaves_)
            if (leaf->name == name)
                seqLeaf_[k - 1] = leaf;
        if (!seqLeaf_[k - 1]) {
            engine_.showError("tree not compatible with alignment:\n%s not found", engine_.sequences.names[k].c_str());
            releaseTree();
            return false;
        }
    }
    return true;
}

namespace {

/// How far a node is from balancing the tree as its root: the difference of the mean leaf depths on
/// its two sides (diff) and the depth of the farthest leaf (far).
struct Balance {
    double diff = 0.0;
    double far = 0.0;
};

/// Balance of the top node p: its first subtree's mean leaf depth less its second's.
Balance balanceAtTop(const TreeNode *p, const std::vector<TreeNode *> &leaves) {
    Balance b;
    double sum1 = 0.0, sum2 = 0.0;
    int n1 = 0, n2 = 0;
    bool first = true;
    // Each leaf walks to the top, summing branch lengths (p's own length is not added). A leaf
    // whose top is not p is skipped. Example: left leaves at depths 2 and 4 and a right leaf at
    // depth 1 give diff 3 - 1 = 2 and far 4.
    for (TreeNode *leaf : leaves) {
        double w = 0.0;
        TreeNode *x = leaf;
        bool underFirst = false;
        while (x->parent) {
            if (x == p->left)
                underFirst = true;
            w += x->dist;
            x = x->parent;
        }
        if (x != p)
            continue;
        if (first || w > b.far)
            b.far = w;
        first = false;
        if (underFirst) {
            sum1 += w;
            ++n1;
        } else {
            sum2 += w;
            ++n2;
        }
    }
    b.diff = (n1 ? sum1 / n1 : 0.0) - (n2 ? sum2 / n2 : 0.0);
    return b;
}

/// Balance of the branch above node p (index idx): the mean depth of the leaves outside p's subtree,
/// measured from p, less the mean depth of those inside it. pathFromP and onPath are scratch rows
/// stamped with idx, so they need no clearing between nodes.
Balance balanceAbove(TreeNode *p, int idx, const std::vector<TreeNode *> &leaves, std::vector<double> &pathFromP,
                     std::vector<int> &onPath) {
    // Stamps p and its ancestors with idx, together with their distance from p along that path.
    double len = 0.0;
    for (TreeNode *x = p; x; x = x->parent) {
        onPath[x->index] = idx;
        pathFromP[x->index] = len;
        len += x->dist;
    }
    Balance b;
    double inner = 0.0, outer = 0.0;
    int nInner = 0, nOuter = 0;
    bool first = true;
    for (TreeNode *leaf : leaves) {
        double w = 0.0;
        TreeNode *x = leaf;
        // Each leaf climbs until it reaches p (inside p's subtree) or a stamped ancestor
        // (outside). An outside leaf's depth from p is its climb plus that ancestor's path length
        // from p.
        while (x != p && onPath[x->index] != idx) {
            w += x->dist;
            x = x->parent;
        }
        if (first || w > b.far)
            b.far = w;
        first = false;
        if (x == p) {
            inner += w;
            ++nInner;
        } else {
            outer += w + pathFromP[x->index];
            ++nOuter;
        }
    }
    b.diff = (nOuter ? outer / nOuter : 0.0) - (nInner ? inner / nInner : 0.0);
    return b;
}

} // namespace

void GuideTree::rootTree() {
    const RootChoice choice = findRoot();
    if (choice.node)
        rehang(choice.node, choice.diff);
}

GuideTree::RootChoice GuideTree::findRoot() {
    std::vector<double> pathFromP(nodes_.size(), 0.0);
    std::vector<int> onPath(nodes_.size(), -1);

    TreeNode *chosen = nullptr;
    bool otherQualified = false; // a node besides the outermost one was a candidate
    double chosenDiff = 0.0, chosenFar = 0.0;
    for (size_t idx = 0; idx < nodes_.size(); ++idx) {
        TreeNode *p = &nodes_[idx];
        if (!p->parent && (!p->left || !p->right))
            continue;
        const Balance b = p->parent ? balanceAbove(p, static_cast<int>(idx), leaves_, pathFromP, onPath)
                                    : balanceAtTop(p, leaves_);
        // A node qualifies when half of diff fits on its branch: diff is zero, or positive and
        // under twice the branch length. Among candidates the smallest far wins, and ties keep the
        // earliest node in nodes_, that is, in creation order.
        bool candidate = b.diff == 0.0 || (b.diff > 0.0 && b.diff < 2.0 * p->dist);
        otherQualified = otherQualified || (candidate && p != outermost_);
        if (candidate && (!chosen || b.far < chosenFar)) {
            chosen = p;
            chosenDiff = b.diff;
            chosenFar = b.far;
        }
    }
    // If no node other than outermost_ qualified, the root goes on outermost_'s right branch, with
    // diff set to the sum of both child branches.
    if (!otherQualified) {
        if (!outermost_ || !outermost_->right)
            return {};
        return {outermost_->right, static_cast<double>(outermost_->left->dist) + outermost_->right->dist};
    }
    // A tie won by the outermost node (or the top): the tree is already rooted there.
    if (chosen == outermost_ || !chosen->parent)
        return {};
    return {chosen, chosenDiff};
}

// Places a new top on p's branch. p keeps half of diff, clamped to its old length, and q gets the
// rest. Example: old length 0.6 and diff 0.4 give p 0.2 and q 0.4.
void GuideTree::rehang(TreeNode *p, double diff) {
    TreeNode *q = p->parent;
    TreeNode *top = newNode();
    const float oldLength = p->dist;
    double half = std::clamp(diff * 0.5, 0.0, std::max(0.0, static_cast<double>(oldLength)));
    p->dist = static_cast<float>(half);
    top->left = p;
    top->right = q;
    p->parent = top;

    // Reverse the parent links from q to the old root; each node takes the length below it.
    // p's old parent gets what is left of the branch: a float subtraction of the stored lengths.
    float carry = oldLength - p->dist;
    TreeNode *below = p, *newParent = top, *cur = q;
    // Each node on the way up takes the old length of the node below it, since that branch now
    // joins them, and its child slot that held that node now holds its old parent.
    while (cur) {
        TreeNode *up = cur->parent;
        float own = cur->dist;
        (cur->left == below ? cur->left : cur->right) = up;
        cur->parent = newParent;
        cur->dist = carry;
        carry = own;
        newParent = cur;
        below = cur;
        cur = up;
    }
    // The old root now has one child: splice it out, joining its two branches.
    TreeNode *old = below;
    TreeNode *child = old->left ? old->left : old->right;
    TreeNode *parent = old->parent;
    // The spliced node stays in nodes_ with all its links cleared.
    if (child && parent) {
        (parent->left == old ? parent->left : parent->right) = child;
        child->parent = parent;
        child->dist = static_cast<float>(static_cast<double>(child->dist) + old->dist);
        old->left = old->right = old->parent = nullptr;
    }
    root_ = top;
}

// Writes weights[0..n-1], growing the vector to n + 1 entries filled with 100 when it is short.
// With distances, a raw weight sums each branch on the leaf's path to the root divided by the
// leaves below that branch, times 100. The raw weights are then turned into percent of their sum,
// floored at 1. Example: raw weights 30 and 10 give 75 and 25.
void GuideTree::computeWeights(int n) {
    if (n < 1)
        return;
    auto &weights = engine_.result.weights;
    if (weights.size() < static_cast<size_t>(n) + 1)
        weights.resize(static_cast<size_t>(n) + 1, 100);
    if (n >= 2 && treeHasDistances && root_ && seqLeaf_.size() == static_cast<size_t>(n)) {
        std::vector<int> raw(static_cast<size_t>(n));
        bool allZero = true;
        for (int k = 0; k < n; ++k) {
            double w = 0.0;
            for (TreeNode *x = seqLeaf_[k]; x && x != root_; x = x->parent)
                w += static_cast<double>(x->dist) / x->leafCount;
            raw[k] = static_cast<int>(w * 100);
            allZero = allZero && raw[k] == 0;
        }
        long long sum = 0;
        for (int &w : raw) {
            // If every raw weight truncated to 0, all become 1 so that the sequences share
            // equally.
            if (allZero)
                w = 1;
            sum += w;
        }
        for (int k = 0; k < n; ++k)
            weights[k] = sum > 0 ? std::max(1, static_cast<int>(raw[k] * 100LL / sum)) : 1;
    } else {
        // Without usable distances each sequence gets 100 / n, for example 33 when there are three
        // sequences.
        for (int k = 0; k < n; ++k)
            weights[k] = 100 / n;
    }
}

bool GuideTree::computeSimilarities(int n) {
    auto &dm = engine_.result.distances;
    if (n < 2 || !root_ || seqLeaf_.size() != static_cast<size_t>(n)) {
        // Without a usable tree only the diagonal is set, and the other entries are left as they
        // were.
        for (int i = 1; i <= n; ++i)
            dm[i][i] = 0.0;
        return true;
    }
    std::vector<std::vector<double>> d(static_cast<size_t>(n) + 1, std::vector<double>(static_cast<size_t>(n) + 1));
    std::vector<double> toAncestor(nodes_.size(), 0.0);
    std::vector<int> stamp(nodes_.size(), 0);
    // Stamps the path from leaf i to the root with i and each ancestor's distance from the leaf.
    // Leaf j then climbs to the first stamped node, so d is the length up to the shared ancestor
    // from both sides.
    for (int i = 1; i <= n; ++i) {
        double w = 0.0;
        for (TreeNode *x = seqLeaf_[i - 1]; x; x = x->parent) {
            stamp[x->index] = i;
            toAncestor[x->index] = w;
            w += x->dist;
        }
        for (int j = i + 1; j <= n; ++j) {
            double v = 0.0;
            TreeNode *x = seqLeaf_[j - 1];
            while (x && stamp[x->index] != i) {
                v += x->dist;
                x = x->parent;
            }
            d[i][j] = d[j][i] = toAncestor[x ? x->index : 0] + v;
        }
    }

    std::string listed;
    int listedCount = 0;
    for (int i = 2; i <= n; ++i)
        for (int j = 1; j < i; ++j)
            if (d[i][j] > 1.1 && listedCount < 5) {
                listed += "           " + engine_.sequences.names[i] + " and " + engine_.sequences.names[j] +
                          " (distance " + formatFixed(d[i][j], 3, 1) + ")\n";
                ++listedCount;
            }
    if (listedCount > 0) {
        std::string text = "The following sequences are too divergent to be aligned:\n" + listed +
                           "(All distances should be between 0.0 and 1.0)\n"
                           "This may not be fatal but you have been warned!\n"
                           "SUGGESTION: Remove one or more problem sequences and try again";
        if (engine_.showPrompt(text) != 'y')
            return false;
    }
    for (int i = 1; i <= n; ++i) {
        dm[i][i] = 0.0;
        for (int j = i + 1; j <= n; ++j) {
            // Example: distance 0.25 becomes similarity 75. A distance above 1.0 becomes 0, and 0
            // becomes 99 because of the 0.01 floor.
            double v = std::clamp(d[i][j], 0.01, 1.0);
            dm[i][j] = dm[j][i] = 100.0 - 100.0 * v;
        }
    }
    return true;
}

// Adds one row per internal node in post-order: row[k] is 1 for sequences in the left subtree, 2
// for the right, 0 otherwise. groupRows[0] is an all-zero placeholder. Example: ((A,B),C) gives
// row 1 with A=1 and B=2, then row 2 with A=1, B=1 and C=2, so a child's row always comes before
// its parent's.
void GuideTree::buildGroups(int n) {
    groupCount = 0;
    groupRows.assign(1, std::vector<int>(static_cast<size_t>(std::max(n, 0)) + 1, 0));
    if (n < 2 || !root_ || seqLeaf_.size() != static_cast<size_t>(n))
        return;
    std::vector<std::vector<int>> seqsOfLeaf(nodes_.size());
    // Several sequences may map to one leaf, and then all of them fall on the same side of each
    // group.
    for (int k = 1; k <= n; ++k)
        seqsOfLeaf[seqLeaf_[k - 1]->index].push_back(k);

    auto walk = [&](auto &&self, TreeNode *node) -> std::vector<int> {
        if (!node)
            return {};
        if (node->isLeaf)
            return seqsOfLeaf[node->index];
        std::vector<int> a = self(self, node->left), b = self(self, node->right);
        std::vector<int> row(static_cast<size_t>(n) + 1, 0);
        for (int k : a)
            row[k] = 1;
        for (int k : b)
            row[k] = 2;
        groupRows.push_back(std::move(row));
        ++groupCount;
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    walk(walk, root_);
}

} // namespace basepad::align

#pragma once
#include "core/figures/Figure.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace basepad::figures {

/// One node of a guide tree: a leaf has a name and no children.
struct TreeNode {
    std::string name;
    double length = 0; ///< branch length to the parent; 0 when the text gives none
    std::vector<TreeNode> children;
};

/// Reads a tree in Newick text as the alignment run writes it ("(\n(\nhba:0.32823,\nhbb:0.27451)\n…;"):
/// blanks and line breaks between tokens are ignored, names may be quoted with "'". None for text
/// that is not one tree (unbalanced brackets, nothing before ";").
std::optional<TreeNode> parseNewick(std::string_view text);

/// The leaf names from top to bottom as the tree figure draws them.
std::vector<std::string> leafNames(const TreeNode &tree);

enum class TreeStyle {
    phylogram, ///< horizontal branches as long as their lengths, with a scale bar
    cladogram  ///< every leaf at the right edge, branches by depth only
};

struct TreeFigureOptions {
    TreeStyle style = TreeStyle::phylogram;
    double rowHeight = 18;  ///< one leaf per row
    double treeWidth = 200; ///< from the root to the deepest leaf
    double fontSize = 14;
    double top = 0;         ///< room above the first leaf row (a panel lines the leaves up with the names)
};

/// The tree drawn rectangular, root on the left, each leaf on its own row with its name after it.
Figure treeFigure(const TreeNode &tree, const TreeFigureOptions &options = {});

} // namespace basepad::figures

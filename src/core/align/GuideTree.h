#pragma once
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace basepad::align {

class Engine;

/// One node of a guide tree read back from its bracketed text.
struct TreeNode {
    TreeNode *left = nullptr;   ///< first child (none for a leaf)
    TreeNode *right = nullptr;  ///< second child (none for a leaf)
    TreeNode *parent = nullptr; ///< none for the root
    float dist = 0;             ///< length of the branch above this node
    int isLeaf = 0;
    int leafCount = 0; ///< leaves at or below this node
    std::string name;  ///< leaf name, at most 30 characters
    int index = 0;     ///< creation order, from 0
};

/// The guide tree as the progressive stage sees it: read back from the tree file, rooted, and turned
/// into sequence weights, percent similarities and the list of alignment steps (groups). Sequences are
/// the engine's 1..n. Messages go through the engine's message routines.
///
/// The progressive stage's order: readTree (only when n >= 2; stop on false), computeWeights,
/// computeSimilarities (stop on false), buildGroups, releaseTree; then groupCount/groupRows and
/// treeHasDistances stay readable.
class GuideTree {
public:
    explicit GuideTree(Engine &engine);

    /// Reads the tree from the engine's work file fileName (the name the driver was given). True, or
    /// false after showing why (cannot open, wrong format, leaf count, unrooted without distances, a
    /// sequence without a leaf). An unrooted tree is rooted.
    bool readTree(const std::string &fileName, int n);
    /// The same from tree text; fileName is only named in messages.
    bool readTreeText(std::string_view text, const std::string &fileName, int n);

    /// Fills engine.result.weights: the weight of sequence k at index k-1 (at least 1). Without a tree with
    /// distances every weight is 100 / n.
    void computeWeights(int n);
    /// Replaces engine.result.distances by percent similarities from the tree's path lengths (clamped to
    /// 0.01..1.0). False when too divergent pairs were listed and the user did not answer Yes.
    bool computeSimilarities(int n);
    /// Fills groupCount and groupRows from a post-order walk of the rooted tree.
    void buildGroups(int n);
    /// Drops the nodes and lists (groups, weights and flags stay).
    void releaseTree();

    bool treeHasDistances = false; ///< every leaf had a branch length
    bool isRooted = false;         ///< no node had three children
    int groupCount = 0;
    /// groupRows[s][k], s = 1..groupCount, k = 1..n: 0 not in step s, 1 first side, 2 second side.
    std::vector<std::vector<int>> groupRows;

    // Read-only views for tests and diagnostics.
    const TreeNode *root() const { return root_; }
    const std::vector<TreeNode *> &leaves() const { return leaves_; }
    /// seqLeaf[k-1] is the leaf of sequence k.
    const std::vector<TreeNode *> &seqLeaf() const { return seqLeaf_; }

private:
    TreeNode *newNode();
    bool parseNode(TreeNode *node, std::string_view text, size_t &pos, int &ch);
    /// Roots an unrooted tree: findRoot picks, among the nodes on whose branch the mean leaf depths of
    /// both sides can be balanced, the first one whose farthest leaf is nearest; rehang puts a new top
    /// node on that branch; readTreeText then counts the leaves below each node.
    void rootTree();
    struct RootChoice {
        TreeNode *node = nullptr; ///< none: the tree stays rooted where it is
        double diff = 0.0;        ///< the balance difference at that node, split across its branch
    };
    RootChoice findRoot();
    void rehang(TreeNode *p, double diff);
    static int countLeaves(TreeNode *node);

    Engine &engine_;
    std::deque<TreeNode> nodes_;  ///< every node in creation order (stable addresses)
    std::vector<TreeNode *> leaves_; ///< in file order
    std::vector<TreeNode *> seqLeaf_;
    TreeNode *root_ = nullptr;
    TreeNode *outermost_ = nullptr; ///< the node made for the first "("
};

} // namespace basepad::align

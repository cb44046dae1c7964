/*
 * Runs the accurate alignment mode. Every pair of sequences yields residue-pair evidence and a
 * similarity. The evidence comes from pair-model match probabilities, or from the pairwise
 * aligner's path when the pair is too large or probabilities are off. The similarities become
 * distances for an average-linkage guide tree, and the consistency library is renumbered by the
 * tree's leaf order so that every subtree covers a contiguous range of positions. Progressive
 * alignment and optional refinement then score with that library. The resulting rows are written
 * back into the engine's sequence arrays, together with the output order and percent distances.
 */
#include "core/align/accurate/AccurateAlignment.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/align/AlignmentScore.h"
#include "core/align/PairwiseDistances.h"
#include "core/align/TextLines.h"
#include "core/align/accurate/ConsistencyLibrary.h"
#include "core/align/accurate/LibraryProfiles.h"
#include "core/align/accurate/PairPosteriors.h"

namespace basepad::align {

// --- guide tree ---

std::vector<int> JoinTree::leafOrder() const {
    // With n leaves there are n - 1 joins: leaves are nodes 0..n-1, join k is node n + k, and the
    // last join, 2n - 2, is the root.
    const int n = static_cast<int>(children.size()) + 1;
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(n));
    std::vector<int> stack{2 * n - 2};
    // With no joins the single leaf 0 is the whole order.
    if (n == 1)
        stack = {0};
    while (!stack.empty()) {
        const int node = stack.back();
        stack.pop_back();
        if (node < n) {
            order.push_back(node);
        } else {
            const auto [left, right] = children[static_cast<std::size_t>(node - n)];
            // Right is pushed before left so the left subtree is popped and listed first. For
            // example, with n = 3 and children {(0,1),(2,3)}, root 4 yields leaf 2, then node 3
            // yields 0 and 1, giving the order [2, 0, 1].
            stack.push_back(right);
            stack.push_back(left);
        }
    }
    return order;
}

JoinTree averageLinkageTree(const std::vector<std::vector<double>> &d) {
    const int n = static_cast<int>(d.size());
    JoinTree tree;
    if (n < 2)
        return tree;
    // The copy is updated in place as clusters merge; slot i stands for the cluster tree node
    // node[i], holding size[i] leaves.
    std::vector<std::vector<double>> dist = d;
    std::vector<int> node(static_cast<std::size_t>(n)), size(static_cast<std::size_t>(n), 1);
    std::vector<bool> alive(static_cast<std::size_t>(n), true);
    for (int i = 0; i < n; ++i)
        node[static_cast<std::size_t>(i)] = i;
    for (int step = 0; step < n - 1; ++step) {
        int bi = -1, bj = -1;
        double best = std::numeric_limits<double>::infinity();
        for (int i = 0; i < n; ++i) {
            if (!alive[static_cast<std::size_t>(i)])
                continue;
            for (int j = i + 1; j < n; ++j)
                if (alive[static_cast<std::size_t>(j)] && dist[i][j] < best) {
                    best = dist[i][j];
                    bi = i;
                    bj = j;
                }
        }
        // bi stays -1 only when no live pair has a distance below infinity, i.e. all are infinite
        // or NaN.
        if (bi < 0) { // only with non-finite distances: join the first two left
            for (int i = 0; i < n && bj < 0; ++i)
                if (alive[static_cast<std::size_t>(i)]) {
                    if (bi < 0)
                        bi = i;
                    else
                        bj = i;
                }
        }
        const int a = node[static_cast<std::size_t>(bi)], b = node[static_cast<std::size_t>(bj)];
        // Each join stores its smaller node id first.
        tree.children.emplace_back(std::min(a, b), std::max(a, b));
        // The height is half the joining distance, or 0 when that distance is not finite.
        tree.heights.push_back(std::isfinite(best) ? best / 2.0 : 0.0);
        const double si = size[static_cast<std::size_t>(bi)], sj = size[static_cast<std::size_t>(bj)];
        for (int k = 0; k < n; ++k)
            if (alive[static_cast<std::size_t>(k)] && k != bi && k != bj) {
                // The merged cluster's distance is the size-weighted mean, e.g. sizes 2 and 1 at
                // distances 0.4 and 0.7 give (0.8 + 0.7) / 3 = 0.5.
                const double v = (dist[bi][k] * si + dist[bj][k] * sj) / (si + sj);
                dist[bi][k] = dist[k][bi] = v;
            }
        // Slot bj is retired and slot bi becomes the merged cluster, which is tree node n + step;
        // this keeps every join's children numbered below it.
        alive[static_cast<std::size_t>(bj)] = false;
        size[static_cast<std::size_t>(bi)] += size[static_cast<std::size_t>(bj)];
        node[static_cast<std::size_t>(bi)] = n + step;
    }
    return tree;
}

std::string joinTreeText(const JoinTree &tree, const std::vector<std::string> &names, int nameWidth) {
    const int n = static_cast<int>(tree.children.size()) + 1;
    if (n < 2)
        return {};
    auto name = [&](int leaf) {
        // A negative nameWidth is taken as 0, giving empty names.
        return names[static_cast<std::size_t>(leaf)].substr(0, static_cast<std::size_t>(std::max(0, nameWidth)));
    };
    auto height = [&](int node) { return node < n ? 0.0 : tree.heights[static_cast<std::size_t>(node - n)]; };
    auto branch = [&](int child, int parent) {
        // A branch is the parent's height minus the child's, with negative differences written as
        // 0, in 5 decimals padded to 7 characters.
        return formatFixed(std::max(0.0, height(parent) - height(child)), 5, 7);
    };
    const int root = 2 * n - 2;
    if (n == 2)
        return "(" + name(0) + ":" + branch(0, root) + "," + name(1) + ":" + branch(1, root) + ");";
    // Written from an explicit stack: a tree of many sequences can be as deep as it is wide.
    struct Item {
        int node;         ///< a node to write, or -1 for literal text
        std::string text; ///< the literal
    };
    std::string out;
    // The closing ";\n" sits at the bottom of the stack so it is written last.
    std::vector<Item> stack{{-1, ";\n"}, {root, {}}};
    while (!stack.empty()) {
        Item item = std::move(stack.back());
        stack.pop_back();
        if (item.node < 0) {
            out += item.text;
        } else if (item.node < n) {
            out += name(item.node);
        } else {
            const auto [left, right] = tree.children[static_cast<std::size_t>(item.node - n)];
            out += "(\n";
            // Items are pushed in reverse, so the output reads "(\n", left, ":len,\n", right,
            // ":len)"; the newline after ")" is left out only at the root, where ";\n" follows.
            stack.push_back({-1, ":" + branch(right, item.node) + (item.node == root ? ")" : ")\n")});
            stack.push_back({right, {}});
            stack.push_back({-1, ":" + branch(left, item.node) + ",\n"});
            stack.push_back({left, {}});
        }
    }
    return out;
}

namespace {

// --- pairwise stage ---

struct PairEvidence {
    std::vector<LibraryMatch> matches; ///< 0-based residue pairs with their weights
    double similarity = 0;            ///< 0..1, the guide tree's distance is 1 - similarity
};

/// Residue pairs of the engine's pairwise alignment of a and b (1-based codes folded into the score
/// table), all with the alignment's percent identity as weight; similarity is that identity.
PairEvidence alignmentEvidence(PairAligner &aligner, const Engine &engine, const PairScoring &scoring,
                               const std::vector<signed char> &a, const std::vector<signed char> &b) {
    PairEvidence e;
    // The padded vectors have one spare slot at each end, so the residues sit at 1..size-2.
    const int la = static_cast<int>(a.size()) - 2, lb = static_cast<int>(b.size()) - 2;
    const PairResult r = aligner.align(a.data(), la, b.data(), lb, la, lb, pairGapPenalties(engine, scoring, la, lb));
    // x and y are 1-based positions in a and b, advanced along the aligner's path.
    int x = r.start1, y = r.start2, same = 0;
    const auto &path = aligner.path();
    // Path op 0 consumes one residue of each sequence, a positive op skips that many residues of
    // b, and a negative op skips that many of a.
    for (int p = 1; p <= aligner.pathCount(); ++p) {
        const int op = path[static_cast<std::size_t>(p)];
        if (op == 0) {
            // Only columns inside both sequences are recorded, converted to 0-based indices.
            if (x <= la && y <= lb) {
                e.matches.push_back({x - 1, y - 1, 0});
                // The padded codes are compared, so two codes that share their low five bits count
                // as identical.
                if (a[static_cast<std::size_t>(x)] == b[static_cast<std::size_t>(y)])
                    ++same;
            }
            ++x;
            ++y;
        } else if (op > 0) {
            y += op;
        } else {
            x -= op;
        }
    }
    e.similarity = e.matches.empty() ? 0.0 : static_cast<double>(same) / static_cast<double>(e.matches.size());
    // Every pair gets the identity in percent, rounded and at least 1, e.g. 7 identical of 10
    // aligned gives 70, and an identity of 0 still gives weight 1.
    const int weight = std::max(1, static_cast<int>(e.similarity * 100.0 + 0.5));
    for (auto &m : e.matches)
        m.weight = weight;
    return e;
}

/// Residue pairs whose match probability under the pair model is at least the minimum, weighted by it in
/// percent; similarity is the expected accuracy of the pair's best alignment per residue of the shorter
/// sequence (the plain sum of probabilities also counts the spread of uncertain regions, which made
/// divergent pairs look closer than they are).
PairEvidence posteriorEvidence(PairPosteriors &posteriors, const std::vector<signed char> &a,
                               const std::vector<signed char> &b, float minimum) {
    PairEvidence e;
    double expected = 0;
    const std::vector<MatchProbability> pairs = posteriors.compute(a, b, minimum, expected);
    for (const MatchProbability &m : pairs) {
        // A probability of 0.37 gives weight 37; one below about 0.005 rounds to 0, and the pair
        // is dropped.
        const int weight = static_cast<int>(m.p * 100.0f + 0.5f);
        if (weight > 0)
            e.matches.push_back({m.i, m.j, weight});
    }
    const double accuracy = expectedAccuracy(pairs, static_cast<int>(b.size()));
    const auto shorter = std::min(a.size(), b.size());
    // The accuracy is divided by the shorter length and capped at 1, e.g. 45 over a shorter length
    // of 50 gives 0.9; a zero length gives 0.
    e.similarity = shorter > 0 ? std::min(1.0, accuracy / static_cast<double>(shorter)) : 0.0;
    return e;
}

/// The evidence of every pair (i < j, in row order) into the library, on the pairwise stage's threads;
/// returns each pair's similarity.
std::vector<double> gatherEvidence(Engine &engine, const std::vector<std::vector<signed char>> &seqs,
                                   const AccurateSettings &settings, ConsistencyLibrary &library) {
    const int n = static_cast<int>(seqs.size());
    PairScoring scoring = setUpPairScoring(engine);
    const PairModel model = pairModelFor(engine.sequences.isDna);
    std::vector<std::vector<signed char>> padded(seqs.size());
    int longest = 0;
    for (std::size_t i = 0; i < seqs.size(); ++i) {
        // The pairwise aligner reads 1-based codes folded into the 32 x 32 table.
        auto &p = padded[i];
        // Each padded copy is two slots longer than the sequence and zero at both ends, e.g. 3
        // residues give 5 slots with codes at 1..3, each cut to its low five bits.
        p.assign(seqs[i].size() + 2, 0);
        for (std::size_t k = 0; k < seqs[i].size(); ++k)
            p[k + 1] = static_cast<signed char>(static_cast<unsigned char>(seqs[i][k]) & 31);
        longest = std::max(longest, static_cast<int>(seqs[i].size()));
    }
    // The aligner's working length is at least twice the longest sequence, or maxAlnLength when
    // that is larger.
    const int workLength = std::max(2 * longest, engine.sequences.maxAlnLength);

    // Pairs are listed in row order (0,1), (0,2), ..., (1,2), ...; index k is also the similarity
    // slot that runAccurateAlignment reads back in the same order.
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            pairs.emplace_back(i, j);
    std::vector<double> similarity(pairs.size(), 0.0);
    // Threads take pair indices from this counter, so each pair is handled once and similarity[k]
    // is written only by the thread that took k; each thread keeps its own aligner and posterior
    // tables.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        PairAligner aligner(scoring.pairTable, workLength);
        PairPosteriors posteriors(model);
        for (std::size_t k = next.fetch_add(1); k < pairs.size(); k = next.fetch_add(1)) {
            const auto i = static_cast<std::size_t>(pairs[k].first), j = static_cast<std::size_t>(pairs[k].second);
            // A pair with an empty sequence keeps similarity 0 and gets no library entry.
            if (seqs[i].empty() || seqs[j].empty())
                continue;
            // The probabilities keep one float per residue pair; far longer pairs use the alignment.
            const double cells = static_cast<double>(seqs[i].size()) * static_cast<double>(seqs[j].size());
            // The choice is made per pair by cell count; for example, two 1000-residue sequences
            // make 1e6 cells.
            PairEvidence e = settings.matchProbabilities && cells <= settings.maxProbabilityCells
                                 ? posteriorEvidence(posteriors, seqs[i], seqs[j], settings.minProbability)
                                 : alignmentEvidence(aligner, engine, scoring, padded[i], padded[j]);
            similarity[k] = e.similarity;
            library.setPair(static_cast<int>(i), static_cast<int>(j), std::move(e.matches));
        }
    };
    runOnPairwiseThreads(pairs.size(), work);
    return similarity;
}

/// The leaf range (first, one past last) of every node, leaves numbered by their position.
std::vector<std::pair<int, int>> subtreeRanges(const JoinTree &tree, const std::vector<int> &positionOf, int n) {
    // There are 2n - 1 nodes: n leaves, then one per join.
    std::vector<std::pair<int, int>> range(static_cast<std::size_t>(2 * n - 1));
    for (int leaf = 0; leaf < n; ++leaf)
        range[static_cast<std::size_t>(leaf)] = {positionOf[static_cast<std::size_t>(leaf)],
                                                 positionOf[static_cast<std::size_t>(leaf)] + 1};
    for (int k = 0; k < n - 1; ++k) {
        const auto [a, b] = tree.children[static_cast<std::size_t>(k)];
        const auto ra = range[static_cast<std::size_t>(a)], rb = range[static_cast<std::size_t>(b)];
        // Joins are visited in creation order, so both child ranges are already set. Since leaf
        // order lists each subtree together, the span is exactly its leaves; e.g. with order [2,
        // 0, 1], node (0,1) gets [1,3) and the root gets [0,3).
        range[static_cast<std::size_t>(n + k)] = {std::min(ra.first, rb.first), std::max(ra.second, rb.second)};
    }
    return range;
}

} // namespace

RunStatus runAccurateAlignment(Engine &engine, std::ostream *treeFile, const AccurateSettings &settings) {
    const int n = engine.sequences.count;
    engine.showStatus("Accurate alignment");
    if (n < 1)
        return RunStatus::empty;
    if (n > std::numeric_limits<std::uint16_t>::max()) { // the library keeps a list for each of n^2 / 2 pairs
        engine.showError("Too many sequences for the accurate mode");
        return RunStatus::stopped;
    }
    // outputOrder is 1-based with slot 0 unused, so it needs n + 1 entries.
    if (static_cast<int>(engine.result.outputOrder.size()) < n + 1)
        engine.result.outputOrder.resize(static_cast<std::size_t>(n) + 1, 0);

    // The residues of each sequence, without the gaps it may hold.
    std::vector<std::vector<signed char>> seqs(static_cast<std::size_t>(n));
    // The engine's sequences are 1-based with residues at 1..length; gap codes are dropped, so
    // seqs[i - 1] holds only residues.
    for (int i = 1; i <= n; ++i)
        for (int k = 1; k <= engine.sequences.lengths[static_cast<std::size_t>(i)]; ++k) {
            const signed char code = engine.sequences.residues[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)];
            if (code != kGapCode1 && code != kGapCode2)
                seqs[static_cast<std::size_t>(i - 1)].push_back(code);
        }

    std::vector<int> order(static_cast<std::size_t>(n));
    std::vector<std::vector<int>> rows; // final rows by leaf position: residue index or -1
    // A single sequence needs no tree: its one row lists each residue index in turn.
    if (n == 1) {
        order[0] = 0;
        rows.assign(1, {});
        for (int k = 0; k < static_cast<int>(seqs[0].size()); ++k)
            rows[0].push_back(k);
    } else {
        // The pair count is computed in long, which keeps n(n-1) for n up to 65535 from
        // overflowing int.
        engine.showStatus("Accurate: aligning %ld pairs", static_cast<long>(n) * (n - 1) / 2);
        std::vector<int> lengths(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k)
            lengths[static_cast<std::size_t>(k)] = static_cast<int>(seqs[static_cast<std::size_t>(k)].size());
        ConsistencyLibrary library(lengths);
        const std::vector<double> similarity = gatherEvidence(engine, seqs, settings, library);

        std::vector<std::vector<double>> dist(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n), 0.0));
        std::size_t p = 0;
        // p walks the pairs in the same row order as gatherEvidence; e.g. a similarity of 0.82
        // gives a tree distance of 0.18 and a stored distance of 82 in the 1-based result table.
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j, ++p) {
                const double id = similarity[p];
                dist[i][j] = dist[j][i] = 1.0 - id;
                engine.result.distances[static_cast<std::size_t>(i + 1)][static_cast<std::size_t>(j + 1)] = id * 100.0;
                engine.result.distances[static_cast<std::size_t>(j + 1)][static_cast<std::size_t>(i + 1)] = id * 100.0;
            }

        engine.showStatus("Accurate: guide tree");
        const JoinTree tree = averageLinkageTree(dist);
        if (treeFile) {
            std::vector<std::string> names(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i)
                names[static_cast<std::size_t>(i)] = engine.sequences.names[static_cast<std::size_t>(i + 1)];
            *treeFile << joinTreeText(tree, names, engine.sequences.maxNameLength);
            treeFile->flush();
        }
        // order lists sequence indices by leaf position, and positionOf is its inverse, so that
        // order[positionOf[s]] == s.
        order = tree.leafOrder();
        std::vector<int> positionOf(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k)
            positionOf[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])] = k;

        // Sequences numbered by leaf position from here on, so that every subtree is a range.
        library.renumber(positionOf);
        engine.showStatus("Accurate: consistency library of %ld residue pairs",
                          static_cast<long>(library.matchCount()));

        const auto range = subtreeRanges(tree, positionOf, n);
        LibraryScorer scorer(library, settings);
        // rows are indexed by leaf position, and each entry is a residue index into that sequence
        // or -1.
        rows = progressiveAlignment(engine, scorer, tree, range);
        if (settings.refinementPasses > 0)
            refineAlignment(engine, scorer, tree, range, rows);
    }

    // Back into the engine's rows: inserted gaps are gapCode1, the end marker follows the last column.
    const int width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    for (int k = 0; k < n; ++k) {
        // Row k belongs to 0-based sequence order[k]; i is its 1-based engine index.
        const int i = order[static_cast<std::size_t>(k)] + 1;
        const auto &residues = seqs[static_cast<std::size_t>(i - 1)];
        engine.sequences.lengths[static_cast<std::size_t>(i)] = width;
        // The residue array is reallocated before writing, since the aligned width can exceed the
        // old length.
        engine.reallocResidues(i, width);
        auto &out = engine.sequences.residues[static_cast<std::size_t>(i)];
        for (int c = 0; c < width; ++c) {
            const int r = rows[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)];
            // A -1 becomes kGapCode1; any other entry copies the residue's code from the gapless
            // sequence.
            out[static_cast<std::size_t>(c + 1)] =
                r < 0 ? static_cast<signed char>(kGapCode1) : residues[static_cast<std::size_t>(r)];
        }
        // The end marker goes right after the last column, at width + 1.
        out[static_cast<std::size_t>(width + 1)] = kEndMarker;
        // In input mode the k-th output is sequence k + 1; otherwise it is sequence i, so
        // sequences come out in guide-tree leaf order.
        engine.result.outputOrder[static_cast<std::size_t>(k + 1)] =
            engine.params.outputOrderMode == OutputOrder::input ? k + 1 : i;
    }
    // The score is computed only after every row has been written back.
    alignmentScore(engine);
    return RunStatus::aligned;
}

} // namespace basepad::align

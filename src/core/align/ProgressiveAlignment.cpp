#include "core/align/ProgressiveAlignment.h"

#include "core/align/AlignmentScore.h"
#include "core/align/Engine.h"
#include "core/align/GuideTree.h"
#include "core/align/ProfileAlignment.h"

namespace basepad::align {

int nextSequenceToAdd(const SimilarityRows &similarity, const std::vector<int> &aligned, int n) {
    int entry = 0, best = -1;
    for (int i = 1; i <= n; ++i) {
        if (aligned[i] != 0)
            continue;
        int closest = -1;
        for (int j = 1; j <= n; ++j)
            if (aligned[j] != 0 && static_cast<int>(similarity[i][j]) > closest)
                closest = static_cast<int>(similarity[i][j]);
        if (closest > best) {
            best = closest;
            entry = i;
        }
    }
    if (entry == 0) // only with unusable similarities; take the next one in input order
        for (int i = n; i >= 1; --i)
            if (aligned[i] == 0)
                entry = i;
    return entry;
}

void weightsForEntry(std::vector<int> &weights, const std::vector<int> &saved, const SimilarityRows &similarity,
                     const std::vector<int> &aligned, int entry, int n) {
    long long sum = 0;
    for (int i = 1; i <= n; ++i)
        if (aligned[i] != 0) {
            weights[i - 1] = static_cast<int>(saved[i - 1] * similarity[i][entry]);
            sum += weights[i - 1];
        }
    if (sum == 0) {
        for (int k = 0; k < n; ++k)
            weights[k] = 1;
        sum = n;
    }
    for (int i = 1; i <= n; ++i)
        if (aligned[i] != 0) {
            const int w = static_cast<int>(weights[i - 1] * 100LL / sum);
            weights[i - 1] = w < 1 ? 1 : w;
        }
}

RunStatus Engine::progressiveAlign(const std::string &treeFileName) {
    showStatus("Start of Multiple Alignment");
    const int n = sequences.count;
    if (static_cast<int>(result.outputOrder.size()) < n + 1)
        result.outputOrder.resize(static_cast<std::size_t>(n) + 1, 0);
    if (static_cast<int>(result.weights.size()) < n + 1)
        result.weights.resize(static_cast<std::size_t>(n) + 1, 100);

    GuideTree tree(*this);
    if (n >= 2 && !tree.readTree(treeFileName, n))
        return RunStatus::stopped;
    if (n >= 1) {
        tree.computeWeights(n);
        if (!tree.computeSimilarities(n))
            return RunStatus::stopped;
    }

    std::vector<int> maxSim(static_cast<std::size_t>(n) + 1, -1);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if (j != i && static_cast<int>(result.distances[i][j]) > maxSim[i])
                maxSim[i] = static_cast<int>(result.distances[i][j]);

    if (n >= 1)
        tree.buildGroups(n);
    showStatus("There are %d groups", tree.groupCount);
    if (n >= 2)
        tree.releaseTree();
    showStatus("Aligning...");

    const StepContext context{tree.treeHasDistances};
    std::vector<int> aligned(static_cast<std::size_t>(n) + 1, 0);
    int outCount = 0;
    auto record = [&](int i) { result.outputOrder[++outCount] = i; };

    for (int g = 1; g <= tree.groupCount; ++g) {
        std::vector<int> &group = tree.groupRows[g];
        int entries = 0;
        for (int i = 1; i <= n; ++i)
            if (group[i] != 0 && maxSim[i] > params.maxDivergence) {
                ++entries;
                if (aligned[i] == 0) {
                    record(i);
                    aligned[i] = 1;
                }
            }
        if (entries >= 1) {
            const int score = alignProfiles(*this, group, aligned, context);
            if (score < 0)
                return RunStatus::noScoreTable;
            if (score >= 1)
                showStatus("Group %d: Sequences:%4d      Score:%d", g, entries, score);
            else
                showStatus("Group %d:                     Delayed", g);
        } else {
            showStatus("Group %d:                     Delayed", g);
        }
    }

    const std::vector<int> savedWeights = result.weights;
    std::vector<int> stepGroups(static_cast<std::size_t>(n) + 1, 0);

    if (outCount == 0 && n >= 1) {
        // Nothing was close enough for the tree steps: start from the most similar pair.
        int best = -1, first = 1;
        for (int i = 1; i <= n; ++i)
            for (int j = i + 1; j <= n; ++j)
                if (static_cast<int>(result.distances[i][j]) > best) {
                    best = static_cast<int>(result.distances[i][j]);
                    first = i;
                }
        aligned[first] = 1;
        record(first);
    }

    while (outCount < n) {
        const int entry = nextSequenceToAdd(result.distances, aligned, n);
        weightsForEntry(result.weights, savedWeights, result.distances, aligned, entry, n);

        for (int i = 1; i <= n; ++i)
            stepGroups[i] = aligned[i] != 0 ? 1 : 0;
        stepGroups[entry] = 2;
        aligned[entry] = 1;

        const int score = alignProfiles(*this, stepGroups, aligned, context);
        showStatus("Sequence:%d     Score:%d", entry, score);
        record(entry);
    }

    if (params.outputOrderMode == OutputOrder::input)
        for (int i = 1; i <= n; ++i)
            result.outputOrder[i] = i;

    alignmentScore(*this);
    return n >= 1 ? RunStatus::aligned : RunStatus::empty;
}

} // namespace basepad::align

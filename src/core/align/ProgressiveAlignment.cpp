#include "core/align/ProgressiveAlignment.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <queue>
#include <thread>

#include "core/align/AlignmentScore.h"
#include "core/align/Engine.h"
#include "core/align/GuideTree.h"
#include "core/align/PairwiseDistances.h"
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

namespace {
constexpr int kNoAverage = std::numeric_limits<int>::min(); // a step that set up no score table
} // namespace

namespace {

/// The guide tree's steps (groups[1..], entries[g] sequences each) with their status lines; false when
/// a step found no score table. Steps of independent subtrees run on the pairwise threads.
bool alignTreeSteps(Engine &engine, std::vector<std::vector<int>> &groups, const std::vector<int> &entries,
                    const std::vector<int> &aligned, const StepContext &context) {
    const Engine::Sequences &sequences = engine.sequences;
    // Steps whose members are disjoint (independent subtrees) run at the same time; a step waits for the
    // earlier steps that last changed any of its members. Each step touches only its members' rows, so
    // the rows come out as the steps in order leave them. Status lines and the engine's matrix average
    // are handed on by this thread, in step order.
    const int count = static_cast<int>(entries.size()) - 1;
    const int n = sequences.count;
    std::vector<std::vector<int>> dependents(static_cast<std::size_t>(count) + 1);
    std::vector<int> waiting(static_cast<std::size_t>(count) + 1, 0);
    std::vector<int> lastStep(static_cast<std::size_t>(n) + 1, 0);
    std::vector<int> runnable;
    for (int g = 1; g <= count; ++g) {
        if (entries[g] < 1)
            continue;
        std::vector<int> before;
        for (int i = 1; i <= n; ++i)
            if (groups[g][i] != 0 && aligned[i] != 0) {
                if (lastStep[i] != 0)
                    before.push_back(lastStep[i]);
                lastStep[i] = g;
            }
        std::sort(before.begin(), before.end());
        before.erase(std::unique(before.begin(), before.end()), before.end());
        for (int h : before)
            dependents[h].push_back(g);
        waiting[g] = static_cast<int>(before.size());
        runnable.push_back(g);
    }

    struct Outcome {
        bool done = false;
        StepResult step;
        int matAverage = kNoAverage;
    };
    std::vector<Outcome> outcomes(static_cast<std::size_t>(count) + 1);
    std::priority_queue<int, std::vector<int>, std::greater<>> ready; // lowest step first
    for (int g : runnable)
        if (waiting[g] == 0)
            ready.push(g);
    std::mutex mutex;
    std::condition_variable changed;
    int left = static_cast<int>(runnable.size());
    bool failed = false;
    std::exception_ptr thrown;

    // Takes ready steps until none is left; the reporting thread also hands on what is done after each.
    int reported = 0;
    bool ok = true;
    auto report = [&](std::unique_lock<std::mutex> &lock) {
        std::vector<std::pair<int, Outcome>> due;
        while (reported < count && (entries[reported + 1] < 1 || outcomes[reported + 1].done)) {
            ++reported;
            due.emplace_back(reported, outcomes[reported]);
            if (entries[reported] >= 1 && outcomes[reported].step.status == StepStatus::noScoreTable)
                break;
        }
        lock.unlock();
        for (const auto &[g, o] : due) {
            if (!ok)
                break;
            if (entries[g] < 1) {
                engine.showStatus("Group %d:                     Delayed", g);
                continue;
            }
            if (o.matAverage != kNoAverage)
                engine.penalties.matAverage = o.matAverage;
            if (o.step.status == StepStatus::noScoreTable)
                ok = false;
            else if (o.step.status == StepStatus::aligned && o.step.score >= 1)
                engine.showStatus("Group %d: Sequences:%4d      Score:%d", g, entries[g], o.step.score);
            else
                engine.showStatus("Group %d:                     Delayed", g);
        }
        lock.lock();
    };
    auto work = [&](bool reporter) {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            if (reporter)
                report(lock);
            if (failed || left == 0)
                break;
            if (ready.empty()) {
                changed.wait(lock);
                continue;
            }
            const int g = ready.top();
            ready.pop();
            lock.unlock();
            Outcome o;
            try {
                o.step = alignProfileStep(engine, groups[g], aligned, context, o.matAverage);
            } catch (...) {
                lock.lock();
                if (!thrown)
                    thrown = std::current_exception(); // handed to the caller once every thread has stopped
                failed = true;
                changed.notify_all();
                break;
            }
            o.done = true;
            lock.lock();
            outcomes[g] = o;
            --left;
            if (o.step.status == StepStatus::noScoreTable)
                failed = true; // no later step starts; earlier ones are reported, as one thread would
            for (int d : dependents[g])
                if (--waiting[d] == 0)
                    ready.push(d);
            changed.notify_all();
        }
        changed.notify_all();
    };

    // With unknown score tables every step fails at once and a single thread stops at the first.
    const std::size_t threads = stepTablesExist(engine) ? runnable.size() : 1;
    const int helperCount = pairwiseThreadsFor(threads) - 1;
    std::vector<std::thread> helpers;
    for (int t = 0; t < helperCount; ++t) {
        try {
            helpers.emplace_back(work, false);
        } catch (...) {
            break; // fewer helpers only make the stage slower
        }
    }
    work(true);
    for (auto &h : helpers)
        h.join();
    if (thrown)
        std::rethrow_exception(thrown);
    std::unique_lock<std::mutex> lock(mutex);
    report(lock);
    return ok;
}

/// progressiveAlign with the tree from treeText, or from the work file when there is none.
RunStatus alignAlongTree(Engine &engine, std::optional<std::string_view> treeText, const std::string &treeFileName) {
    const Engine::Sequences &sequences = engine.sequences;
    Engine::RunResult &result = engine.result;
    const AlignParameters &params = engine.params;
    engine.showStatus("Start of Multiple Alignment");
    const int n = sequences.count;
    if (static_cast<int>(result.outputOrder.size()) < n + 1)
        result.outputOrder.resize(static_cast<std::size_t>(n) + 1, 0);
    if (static_cast<int>(result.weights.size()) < n + 1)
        result.weights.resize(static_cast<std::size_t>(n) + 1, 100);

    GuideTree tree(engine);
    if (n >= 2 && !(treeText ? tree.readTreeText(*treeText, treeFileName, n) : tree.readTree(treeFileName, n)))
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
    engine.showStatus("There are %d groups", tree.groupCount);
    if (n >= 2)
        tree.releaseTree();
    engine.showStatus("Aligning...");

    const StepContext context{tree.treeHasDistances};
    std::vector<int> aligned(static_cast<std::size_t>(n) + 1, 0);
    int outCount = 0;
    auto record = [&](int i) { result.outputOrder[++outCount] = i; };

    // Which sequences each tree step takes, and the output order, do not depend on any step's result:
    // they are settled first. A step reads only the marks of its own members, which are final once its
    // own marking is done.
    std::vector<int> entries(static_cast<std::size_t>(tree.groupCount) + 1, 0);
    for (int g = 1; g <= tree.groupCount; ++g) {
        const std::vector<int> &group = tree.groupRows[g];
        for (int i = 1; i <= n; ++i)
            if (group[i] != 0 && maxSim[i] > params.maxDivergence) {
                ++entries[g];
                if (aligned[i] == 0) {
                    record(i);
                    aligned[i] = 1;
                }
            }
    }
    if (!alignTreeSteps(engine, tree.groupRows, entries, aligned, context))
        return RunStatus::noScoreTable;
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

        const StepResult step = alignProfiles(engine, stepGroups, aligned, context);
        // A step without a score table does not stop the added sequences; its line shows -1.
        engine.showStatus("Sequence:%d     Score:%d", entry, step.status == StepStatus::noScoreTable ? -1 : step.score);
        record(entry);
    }

    if (params.outputOrderMode == OutputOrder::input)
        for (int i = 1; i <= n; ++i)
            result.outputOrder[i] = i;

    alignmentScore(engine);
    return n >= 1 ? RunStatus::aligned : RunStatus::empty;
}

} // namespace

RunStatus progressiveAlign(Engine &engine, std::string_view treeText, const std::string &treeFileName) {
    return alignAlongTree(engine, treeText, treeFileName);
}

RunStatus progressiveAlign(Engine &engine, const std::string &treeFileName) {
    return alignAlongTree(engine, std::nullopt, treeFileName);
}

} // namespace basepad::align

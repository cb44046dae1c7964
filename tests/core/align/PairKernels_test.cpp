// Every vector kernel of the pairwise passes against the scalar path, pair by pair: the same best
// score, end cell and start cell, and the same path (so the same split at every level), ties included.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>

#include "EngineTestSupport.h"
#include "core/align/PairKernels.h"
#include "core/align/PairwiseDistances.h"

using namespace basepad::align;
using basepad::align::testing::Bench;

namespace {

using Codes = std::vector<signed char>; // 1-based, as the engine holds a sequence

// Residue codes a generator draws from, in the engine's numbering: each letter's position in
// residueAlphabet.
struct Alphabet {
    std::vector<signed char> codes; ///< the residues' codes
};

// Maps each letter to its offset in residueAlphabet by pointer difference, keeping the given
// order; every letter must appear in that table.
Alphabet alphabetOf(const char *letters) {
    Alphabet a;
    for (const char *c = letters; *c; ++c)
        a.codes.push_back(static_cast<signed char>(std::strchr(residueAlphabet, *c) - residueAlphabet));
    return a;
}

// Seeded source of test sequences, so the same seed always draws the same batches. It holds a
// reference to the alphabet, which must outlive it. Every sequence it returns keeps a 0 in slot 0.
class Generator {
public:
    Generator(const Alphabet &alphabet, unsigned seed) : alphabet_(alphabet), rng_(seed) {}

    // Both bounds are inclusive: uniform(0, 3) gives one of four values.
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    signed char residue() { return alphabet_.codes[static_cast<size_t>(uniform(0, int(alphabet_.codes.size()) - 1))]; }

    Codes random(int length) {
        // Slot 0 is filler, so residues sit at 1..length and size() is length + 1.
        Codes s{0};
        for (int k = 0; k < length; ++k)
            s.push_back(residue());
        return s;
    }

    /// Point changes, short insertions and deletions, and now and then gap codes or any code of the table.
    Codes related(const Codes &from, int changePercent) {
        Codes s{0};
        for (size_t k = 1; k < from.size(); ++k) {
            // Each residue of `from` draws r in 0..99. With changePercent 30: 0–29 swaps in a
            // random residue, 30–32 drops it, 33–35 keeps it and inserts one after it, 36 puts a
            // gap code, 37 puts any code 0..31, and 38–99 copies it.
            int r = uniform(0, 99);
            if (r < changePercent)
                s.push_back(residue());
            else if (r < changePercent + 3)
                continue;
            else if (r < changePercent + 6) {
                s.push_back(from[k]);
                s.push_back(residue());
            } else if (r < changePercent + 7)
                s.push_back(static_cast<signed char>(uniform(0, 1) ? kGapCode1 : kGapCode2));
            else if (r < changePercent + 8)
                s.push_back(static_cast<signed char>(uniform(0, 31)));
            else
                s.push_back(from[k]);
        }
        // If every residue was dropped, one is added so the result is never empty.
        if (s.size() == 1)
            s.push_back(residue());
        // Insertions can grow a 600-residue source; 601 entries keep at most 600 residues after
        // slot 0.
        if (s.size() > 601)
            s.resize(601);
        return s;
    }

    /// Runs of one or two residues: many cells with equal scores.
    Codes repeats(int length) {
        // x and y may be drawn equal. Position k gets y when k is a multiple of the period: period
        // 3 gives y x x y x x ..., and period 1 gives all y.
        signed char x = residue(), y = residue();
        Codes s{0};
        int period = uniform(1, 4);
        for (int k = 0; k < length; ++k)
            s.push_back(k % period == 0 ? y : x);
        return s;
    }

    /// A partner of `first` of one of the kinds a pairwise stage meets.
    Codes partner(const Codes &first) {
        // Eight equally likely cases, so half the partners are related copies with 0 to 60 percent
        // changes.
        switch (uniform(0, 7)) {
        case 0:
            return first; // identical
        case 1:
            return random(uniform(1, 600)); // unrelated
        case 2:
            // One to four residues: the shortest partners.
            return random(uniform(1, 4));
        case 3:
            return repeats(uniform(1, 600));
        default:
            return related(first, uniform(0, 60));
        }
    }

    Codes first() {
        // One first sequence in six is short (1 to 20 residues), one is a repeat, and the other
        // four in six are random up to 600.
        switch (uniform(0, 5)) {
        case 0:
            return random(uniform(1, 20));
        case 1:
            return repeats(uniform(1, 600));
        default:
            return random(uniform(1, 600));
        }
    }

private:
    const Alphabet &alphabet_;
    std::mt19937 rng_;
};

// Failure text for one lane: its lengths, its gap costs and both sequences as raw codes, enough to
// rebuild the pair.
std::string describe(const PairBatch &b, int lane) {
    std::ostringstream out;
    out << "lane " << lane << " of " << b.count << ", lengths " << b.lenA << " x " << b.lenB[lane] << ", gaps "
        << b.gOpen[lane] << "/" << b.gExt[lane] << ", first:";
    for (int k = 1; k <= b.lenA; ++k)
        out << ' ' << int(b.a[k]);
    out << ", second:";
    for (int k = 1; k <= b.lenB[lane]; ++k)
        out << ' ' << int(b.b[lane][k]);
    return out.str();
}

// A sequence type to test. The two-sequence FASTA sets the engine's type, and the letters feed the
// generator.
struct Setting {
    const char *name;
    const char *fasta;   ///< makes the engine take the sequence type
    const char *letters; ///< residues of the generated sequences
};

/// Runs `batches` batches of up to 32 pairs through every kernel and compares each pair with the
/// scalar passes; returns the number of pairs compared.
int compareKernels(const Setting &setting, int batches, unsigned seed) {
    // The engine needs its two sequences loaded to know DNA from protein; the pairwise penalties
    // for that type are set before the score table is built.
    Bench bench;
    EXPECT_EQ(bench.load(setting.fasta), 2);
    Engine &e = bench.engine;
    e.penalties.pwGapOpen = e.params.pwGapOpen.forType(e.sequences.isDna);
    e.penalties.pwGapExt = e.params.pwGapExt.forType(e.sequences.isDna);
    PairScoring scoring = setUpPairScoring(e);
    const ScoreTable &table = scoring.pairTable;

    Alphabet alphabet = alphabetOf(setting.letters);
    Generator gen(alphabet, seed);
    PairKernelRows rows;
    PairAligner aligner(table, 1300);
    // Scratch rows for the scalar passes, longer than any generated sequence.
    std::vector<int> fs(700), fg(700);
    int compared = 0, failures = 0;
    // Stops early after five failures, so one fault does not flood the output.
    for (int n = 0; n < batches && failures < 5; ++n) {
        Codes first = gen.first();
        std::vector<Codes> seconds;
        // Three batches in four fill every lane; the rest use 1 to kMaxPairLanes lanes, so partly
        // filled batches are tested too.
        int count = gen.uniform(0, 3) == 0 ? gen.uniform(1, kMaxPairLanes) : kMaxPairLanes;
        PairBatch batch;
        batch.a = first.data();
        // The length leaves out slot 0.
        batch.lenA = static_cast<int>(first.size()) - 1;
        batch.count = count;
        seconds.reserve(static_cast<size_t>(count));
        for (int l = 0; l < count; ++l) {
            seconds.push_back(gen.partner(first));
            batch.b[l] = seconds.back().data();
            batch.lenB[l] = static_cast<int>(seconds.back().size()) - 1;
            PairGapPenalties g = pairGapPenalties(e, scoring, batch.lenA, batch.lenB[l]);
            // One pair in four gets random costs (open 0..4000, extension 0..800) instead of the
            // length-based ones, so lanes of one batch differ.
            if (gen.uniform(0, 3) == 0)
                g = {gen.uniform(0, 4000), gen.uniform(0, 800)};
            batch.gOpen[l] = g.gOpen;
            batch.gExt[l] = g.gExt;
        }

        std::array<PairRegion, kMaxPairLanes> expected;
        for (int l = 0; l < count; ++l) {
            // Reference regions. The forward pass sets the best score and end cell; the reverse
            // pass, which is given no lengths, works back from that end to set the start cell. fs
            // and fg are reused for every pair.
            scalarForwardPass(table, batch.a, batch.lenA, batch.b[l], batch.lenB[l], batch.gOpen[l], batch.gExt[l],
                              fs.data(), fg.data(), expected[l]);
            scalarReversePass(table, batch.a, batch.b[l], batch.gOpen[l], batch.gExt[l], fs.data(), fg.data(),
                              expected[l]);
        }
        // Counts each pair once, however many kernels then check it.
        compared += count;

        // The paths, whose every split point comes from the halves the kernel computes.
        std::array<std::vector<int>, kMaxPairLanes> expectedPaths;
        std::array<PairJob, kMaxPairLanes> jobs;
        // Width 0 makes the reference aligner scalar; 16 is set back before the kernels run.
        setPairwiseVectorWidth(0);
        PairAligner scalar(table, 1300);
        for (int l = 0; l < count; ++l) {
            PairGapPenalties g{batch.gOpen[l], batch.gExt[l]};
            scalar.align(batch.a, batch.lenA, batch.b[l], batch.lenB[l], batch.lenA, batch.lenB[l], g);
            // Path entries start at index 1; pathCount of them are kept.
            expectedPaths[l].assign(scalar.path().begin() + 1, scalar.path().begin() + 1 + scalar.pathCount());
            // Each job carries the scalar region, so the batched paths differ only through the
            // kernel's split halves.
            jobs[l] = {batch.a, batch.b[l], batch.lenA, batch.lenB[l], g, expected[l]};
        }
        setPairwiseVectorWidth(16);

        for (PairKernel kernel : availablePairKernels()) {
            if (kernel == PairKernel::scalar)
                continue; // the reference itself
            // Split the batch into the kernel's width.
            int lanes = pairBatchLanes(kernel);
            // Lanes are shifted down so each part starts at lane 0. For example, 32 pairs on a
            // 16-lane kernel give parts starting at 0 and 16, and 20 pairs give parts of 16 and 4.
            for (int from = 0; from < count; from += lanes) {
                PairBatch part = batch;
                part.count = std::min(lanes, count - from);
                for (int l = 0; l < part.count; ++l) {
                    part.b[l] = batch.b[from + l];
                    part.lenB[l] = batch.lenB[from + l];
                    part.gOpen[l] = batch.gOpen[from + l];
                    part.gExt[l] = batch.gExt[from + l];
                }
                std::array<PairRegion, kMaxPairLanes> got;
                // -7 is a value no pass leaves, so a lane the kernel skips shows as a mismatch.
                for (auto &r : got)
                    r = {-7, -7, -7, -7, -7}; // nothing may be left unset
                // Narrow lanes hand back only pairs whose best score is past their range.
                const unsigned again = forwardRegionsNarrow(kernel, table, part, got.data(), rows);
                for (int l = 0; l < part.count; ++l) {
                    const PairRegion &x = expected[from + l], &y = got[l];
                    const bool handedBack = (again >> l) & 1u;
                    // A lane handed back fails only if its scalar best is at most 65533; a lane
                    // kept must match the scalar best score and end cell.
                    if (handedBack ? x.best <= 65533
                                   : std::tie(x.best, x.end1, x.end2) != std::tie(y.best, y.end1, y.end2)) {
                        ADD_FAILURE() << setting.name << ", narrow forward pass of " << lanes << " lanes"
                                      << (handedBack ? ": handed back" : ": another region") << ", best " << x.best
                                      << "\n"
                                      << describe(part, l);
                        ++failures;
                    }
                }
                // The full-range forward pass rewrites got for every lane, including those handed
                // back.
                forwardRegions(kernel, table, part, got.data(), rows);
                std::array<PairResult, kMaxPairLanes> results;
                std::array<std::vector<int>, kMaxPairLanes> paths;
                // Aligns this part's jobs, starting at offset `from`, with the kernel's batched
                // splits; each path must equal the scalar one entry for entry.
                aligner.alignBatch(kernel, rows, jobs.data() + from, part.count, results.data(), paths.data());
                for (int l = 0; l < part.count; ++l)
                    if (paths[l] != expectedPaths[from + l]) {
                        ADD_FAILURE() << setting.name << ", kernel of " << lanes << " lanes: another path\n"
                                      << describe(part, l);
                        ++failures;
                    }
                // Runs after forwardRegions, since it works from the end cells that pass left in
                // got; all five fields must then match the scalar ones.
                reverseRegions(kernel, table, part, got.data(), rows);
                for (int l = 0; l < part.count; ++l) {
                    const PairRegion &x = expected[from + l], &y = got[l];
                    if (std::tie(x.best, x.end1, x.end2, x.start1, x.start2) !=
                        std::tie(y.best, y.end1, y.end2, y.start1, y.start2)) {
                        ADD_FAILURE() << setting.name << ", kernel of " << lanes << " lanes: best " << y.best << " ("
                                      << x.best << "), end " << y.end1 << "," << y.end2 << " (" << x.end1 << ","
                                      << x.end2 << "), start " << y.start1 << "," << y.start2 << " (" << x.start1 << ","
                                      << x.start2 << ")\n"
                                      << describe(part, l);
                        ++failures;
                    }
                }
            }
        }
    }
    return compared;
}

TEST(PairKernels, EveryKernelMatchesTheScalarPasses) {
    // Each setting loads its own pair so the engine picks the type; the two settings use different
    // seeds.
    const Setting protein{"protein", ">a\nMKVLWQ\n>b\nMKVLW\n", "ACDEFGHIKLMNPQRSTVWY"};
    const Setting dna{"DNA", ">a\nACGTACGT\n>b\nACGTAC\n", "ACGT"};
    int pairs = compareKernels(protein, 110, 17) + compareKernels(dna, 110, 29);
    std::string names;
    // Lists the lane count of every available kernel, scalar included, so the log shows which
    // kernels ran on this machine.
    for (PairKernel k : availablePairKernels())
        names += " " + std::to_string(pairKernelLanes(k));
    std::cout << "compared " << pairs << " pairs, kernels of" << names << " lanes\n";
}

/// Split halves swept together, as the batched splits give them: the rows of every job from one
/// sequence in one direction, each from its own place. Each job's rows must be what the scalar half
/// gives, whether its lanes were narrow, too high for them (long identical stretches), or too wide a
/// range to take them (large gap penalties).
TEST(PairKernels, SweptHalvesMatchTheScalarHalves) {
    // Protein sequences and protein penalties (forType(false)) for every job.
    Bench bench;
    ASSERT_EQ(bench.load(">a\nMKVLWQ\n>b\nMKVLW\n"), 2);
    Engine &e = bench.engine;
    e.penalties.pwGapOpen = e.params.pwGapOpen.forType(false);
    e.penalties.pwGapExt = e.params.pwGapExt.forType(false);
    PairScoring scoring = setUpPairScoring(e);
    const ScoreTable &table = scoring.pairTable;
    Alphabet alphabet = alphabetOf("ACDEFGHIKLMNPQRSTVWY");
    Generator gen(alphabet, 41);
    PairKernelRows rows;
    // narrowHigh counts jobs built to score past a narrow lane's range; the test requires at least
    // one.
    int narrowHigh = 0, failures = 0;
    for (int round = 0; round < 60 && failures < 5; ++round) {
        const Codes a = gen.random(gen.uniform(40, 600));
        const int lenA = static_cast<int>(a.size()) - 1;
        // One direction per round, since all jobs of a sweep walk the same way.
        const bool reversed = gen.uniform(0, 1) == 1;
        const int count = gen.uniform(1, kMaxPairLanes);
        std::vector<Codes> cols(static_cast<size_t>(count));
        std::vector<HalfJob> jobs(static_cast<size_t>(count));
        std::vector<std::vector<int>> want(static_cast<size_t>(count)), got(static_cast<size_t>(count));
        for (int l = 0; l < count; ++l) {
            // rowsOf rows start at offset off, and off + rowsOf never passes lenA; rowsOf may be
            // 0.
            const int rowsOf = gen.uniform(0, lenA), off = gen.uniform(0, lenA - rowsOf);
            Codes &b = cols[static_cast<size_t>(l)];
            const int kind = gen.uniform(0, 3);
            // a[off] lands in b's slot 0, so residues 1..rowsOf of b equal the rows exactly.
            if (kind == 0) // the rows themselves: scores far above a narrow lane's range
                b.assign(a.begin() + off, a.begin() + off + rowsOf + 1);
            else
                b = gen.related(gen.random(gen.uniform(1, 400)), 30);
            const int n = static_cast<int>(b.size()) - 1;
            HalfJob &j = jobs[static_cast<size_t>(l)];
            j.rows = rowsOf;
            j.cols = n;
            // Mostly 3600/10; one job in five draws an open cost up to 20000 or an extension up to
            // 300.
            j.gOpen = gen.uniform(0, 4) == 0 ? gen.uniform(0, 20000) : 3600;
            j.gExt = gen.uniform(0, 4) == 0 ? gen.uniform(0, 300) : 10;
            // Half the jobs start with an open gap cost.
            j.startGap = gen.uniform(0, 1) ? j.gOpen : 0;
            j.reversed = reversed;
            j.rowStep = j.colStep = reversed ? -1 : 1;
            // Each pointer sits one step before its first residue along the walk: slot 0 when
            // going forward, one past the last residue when going back.
            j.rowSeq = reversed ? a.data() + off + rowsOf + 1 : a.data() + off;
            j.colSeq = reversed ? b.data() + n + 1 : b.data();
            // Only long copies at the default open cost count as too high for narrow lanes.
            if (kind == 0 && j.gOpen == 3600 && rowsOf > 300)
                ++narrowHigh;
        }
        auto run = [&](PairKernel kernel, std::vector<std::vector<int>> &out) {
            // Works on a copy, so the output pointers set for one kernel's run never leak into the
            // jobs used by the next.
            std::vector<HalfJob> copy = jobs;
            for (int l = 0; l < count; ++l) {
                auto &o = out[static_cast<size_t>(l)];
                // One buffer per job: cols + 1 score entries, then cols + 1 gap entries, all
                // preset to -7 so any entry left unwritten differs.
                o.assign(2 * (static_cast<size_t>(copy[static_cast<size_t>(l)].cols) + 1), -7);
                copy[static_cast<size_t>(l)].score = o.data();
                copy[static_cast<size_t>(l)].gap = o.data() + copy[static_cast<size_t>(l)].cols + 1;
            }
            runSweptHalfJobs(kernel, table, copy.data(), count, rows);
        };
        run(PairKernel::scalar, want);
        for (PairKernel kernel : availablePairKernels()) {
            // A kernel with fewer lanes than jobs cannot take the sweep in one call, so it is
            // skipped.
            if (kernel == PairKernel::scalar || count > pairBatchLanes(kernel))
                continue;
            run(kernel, got);
            for (int l = 0; l < count; ++l) {
                // The gap row's first entry is not part of a half's result.
                auto &x = want[static_cast<size_t>(l)], &y = got[static_cast<size_t>(l)];
                // The gap row's first entry in walk order: gap[0] going forward, gap[cols] going
                // back. For 10 columns that is index 11 or 21. want's value is copied over it so
                // it never causes a mismatch.
                const size_t gap0 = static_cast<size_t>(jobs[static_cast<size_t>(l)].cols) + 1 +
                                    (reversed ? static_cast<size_t>(jobs[static_cast<size_t>(l)].cols) : 0);
                y[gap0] = x[gap0];
                if (x != y) {
                    const HalfJob &j = jobs[static_cast<size_t>(l)];
                    ADD_FAILURE() << "kernel of " << pairBatchLanes(kernel) << " lanes, job " << l << " of " << count
                                  << ": " << j.rows << " x " << j.cols << " rows, gaps " << j.gOpen << "/" << j.gExt
                                  << ", start gap " << j.startGap << (reversed ? ", reversed" : "");
                    ++failures;
                }
            }
        }
    }
    EXPECT_GT(narrowHigh, 0) << "no job was too high for narrow lanes";
}

} // namespace

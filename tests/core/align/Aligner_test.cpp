// The front door: a run through align() is the run the stages make on an engine, message for message,
// row for row, with the tree text the tree file would hold.
#include "core/align/Aligner.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace basepad::align;
using namespace basepad::align::testing;

namespace {

// Four protein sequences in Pearson form, unaligned, shared by the run comparison and the cancel
// check below.
const char *kSet = ">hba\nVLSPADKTNVKAAWGKVGAHAGEYGAEALERMFLSFPTTKTYFPHF\n"
                   ">hbb\nVHLTPEEKSAVTALWGKVNVDEVGGEALGRLLVVYPWTQRFFESFGDL\n"
                   ">mb\nVLSEGEWQLVLHVWAKVEADVAGHGQDILIRLFKSHPETLEKFDRVKHL\n"
                   ">lgb\nGALTESQAALVKSSWEEFNANIPKHTHRFFILVLEIAPAAKDLFSFLK\n";

// Reads a whole file as raw bytes; a path that cannot be opened gives an empty string.
std::string slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(Aligner, SameRunAsTheStagesOnAnEngine) {
    // Each mode gets its own pair of runs: a held engine driven stage by stage, then align() from
    // the same bytes.
    for (AlignMode mode : {AlignMode::standard, AlignMode::fast, AlignMode::accurate}) {
        Bench held;
        held.engine.options.stripAllGaps = true;
        held.engine.options.mode = mode;
        ASSERT_EQ(held.load(kSet), 4);
        // Only the run's own messages are kept for comparison; the load's lines are dropped.
        held.messages.log.clear();
        ASSERT_EQ(runAlignment(held.engine, "_tmp"), RunStatus::aligned);

        Recorder messages;
        AlignOptions options;
        options.mode = mode;
        const AlignOutcome run = align(AlignInput::ofFileBytes(kSet), options, messages);
        ASSERT_TRUE(run.loaded);
        EXPECT_EQ(run.status, RunStatus::aligned);
        // The fresh engine's load adds its own status lines first.
        ASSERT_GE(messages.log.size(), held.messages.log.size());
        // The held lines must be the tail of the fresh log: with 3 held lines and 7 fresh ones,
        // the last three of the seven are compared.
        EXPECT_EQ(std::vector<std::string>(messages.log.end() - static_cast<std::ptrdiff_t>(held.messages.log.size()),
                                           messages.log.end()),
                  held.messages.log);
        const auto rows = outputRows(held.engine);
        ASSERT_EQ(run.rows.size(), 4u);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            EXPECT_EQ(run.rows[k].name, rows[k].name);
            EXPECT_EQ(run.rows[k].text, rows[k].text);
        }
        EXPECT_FALSE(run.tree.empty());
        // The tree text must match, byte for byte, the work file the held run wrote under the name
        // _tmp.
        EXPECT_EQ(run.tree.text, slurp(held.engine.workFilePath("_tmp")));
        EXPECT_EQ(run.distances, held.engine.result.distances);
    }
}

TEST(Aligner, InputsThatDoNotLoadAndCancelledRuns) {
    Recorder messages;
    // One recorder serves every call in this test, so the error list is checked before later calls
    // can add to it.
    const AlignOutcome missing = align(AlignInput::ofFilePath("/nonexistent/in.fa"), {}, messages);
    EXPECT_FALSE(missing.loaded);
    EXPECT_EQ(messages.of("error"), std::vector<std::string>{"Could not open sequence file /nonexistent/in.fa"});
    EXPECT_FALSE(align(AlignInput::ofFileBytes("no sequence here"), {}, messages).loaded);

    // One sequence has no tree, and is aligned.
    const AlignOutcome single = align(AlignInput::ofFileBytes(">a\nMKV\n"), {}, messages);
    EXPECT_EQ(single.status, RunStatus::aligned);
    EXPECT_TRUE(single.tree.empty());
    ASSERT_EQ(single.rows.size(), 1u);
    EXPECT_EQ(single.rows[0].text, "MKV");

    // The flag is set before the run starts, so the run over kSet reports stopped rather than
    // aligned.
    const std::atomic<bool> cancel{true};
    AlignOptions options;
    options.cancel = &cancel;
    EXPECT_EQ(align(AlignInput::ofFileBytes(kSet), options, messages).status, RunStatus::stopped);
}

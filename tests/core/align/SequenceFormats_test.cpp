/*
 * Loads each sample text through the test bench, then checks the format named in the first status
 * message, the count the loader returns, and each sequence's name, gap-marked text, title and
 * stored layout. Readers for EMBL/Swiss-Prot, PIR, Pearson, GDE, Clustal, Pileup/MSF and RSF each
 * get a table of cases, and unrecognised input is tested too. The nucleotide test and the residue
 * encoder are covered by direct calls, without the loader.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "core/align/SequenceFormats.h"

using namespace basepad::align;
using basepad::align::testing::Bench;

namespace {

// One input file and everything the loader should leave after reading it; names, texts and titles
// are listed in the order the sequences are stored, starting at sequence 1.
struct FormatCase {
    const char *label;
    std::string content;
    const char *format;                   // name shown in "Sequence format is %s"
    int count;                            // what the loader returns
    std::vector<std::string> names;       // of the sequences read, in order
    std::vector<std::string> texts;       // letters, "-" for a gap
    std::vector<std::string> titles = {}; // empty: every title empty
};

// Each case runs on a fresh bench, so no messages or sequences carry over from the case before.
void check(const FormatCase &c) {
    SCOPED_TRACE(c.label);
    Bench b;
    // A count of zero or less means the file was rejected, and no sequence may stay stored.
    ASSERT_EQ(b.load(c.content), c.count);
    auto statuses = b.messages.of("status");
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.front(), std::string("Sequence format is ") + c.format);
    if (c.count <= 0) {
        EXPECT_EQ(b.engine.sequences.count, 0);
        return;
    }
    ASSERT_EQ(b.engine.sequences.count, c.count);
    for (int i = 1; i <= c.count; ++i) {
        EXPECT_EQ(b.engine.sequences.names[i], c.names[i - 1]) << i;
        EXPECT_EQ(b.text(i), c.texts[i - 1]) << i;
        EXPECT_EQ(b.engine.sequences.titles[i], c.titles.empty() ? "" : c.titles[i - 1]) << i;
        // Residues are stored one-based: slot 0 comes first, then the letters, then the end marker
        // at lengths + 1, so the size is always the length plus two.
        EXPECT_EQ(b.engine.sequences.residues[i].size(), b.engine.sequences.lengths[i] + 2u);
        EXPECT_EQ(b.engine.sequences.residues[i][b.engine.sequences.lengths[i] + 1], kEndMarker);
    }
}

} // namespace

TEST(ReadFormat, Embl) {
    // ':' in a name becomes '_'; digits, spaces and '..' lines are dropped from the residues, and
    // '/' stops the residue line, so "MN/PQ" reads as "MN". An entry with no SQ line still counts,
    // with empty residues.
    const FormatCase cases[] = {
        {"two entries, '..' lines skipped, '/' ends",
         "ID   SEQ1 standard; PRT; 10 AA.\nDE   first\nSQ   SEQUENCE 10 AA;\n     acdef ghikl 10\n"
         "     WWWW ..\n//\nID   seq:2\nSQ\n     MN/PQ\nID   not read\n",
         "EMBL/Swiss-Prot",
         3,
         {"SEQ1", "seq_2", "not"},
         {"ACDEFGHIKL", "MN", ""}},
        {"no SQ line: the residues are empty", "ID   x\nXX\nACGT\n", "EMBL/Swiss-Prot", 1, {"x"}, {""}},
    };
    for (const auto &c : cases)
        check(c);
}

TEST(ReadFormat, Pir) {
    const std::string longTitle(70, 't');
    // The name is trimmed and inner spaces become '_', the title line is cut to 60 characters, and
    // '*' ends the residues so that " ignored" after it is dropped.
    const FormatCase cases[] = {
        {"names, titles cut to 60, '*' ends",
         ">P1;prot one  \n" + longTitle + "\nACDEF\nGH IK* ignored\n>DL;b\nsecond title\nMN-PQ\n*\n",
         "PIR",
         2,
         {"prot_one", "b"},
         {"ACDEFGHIK", "MN-PQ"},
         {std::string(60, 't'), "second title"}},
        {"a missing '*' before the next '>' rejects the file", ">P1;a\nt\nACGT\n>P1;b\nt\nACGT*\n", "PIR", 0, {}, {}},
        {"a missing '*' at the end rejects the file", ">P1;a\nt\nACGT*\n>P1;b\nt\nACGT\n", "PIR", 0, {}, {}},
    };
    for (const auto &c : cases)
        check(c);

    // When the first sequence lacks its '*', the marker message is split over two lines and is
    // followed by the no-sequences message.
    Bench b;
    b.load(">P1;a\nt\nACGT\n>P1;b\nt\nACGT*\n");
    EXPECT_EQ(b.messages.of("error"),
              (std::vector<std::string>{"PIR format sequence end marker '*'\nmissing for one or more sequences.",
                                        "No sequences in file!  Bad format?"}));
    // Here the first sequence ends properly and the second lacks its '*', so the first error is
    // the one-line form of the marker message.
    Bench later;
    later.load(">P1;a\nt\nACGT*\n>P1;b\nt\nA\n>P1;c\nt\nA*\n");
    EXPECT_EQ(later.messages.of("error").front(),
              "PIR format sequence end marker '*' missing for one or more sequences.");
}

TEST(ReadFormat, Pearson) {
    // Brackets and commas in a name each become '_', so "seq(2),x" gives "seq_2__x"; digits and
    // spaces in residue lines are skipped.
    const FormatCase cases[] = {
        {"lower case read as upper case, gaps kept, first word names",
         ">seq1 a description\nacgt-acgt\nACGT\n>  seq(2),x\nMK V1\n",
         "Pearson",
         2,
         {"seq1", "seq_2__x"},
         {"ACGT-ACGTACGT", "MKV"}},
        {"the window's aligned-sequence file: CR LF, empty first line, no final break",
         "\r\n> a\r\nAC-G  \r\n> b\r\nACTG",
         "Pearson",
         2,
         {"a", "b"},
         {"AC-G", "ACTG"}},
        {"leading number and blank lines are passed over", "\n  12 \n>x\nMKV\n", "Pearson", 1, {"x"}, {"MKV"}},
        {"a name cut to 30 characters",
         ">" + std::string(40, 'n') + "\nA\n",
         "Pearson",
         1,
         {std::string(30, 'n')},
         {"A"}},
    };
    for (const auto &c : cases)
        check(c);
}

TEST(ReadFormat, Gde) {
    // '%' starts a protein entry and '#' a nucleic-acid entry; a '"' text entry ends the sequence
    // before it, and its lines are not read as residues.
    const FormatCase cases[] = {
        {"protein entries, a text entry ends a sequence",
         "%prot1 (comment\nMKVL\n\"text entry\nAAAA\n%prot2\nMKVW\n",
         "GDE",
         2,
         {"prot1", "prot2"},
         {"MKVL", "MKVW"}},
        {"nucleic acid entries", "#dna1\nACGT\n#dna2\nAC\nGA\n", "GDE", 2, {"dna1", "dna2"}, {"ACGT", "ACGA"}},
        // The first sequence turns out to be DNA, so the reader looks for "#" entries and finds none.
        {"markers disagreeing with the first sequence", "%a\nACGT\n%b\nMKV\n", "GDE", 2, {"a", ""}, {"ACGT", ""}},
        {"a text entry first counts the markers of the type held",
         "\"note\n%a\nMKV\n#b\nACGT\n",
         "GDE",
         1,
         {"a"},
         {"MKV"}},
    };
    for (const auto &c : cases)
        check(c);
}

TEST(ReadFormat, Clustal) {
    const char *twoBlocks = "CLUSTAL\n\n"
                            "seqA    ACDE-FG 7\nseqB    ACDEKFG 7\n        ***** **\n\n"
                            "seqA    HIK\nseqB    HIR\n\n";
    // Lines with the same name are joined across blocks, so seqA gives "ACDE-FG" + "HIK"; the
    // trailing number and the conservation line are not residues.
    const FormatCase cases[] = {
        {"two blocks", twoBlocks, "Clustal", 2, {"seqA", "seqB"}, {"ACDE-FGHIK", "ACDEKFGHIR"}},
        {"lower-case header", "clustal\n\nA ACGT\nB AC-T\n\n", "Clustal", 2, {"A", "B"}, {"ACGT", "AC-T"}},
        {"last block not followed by a blank line counts 0", "CLUSTAL\n\nA ACGT\nB ACGT", "Clustal", 0, {}, {}},
        {"first block right after the header counts one fewer",
         "CLUSTAL\nA ACGT\nB ACGA\nC ACGC\n\n",
         "Clustal",
         2,
         {"A", "B"},
         {"ACGT", "ACGA"}},
        {"'!' lines are not sequence lines",
         "CLUSTAL\n\n!comment\nA AC\nB AG\n\n",
         "Clustal",
         2,
         {"A", "B"},
         {"AC", "AG"}},
    };
    for (const auto &c : cases)
        check(c);
}

TEST(ReadFormat, Msf) {
    const char *body = "\n Name: a Len: 12\n Name: b Len: 12\n\n//\n\n"
                       "a  AC.DE ~~FG*\nb  ACKDE FFFGH\n\n"
                       "a  HI\nb  HK\n\n";
    // The header may be a PileUp word, an MSF line ending in "..", or the
    // "!!NA_MULTIPLE_ALIGNMENT" header; residues are read only after the "//" line.
    const FormatCase cases[] = {
        {"PileUp header; '.' and '~' are gaps, '*' is X",
         std::string("PileUp\n") + body,
         "Pileup/MSF",
         2,
         {"a", "b"},
         {"AC-DE--FGXHI", "ACKDEFFFGHHK"}},
        {"MSF line ending in '..'",
         std::string("x.msf  MSF: 12  Type: P  Check: 1 ..\n") + body,
         "Pileup/MSF",
         2,
         {"a", "b"},
         {"AC-DE--FGXHI", "ACKDEFFFGHHK"}},
        {"nucleic acid multiple-alignment header",
         "!!NA_MULTIPLE_ALIGNMENT 1.0\n\n//\nq ACGT\nr ACGA\n\n",
         "Pileup/MSF",
         2,
         {"q", "r"},
         {"ACGT", "ACGA"}},
        {"no '//' counts 0", "PILEUP\n\na ACGT\n\n", "Pileup/MSF", 0, {}, {}},
        {"file ending inside the first block counts 0", "PILEUP\n\n//\na ACGT\nb ACGT", "Pileup/MSF", 0, {}, {}},
    };
    for (const auto &c : cases)
        check(c);
}

TEST(ReadFormat, Rsf) {
    const char *rsf = "!!RICH_SEQUENCE 1.0\n..\n{\nname  seqOne\ntype  PROTEIN\nsequence\n  MKV..LL\n  WW}\n}\n"
                      "{\nname seq:Two\nsequence\n  ACD\n}\n";
    // Each entry lies between '{' and '}', with its name on the "name" line and residues after the
    // "sequence" line; '.' becomes '-', and the loader needs a ".." line after the header.
    const FormatCase cases[] = {
        {"two entries, '.' read as a gap", rsf, "RSF", 2, {"seqOne", "seq_Two"}, {"MKV--LLWW", "ACD"}},
        {"no '..' line counts 0", "!!RICH_SEQUENCE\n{\nname a\nsequence\nA\n}\n", "RSF", 0, {}, {}},
    };
    for (const auto &c : cases)
        check(c);
}

TEST(ReadFormat, UnrecognisedFiles) {
    // None of these texts matches a known format, so the status message names the format "unknown"
    // and the loader returns 0.
    const FormatCase cases[] = {
        {"plain text", "hello world\nACGT\n", "unknown", 0, {}, {}},
        {"empty file", "", "unknown", 0, {}, {}},
        {"only non-sequence lines", "123\n\n ..:*\n", "unknown", 0, {}, {}},
    };
    for (const auto &c : cases)
        check(c);
    Bench b;
    b.load("hello\n");
    EXPECT_EQ(b.messages.of("error"), std::vector<std::string>{"No sequences in file!  Bad format?"});
}

TEST(NucleotideTest, RatioRoundedToSinglePrecision) {
    // A text counts as nucleotide when the share of ACGTUN letters among its non-gap letters
    // reaches 0.85; 17 of 20 passes, and 16 of 19 (0.842) does not.
    struct Case {
        std::string text;
        bool dna;
    } cases[] = {
        {"ACGTUN", true},
        {"", false},
        {"----", false},
        {"MKVW", false},
        {std::string(17, 'A') + "KKK", true},     // exactly 0.85
        {std::string(16, 'A') + "KKK", false},    // 0.842
        {std::string(17, 'A') + "--KKK--", true}, // gaps do not count
        {std::string(84, 'C') + std::string(16, 'L'), false},
    };
    // Empty text and text made only of gaps have no letters to count, so they are not nucleotide.
    for (const auto &c : cases)
        EXPECT_EQ(isNucleotideText(c.text), c.dna) << c.text;

    // 8500011 of 10000013 is just below 0.85, but rounds to the single-precision 0.85, which is above it.
    std::string large(8500011, 'A');
    // 8500011 / 10000013 is 0.849999..., which rounds to the single-precision value of 0.85, so
    // the check passes.
    large.append(10000013 - 8500011, 'L');
    EXPECT_TRUE(isNucleotideText(large));
}

TEST(Encoding, CodesGapsAndEndMarker) {
    auto codes = encodeResidues("AZ-Y");
    // A zero slot comes before the codes and -3 follows them; here 'A' is 0, 'Y' is 22, 'Z' is 23
    // and '-' is 31.
    EXPECT_EQ(codes, (std::vector<signed char>{0, 0, 23, 31, 22, -3}));
    EXPECT_EQ(encodeResidues(""), (std::vector<signed char>{0, -3}));
    // A letter outside the residue alphabet is encoded as -1.
    EXPECT_EQ(encodeResidues("J")[1], -1);
}

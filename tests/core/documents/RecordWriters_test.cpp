/*
 * Checks the record writers. Each case builds a SequenceRecord in memory, renders it with
 * genBankText or fastaText, and matches fixed pieces of the output. The GenBank cases then parse
 * that text with readRecords and compare sequence, topology, features and metadata, which holds
 * writer and reader to one format.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core/documents/RecordWriters.h"

using namespace basepad;

TEST(RecordWriters, GenBankReadsBackAsWritten) {
    SequenceRecord r;
    r.name = "two words";
    r.description = "A record.";
    // 61 a's and then cgtN make 65 letters, so the last sequence line starts at position 61 and
    // holds five letters, with the N written in lower case.
    r.sequence = std::string(61, 'a') + "cgtN";
    std::string longJoin = "join(";
    // Twelve ranges, 1..3, 6..8 and so on up to 56..58, give an 85-character location that cannot
    // fit on one line. It must be wrapped on output and joined back unchanged on reading.
    for (int i = 0; i < 12; ++i)
        longJoin += std::to_string(1 + 5 * i) + ".." + std::to_string(3 + 5 * i) + (i < 11 ? "," : ")");
    r.features = {{"source", "1..65", {{"organism", "\"x\"", true}}},
                  {"misc_difference", longJoin, {{"note", "\"first\nsecond\"", true}, {"pseudo", "", false}}}};
    // With no metadata, the given date and the UNK division fill the LOCUS line, and the blank in
    // the name becomes an underscore.
    const std::string text = genBankText(r, SeqKind::Dna, Topology::Circular, "12-DEC-2026");

    std::stringstream lines(text);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "LOCUS       two_words                 65 bp    DNA     circular UNK 12-DEC-2026");
    while (std::getline(lines, line))
        EXPECT_LE(line.size(), 79u) << line;
    EXPECT_NE(text.find("       61 acgtn\n//\n"), std::string::npos) << text;

    const auto back = readRecords(text, RecordFormat::GenBank, SeqKind::Dna);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].sequence, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaacgtn");
    EXPECT_EQ(back[0].topology, Topology::Circular);
    ASSERT_EQ(back[0].features.size(), 2u);
    EXPECT_EQ(back[0].features[1].type, "misc_difference");
    EXPECT_EQ(back[0].features[1].location, longJoin);
    ASSERT_EQ(back[0].features[1].qualifiers.size(), 2u);
    EXPECT_EQ(back[0].features[1].qualifiers[0].value, "\"first\nsecond\"");
    EXPECT_FALSE(back[0].features[1].qualifiers[1].hasValue);
}

TEST(RecordWriters, FastaLines) {
    SequenceRecord r;
    r.name = "p";
    r.sequence = std::string(60, 'M') + "KZ";
    // 62 letters give one full line of 60 and a second line of two. As protein, Z is written as *,
    // while the DNA case below keeps Z.
    EXPECT_EQ(fastaText(r, SeqKind::Protein), ">p\n" + std::string(60, 'M') + "\nK*\n");
    r.description = "desc";
    r.sequence = "ACGTZ";
    EXPECT_EQ(fastaText(r, SeqKind::Dna), ">p desc\nACGTZ\n");
}

TEST(RecordWriters, GenBankKeepsTheRecordAsRead) {
    // What the record said of itself stays; only length and topology follow the document.
    SequenceRecord r;
    r.name = "NM_X1";
    r.description = "A message.";
    r.sequence = std::string(30, 'a');
    // The fields are molecule, division, date and annotation, in that order. The molecule and date
    // here replace DNA and the date passed to genBankText.
    r.metadata = {"ss-RNA", "PRI", "15-JUN-2025", "ACCESSION   NM_X1\nVERSION     NM_X1.2\n"};
    r.features = {{"misc_feature", "25..5", {{"label", "span", true}}},
                  {"gene", "complement(28..3)", {{"note", "\"never closed", true}}},
                  {"gene", "2..9", {}}};
    const std::string text = genBankText(r, SeqKind::Dna, Topology::Circular, "12-DEC-2026");
    EXPECT_TRUE(text.starts_with("LOCUS       NM_X1                     30 bp ss-RNA     circular PRI 15-JUN-2025\n"
                                 "DEFINITION  A message.\nACCESSION   NM_X1\nVERSION     NM_X1.2\nFEATURES"))
        << text;
    // On a circular sequence, a range whose start lies past its end wraps the origin: on 30
    // letters, 25..5 becomes join(25..30,1..5). Inside complement, the join goes within.
    EXPECT_NE(text.find("     misc_feature    join(25..30,1..5)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("     gene            complement(join(28..30,1..3))\n"
                        "                     /note=\"never closed\"\n"
                        "     gene            2..9\n"),
              std::string::npos)
        << text;
    // Linear, the reversed ranges are refused, by readers as by us: left out, and said so.
    EXPECT_EQ(genBankText(r, SeqKind::Dna, Topology::Linear, "12-DEC-2026").find("25..5"), std::string::npos);
    // Each entry gives type, label, location and reason. The second label is the note's text
    // without its opening quote.
    EXPECT_EQ(featuresLeftOut(r, Topology::Linear),
              (std::vector<std::string>{"misc_feature span 25..5 (origin-spanning location on a linear sequence)",
                                        "gene never closed complement(28..3) (origin-spanning location on a linear "
                                        "sequence)"}));
    EXPECT_TRUE(featuresLeftOut(r, Topology::Circular).empty());
    const auto back = readRecords(text, RecordFormat::GenBank, SeqKind::Dna);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].metadata.molecule, "ss-RNA");
    EXPECT_EQ(back[0].metadata.annotation, r.metadata.annotation);
    // All three features come back, including the rewritten joins.
    EXPECT_EQ(back[0].features.size(), 3u);
}

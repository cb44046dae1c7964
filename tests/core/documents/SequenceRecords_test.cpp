#include <gtest/gtest.h>

#include "core/documents/SequenceFile.h"
#include "core/documents/SequenceRecords.h"

using namespace basepad;

namespace {
const std::string kDir = std::string(BASEPAD_FIXTURES) + "/records/";
}

TEST(SequenceRecords, FormatFromTheFirstNonBlankLine) {
    struct Case {
        const char *content;
        RecordFormat format;
    } cases[] = {
        {">x\nACGT", RecordFormat::Fasta},
        {"\n  \n>x\nACGT", RecordFormat::Fasta},
        {"LOCUS x 4 bp\nORIGIN\nacgt\n//", RecordFormat::GenBank},
        {"ID   X; SV 1;\nSQ\nacgt\n//", RecordFormat::Embl},
        {"IDENTITY\nacgt", RecordFormat::None}, // "ID" needs its blank
        {"Created by Seqlore, Date: D, 4bp DNA Sequence..\r\nACGT", RecordFormat::None},
        {"head^^>ACGT", RecordFormat::None},
        {"acgt\n>x\n", RecordFormat::None},
        {"", RecordFormat::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(detectRecordFormat(c.content), c.format) << c.content;
}

TEST(SequenceRecords, GenBankRecordsKeepHeaderFeaturesAndTopology) {
    std::vector<SequenceRecord> records;
    ASSERT_EQ(readSequenceRecords(kDir + "plasmids.gb", SeqKind::Dna, records), ReadStatus::Ok);
    ASSERT_EQ(records.size(), 2u);
    const auto &first = records[0];
    // The note's "ORIGIN" line neither starts the sequence nor adds letters to it.
    EXPECT_EQ(first.sequence.size(), 240u);
    EXPECT_TRUE(first.sequence.starts_with("ttcccaacgc"));
    EXPECT_TRUE(first.sequence.ends_with("ggtgcgtgaa"));
    EXPECT_TRUE(first.header.starts_with("LOCUS       pTEST1"));
    EXPECT_TRUE(first.header.ends_with("/pseudo\nORIGIN\n"));
    EXPECT_EQ(first.description, "Test plasmid one, with a feature table on two lines.");
    EXPECT_EQ(first.topology, Topology::Circular);
    ASSERT_EQ(first.features.size(), 7u);
    const Feature &cds = first.features[2];
    EXPECT_EQ(cds.location, "join(10..40,50..90)");
    ASSERT_EQ(cds.qualifiers.size(), 3u);
    EXPECT_EQ(cds.qualifiers[2].value, "\"MKVLAAGIWMKVLAAGIWMKVLAAGIWMKVLAAGIWMKVLAAGIWMKV\nLAAGIW\"");
    const Feature &last = first.features[6];
    EXPECT_EQ(last.qualifiers[1].key, "pseudo");
    EXPECT_FALSE(last.qualifiers[1].hasValue);
    EXPECT_EQ(records[1].name, "pTEST2");
    EXPECT_EQ(records[1].topology, Topology::Linear);
    EXPECT_TRUE(records[1].header.starts_with("LOCUS       pTEST2"));
}

TEST(SequenceRecords, FastaTitleIsHeaderAndRecordsEndAtTheNextTitleOrSlashes) {
    const std::string text = ">NC_1 E. coli gcat\nacgt\nAC\n//\nGGGG\n>two\n\nTTn\n";
    const auto records = readRecords(text, RecordFormat::Fasta, SeqKind::Dna);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, "NC_1");
    EXPECT_EQ(records[0].description, "E. coli gcat");
    EXPECT_EQ(records[0].header, ">NC_1 E. coli gcat\n");
    EXPECT_EQ(records[0].sequence, "acgtAC");
    EXPECT_EQ(records[1].sequence, "TTn");
    // The window's reader opens the first record.
    const auto opened = splitSequenceFile(text, SeqKind::Dna);
    EXPECT_EQ(opened.header, ">NC_1 E. coli gcat\n");
    EXPECT_EQ(opened.sequence, "acgtAC");
}

TEST(SequenceRecords, ProteinRecordsInLowerCaseAreRead) {
    // GenPept writes residues in lower case; the protein alphabet holds upper case only, and "Z" for a stop.
    const std::string genPept = "LOCUS       P1 5 aa linear\nORIGIN\n        1 mkvla\n//\n";
    const auto gp = readRecords(genPept, RecordFormat::GenBank, SeqKind::Protein);
    ASSERT_EQ(gp.size(), 1u);
    EXPECT_EQ(gp[0].sequence, "MKVLA");
    const auto fa = readRecords(">p\nmkVL*\n", RecordFormat::Fasta, SeqKind::Protein);
    ASSERT_EQ(fa.size(), 1u);
    EXPECT_EQ(fa[0].sequence, "MKVLZ"); // the stop as the protein window writes it
    // Bases keep the file's case.
    EXPECT_EQ(readRecords(genPept, RecordFormat::GenBank, SeqKind::Dna)[0].sequence, "a");
}

TEST(SequenceRecords, RefusalsAndPlainFiles) {
    SequenceRecord r;
    EXPECT_EQ(readSequenceRecord(kDir + "nul.dna", SeqKind::Dna, 0, r), ReadStatus::NotSequence);
    EXPECT_EQ(readSequenceRecord(kDir + "missing.dna", SeqKind::Dna, 0, r), ReadStatus::CannotOpen);
    EXPECT_EQ(readSequenceRecord(kDir + "three.fa", SeqKind::Dna, 3, r), ReadStatus::NoSuchRecord);
    ASSERT_EQ(readSequenceRecord(kDir + "three.fa", SeqKind::Dna, 2, r), ReadStatus::Ok);
    EXPECT_EQ(r.sequence, "acgtnn");
    // A file without records is one record named after the file, read by the markers.
    ASSERT_EQ(readSequenceRecord(std::string(BASEPAD_FIXTURES) + "/documents/mixed.txt", SeqKind::Dna, 0, r),
              ReadStatus::Ok);
    EXPECT_EQ(r.name, "mixed.txt");
    EXPECT_EQ(r.sequence, "ACGTacg");
}

TEST(Features, QualifierTextAndLabel) {
    EXPECT_EQ(qualifierText("\"a \"\"b\"\"\nc\""), "a \"b\" c");
    EXPECT_EQ(qualifierText("ori"), "ori");
    Feature f{"CDS", "1..3", {{"note", "\"n\"", true}, {"product", "\"p\"", true}}};
    EXPECT_EQ(featureLabel(f), "p"); // /product comes before /note
    f.qualifiers.push_back({"label", "l", true});
    EXPECT_EQ(featureLabel(f), "l");
    EXPECT_EQ(featureLabel(Feature{"gene", "1..3", {{"pseudo", "", false}}}), "");
}

#include <algorithm>
#include <gtest/gtest.h>

#include "core/documents/Features.h"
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
        // A UTF-8 byte-order mark is skipped; an NCBI release file's header block comes before LOCUS.
        {"\xEF\xBB\xBF>x\nACGT", RecordFormat::Fasta},
        {"\xEF\xBB\xBFLOCUS x 4 bp\nORIGIN\nacgt\n//", RecordFormat::GenBank},
        {"GBBCT1.SEQ          Genetic Sequence Data Bank\n   October 15 2023\n\nLOCUS x 4 bp\n", RecordFormat::GenBank},
        {"GBBCT1.SEQ\nno records here\n", RecordFormat::None},
        {"notes\nLOCUS x 4 bp\nORIGIN\nacgt\n//", RecordFormat::None}, // any other text before LOCUS
        {"\xEF\xBB\xBF acgt", RecordFormat::None},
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
    // Bases keep the file's case; GenPept's "aa" keeps it a protein even when read as DNA.
    EXPECT_EQ(readRecords("LOCUS       D1 5 bp\nORIGIN\n        1 acGTa\n//\n", RecordFormat::GenBank, SeqKind::Dna)[0]
                  .sequence,
              "acGTa");
    EXPECT_EQ(readRecords(genPept, RecordFormat::GenBank, SeqKind::Dna)[0].sequence, "MKVLA");
}

// Records keep every IUPAC letter as written (so positions match the file); the native, DNAStar and
// plain-text readings keep the first release's filter.
TEST(SequenceRecords, NucleotideRecordsKeepAmbiguityLetters) {
    const std::string letters = "ACGTNURYKMSWBDHVacgtnurykmswbdhv";
    const std::string genBank = "LOCUS       x 32 bp DNA linear\nORIGIN\n        1 " + letters + " xz-*.\n//\n";
    const std::string embl =
        "ID   x; SV 1; linear; DNA; STD; SYN; 32 BP.\nSQ   Sequence\n     " + letters + " 32\n//\n";
    EXPECT_EQ(readRecords(">x\n" + letters + "EFIJLOPQXZ\n", RecordFormat::Fasta, SeqKind::Dna)[0].sequence, letters);
    EXPECT_EQ(readRecords(genBank, RecordFormat::GenBank, SeqKind::Dna)[0].sequence, letters);
    EXPECT_EQ(readRecords(embl, RecordFormat::Embl, SeqKind::Dna)[0].sequence, letters);
    EXPECT_EQ(splitSequenceFile("head.." + letters, SeqKind::Dna).sequence, "ACGTNacgtn");
    EXPECT_EQ(splitSequenceFile("x^^" + letters, SeqKind::Dna).sequence, "ACGTNacgtn");
    EXPECT_EQ(filterToAlphabet(SeqKind::Dna, letters), "ACGTNacgtn"); // paste and typing
}

// The molecule type of the LOCUS or ID line makes a record a protein whatever it is read as;
// everything else is read as asked.
TEST(SequenceRecords, ProteinRecordsAreProteins) {
    struct Case {
        std::string content;
        RecordFormat format;
        SeqKind kind;
        const char *sequence;
    } cases[] = {
        {"LOCUS       NP_1   6 aa            linear   PRI 01-JAN-2020\nORIGIN\n 1 mkvlag\n//\n", RecordFormat::GenBank,
         SeqKind::Protein, "MKVLAG"},
        {"LOCUS       aa   6 bp    DNA     linear\nORIGIN\n 1 acgtrn\n//\n", RecordFormat::GenBank, SeqKind::Dna,
         "acgtrn"}, // a record named "aa" is not a protein
        {"ID   P1; SV 1; linear; PRT; STD; HUM; 6 AA.\nSQ   Sequence 6 AA;\n     MKVLAG\n//\n", RecordFormat::Embl,
         SeqKind::Protein, "MKVLAG"},
        {"ID   CRAM_CRAAB    Reviewed;    6 AA.\nSQ   SEQUENCE\n     MKVLEF\n//\n", RecordFormat::Embl,
         SeqKind::Protein, "MKVLEF"},
        {"ID   X1; SV 1; circular; DNA; STD; SYN; 6 BP.\nSQ   Sequence\n     acgtrn\n//\n", RecordFormat::Embl,
         SeqKind::Dna, "acgtrn"},
    };
    for (const auto &c : cases) {
        const auto records = readRecords(c.content, c.format, SeqKind::Dna);
        ASSERT_EQ(records.size(), 1u) << c.content;
        EXPECT_EQ(records[0].kind, c.kind) << c.content;
        EXPECT_EQ(records[0].sequence, c.sequence) << c.content;
    }
}

// The protein question of a FASTA record read as DNA: most letters outside A C G T U N, and some that
// are no nucleotide code at all (a protein shares A C G T N and most ambiguity letters).
TEST(SequenceRecords, FastaLettersThatLookLikeAProtein) {
    struct Case {
        const char *letters;
        bool protein;
    } cases[] = {
        {"MKVLAAGIWEFLPQRSTDHKNYCWMEEKLLPF", true}, // 6 of 32 are A C G T N
        {"MKVLAAGIW*", true},
        {"ACGTACGTRYKMSWBDHVNNNN", false}, // bases and ambiguity letters only
        {"RYKMSWBDHVRYKMSWBDHV", false},   // no letter outside the nucleotide codes
        {"ACGTACGTACGTEFILPQ", false},     // 12 of 18 are plain bases
        {"acgt-acgt 1234 ef", false},      // blanks, digits and gaps are no letters
        {"", false},
    };
    for (const auto &c : cases) {
        const auto records =
            readRecords(std::string(">p\n") + c.letters + "\n>q\nACGT\n", RecordFormat::Fasta, SeqKind::Dna);
        EXPECT_EQ(records[0].proteinLetters, c.protein) << c.letters;
        EXPECT_FALSE(records[1].proteinLetters);
        EXPECT_FALSE(
            readRecords(std::string(">p\n") + c.letters, RecordFormat::Fasta, SeqKind::Protein)[0].proteinLetters);
    }
}

// Text before the first record: a byte-order mark and an NCBI release file's header block.
TEST(SequenceRecords, ByteOrderMarkAndReleaseHeader) {
    const auto bom = readRecords("\xEF\xBB\xBF>x first\nACGT\n", RecordFormat::Fasta, SeqKind::Dna);
    ASSERT_EQ(bom.size(), 1u);
    EXPECT_EQ(bom[0].name, "x");
    EXPECT_EQ(bom[0].header, ">x first\n");
    std::vector<SequenceRecord> records;
    ASSERT_EQ(readSequenceRecords(kDir + "release.seq", SeqKind::Dna, records), ReadStatus::Ok);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, "REL00001");
    EXPECT_TRUE(records[0].header.starts_with("LOCUS       REL00001"));
    EXPECT_EQ(records[1].name, "REL00002");
    EXPECT_EQ(records[1].sequence.size(), 24u);
    // A plain text with a mark keeps the first release's reading.
    EXPECT_EQ(splitSequenceFile("\xEF\xBB\xBF"
                                "acgt",
                                SeqKind::Dna)
                  .sequence,
              "acgt");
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

TEST(SequenceRecords, LoneCarriageReturnsEndLines) {
    // Old Mac files end their lines with CR alone; the same records as with LF.
    const struct {
        const char *lf;
        RecordFormat format;
    } cases[] = {
        {">one first\nACGT\nacgt\n>two\nGG\n", RecordFormat::Fasta},
        {"LOCUS       x 6 bp DNA circular\nFEATURES             Location/Qualifiers\n     gene            2..3\n"
         "                     /gene=\"g\"\nORIGIN\n        1 acgtac\n//\n",
         RecordFormat::GenBank},
        {"ID   x; SV 1; linear; DNA; STD; SYN; 4 BP.\nFT   gene            1..2\nSQ   Sequence 4 BP;\n     acgt\n//\n",
         RecordFormat::Embl},
    };
    for (const auto &c : cases) {
        std::string cr = c.lf;
        std::replace(cr.begin(), cr.end(), '\n', '\r');
        ASSERT_EQ(detectRecordFormat(cr), c.format) << c.lf;
        const auto expected = readRecords(c.lf, c.format, SeqKind::Dna);
        const auto got = readRecords(cr, c.format, SeqKind::Dna);
        ASSERT_EQ(got.size(), expected.size()) << c.lf;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_FALSE(got[i].sequence.empty());
            EXPECT_EQ(got[i].sequence, expected[i].sequence);
            EXPECT_EQ(got[i].name, expected[i].name);
            EXPECT_EQ(got[i].topology, expected[i].topology);
            ASSERT_EQ(got[i].features.size(), expected[i].features.size());
            for (std::size_t f = 0; f < got[i].features.size(); ++f)
                EXPECT_EQ(got[i].features[f].location, expected[i].features[f].location);
        }
    }
}

TEST(SequenceRecords, UnclosedQuoteEndsAtTheNextFeatureKey) {
    std::vector<SequenceRecord> records;
    ASSERT_EQ(readSequenceRecords(kDir + "unclosed.gb", SeqKind::Dna, records), ReadStatus::Ok);
    const auto &features = records.at(0).features;
    ASSERT_EQ(features.size(), 5u); // every feature after the open quote is kept
    EXPECT_EQ(features[1].qualifiers[1].value, "\"this note never ends\nand runs on");
    EXPECT_TRUE(quoteUnclosed(features[1].qualifiers[1]));
    EXPECT_EQ(features[2].type, "CDS");
    EXPECT_EQ(featureLabel(features[2]), "second");
    EXPECT_EQ(featureLabel(features[3]), "a closed \"quoted\" note");
    EXPECT_FALSE(quoteUnclosed(features[3].qualifiers[0]));
    EXPECT_EQ(featureLabel(features[4]), "last");
    EXPECT_EQ(records[0].sequence.size(), 90u);
}

TEST(SequenceRecords, RecordsWithoutBasesAreKeptAndMarked) {
    std::vector<SequenceRecord> records;
    ASSERT_EQ(readSequenceRecords(kDir + "nosequence.gb", SeqKind::Dna, records), ReadStatus::Ok);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(records[0].lacksSequence()); // a contig master: no ORIGIN at all
    EXPECT_EQ(records[0].features.size(), 1u);
    EXPECT_TRUE(records[1].lacksSequence()); // an ORIGIN with no bases
    EXPECT_FALSE(records[2].lacksSequence());
    EXPECT_EQ(noSequenceMessage(1), "Record 2 has no sequence");
    // A file without records is read as before, empty or not.
    EXPECT_FALSE(SequenceRecord{}.lacksSequence());
}

TEST(SequenceRecords, MetadataIsKeptForExport) {
    std::vector<SequenceRecord> gb, embl;
    ASSERT_EQ(readSequenceRecords(kDir + "metadata.gb", SeqKind::Dna, gb), ReadStatus::Ok);
    const RecordMetadata &m = gb.at(0).metadata;
    EXPECT_EQ(m.molecule, "mRNA");
    EXPECT_EQ(m.division, "PRI");
    EXPECT_EQ(m.date, "15-JUN-2025");
    EXPECT_TRUE(m.annotation.starts_with("ACCESSION   NM_TEST1 XM_TEST9\nVERSION     NM_TEST1.3\n")) << m.annotation;
    EXPECT_TRUE(m.annotation.ends_with("            made up.\n")) << m.annotation;
    EXPECT_EQ(m.annotation.find("DEFINITION"), std::string::npos);
    EXPECT_EQ(m.annotation.find("FEATURES"), std::string::npos);

    ASSERT_EQ(readSequenceRecords(kDir + "metadata.embl", SeqKind::Dna, embl), ReadStatus::Ok);
    const RecordMetadata &e = embl.at(0).metadata;
    EXPECT_EQ(e.molecule, "mRNA");
    EXPECT_EQ(e.division, "PLN");
    EXPECT_EQ(e.date, "02-FEB-2024"); // the last DT line
    EXPECT_EQ(e.annotation, "ACCESSION   XT00001 XT00002\n"
                            "VERSION     XT00001.2\n"
                            "KEYWORDS    test keyword; another keyword.\n"
                            "SOURCE      Trifolium repens (white clover)\n"
                            "  ORGANISM  Trifolium repens (white clover)\n"
                            "            Eukaryota; Viridiplantae; Streptophyta; Embryophyta; Tracheophyta;\n"
                            "            Spermatophyta; Magnoliopsida; eudicotyledons; Trifolium.\n"
                            "REFERENCE   1  (bases 1 to 75)\n"
                            "  AUTHORS   Doe J., Roe R.\n"
                            "  TITLE     A test title that runs over more than one line of the reference\n"
                            "            block\n"
                            "  JOURNAL   J. Test. 1:3-4(2025).\n"
                            "   PUBMED   10000002\n"
                            "REFERENCE   2  (bases 1 to 75)\n"
                            "  AUTHORS   Roe R.\n"
                            "  JOURNAL   Submitted (01-JAN-2020) to the INSDC.\n"
                            "COMMENT     A comment written for a test.\n");
}

TEST(SequenceRecords, OneRecordAtATimeReadsAsAllAtOnce) {
    for (const char *name : {"plasmids.gb", "sample.embl", "three.fa", "nosequence.gb", "origin.gb"}) {
        std::string content;
        ASSERT_TRUE(readTextFile(kDir + name, content));
        const RecordFormat format = detectRecordFormat(content);
        const auto all = readRecords(content, format, SeqKind::Dna);
        std::vector<SequenceRecord> each;
        forEachRecord(content, format, SeqKind::Dna, [&each](SequenceRecord &&r) {
            each.push_back(std::move(r));
            return true;
        });
        ASSERT_EQ(each.size(), all.size()) << name;
        for (std::size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(each[i].header, all[i].header) << name;
            EXPECT_EQ(each[i].sequence, all[i].sequence) << name;
            EXPECT_EQ(each[i].features.size(), all[i].features.size()) << name;
        }
        // Stopping early stops the reading; record N alone is what readSequenceRecord gives.
        std::size_t visits = 0;
        forEachRecord(content, format, SeqKind::Dna, [&visits](SequenceRecord &&) { return ++visits < 1; });
        EXPECT_EQ(visits, 1u) << name;
        SequenceRecord last;
        ASSERT_EQ(readSequenceRecord(kDir + name, SeqKind::Dna, all.size() - 1, last), ReadStatus::Ok);
        EXPECT_EQ(last.header, all.back().header);
        EXPECT_EQ(readSequenceRecord(kDir + name, SeqKind::Dna, all.size(), last), ReadStatus::NoSuchRecord);
    }
}

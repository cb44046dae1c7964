/*
 * Checks print layout. sequencePrintLines cuts text into lines of up to 60 letters in blocks of
 * ten, each line ending in two blanks and the count of letters so far. sequencePrintJob places a
 * header and those lines on 300-dpi pages.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/documents/SequencePrint.h"

using namespace basepad;

namespace {
// Cycles through ACGT so that any length can be built.
std::string bases(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += "ACGT"[i % 4];
    return s;
}
} // namespace

// 25 letters give blocks of 10, 10 and 5 and the count 25. 61 letters spill one letter onto a
// second line counted 61.
TEST(SequencePrint, LineBlocksAndNumbers) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"ACGTACGTAC" "GGGGGGGGGG" "TTTTT", {"ACGTACGTAC GGGGGGGGGG TTTTT  25"}},
        {"A", {"A  1"}},
        {std::string(60, 'a'), {"aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa  60"}},
        {std::string(60, 'a') + "C",
         {"aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa  60", "C  61"}},
        {std::string(20, 'g'), {"gggggggggg gggggggggg  20"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sequencePrintLines(c.text), c.lines) << c.text.size();
}

TEST(SequencePrint, HeaderAndPlacementOfDnaAndProtein) {
    const PrintJob dna = sequencePrintJob(SeqKind::Dna, "ACGT", "DNA->x.dna", "2026/1/2 3:04:05");
    ASSERT_EQ(dna.pages.size(), 1u);
    EXPECT_EQ(dna.dotsPerInch, 300);
    ASSERT_EQ(dna.pages[0].texts.size(), 2u);
    const PrintText &h = dna.pages[0].texts[0];
    EXPECT_EQ(h.text, "Printed by Basepad, Date: 2026/1/2 3:04:05, DNA->x.dna");
    // The header sits at (80,50) in 12-point Courier. Sequence lines start at x 125, y 200.
    EXPECT_EQ(std::make_pair(h.x, h.y), std::make_pair(80, 50));
    EXPECT_EQ(h.font, "Courier");
    EXPECT_EQ(h.pointSize, 12);
    const PrintText &l = dna.pages[0].texts[1];
    EXPECT_EQ(l.text, "ACGT  4");
    EXPECT_EQ(std::make_pair(l.x, l.y), std::make_pair(125, 200));

    const PrintJob pro = sequencePrintJob(SeqKind::Protein, "", "Protein->Untitled", "D");
    ASSERT_EQ(pro.pages.size(), 1u);
    ASSERT_EQ(pro.pages[0].texts.size(), 1u); // an empty sequence prints the header only
    EXPECT_EQ(pro.pages[0].texts[0].text, "Printed by Basepad, D, Protein->Untitled");
}

// A page holds 45 lines. 2640 letters make 44 lines, which with the header is 45 texts. 2700
// letters fill 45 lines and still start a second page, and 2701 put one line on it.
TEST(SequencePrint, PageBreaks) {
    struct Case {
        std::size_t length;
        std::vector<std::size_t> textsPerPage; // the header counts on the first page
    } cases[] = {
        {2640, {45}},
        {2641, {46, 0}}, // 45 lines, the last one partial
        {2700, {46, 0}}, // the page begun after the 45th line stays empty
        {2701, {46, 1}},
        {5400, {46, 45, 0}},
    };
    for (const auto &c : cases) {
        const PrintJob job = sequencePrintJob(SeqKind::Dna, bases(c.length), "DNA->Untitled", "D");
        std::vector<std::size_t> counts;
        for (const auto &p : job.pages)
            counts.push_back(p.texts.size());
        EXPECT_EQ(counts, c.textsPerPage) << c.length;
    }
    const PrintJob job = sequencePrintJob(SeqKind::Dna, bases(2701), "DNA->Untitled", "D");
    const PrintText &last45 = job.pages[0].texts.back();
    // Lines stand 60 dots apart, so the 45th sits at 200 + 60 × 44 = 2840 and ends with the count
    // 2700.
    EXPECT_EQ(last45.y, 200 + 60 * 44);
    EXPECT_EQ(last45.text.substr(last45.text.size() - 6), "  2700");
    const PrintText &second = job.pages[1].texts[0];
    EXPECT_EQ(std::make_pair(second.x, second.y), std::make_pair(125, 200));
    // The second page has no header. Its first line begins where the first page's lines did, and
    // the count carries on from 2701.
    EXPECT_EQ(second.text, "A  2701");
}

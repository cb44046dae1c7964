#include "core/align/LineIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using basepad::align::LineIndex;

namespace {

// Every line read in order, then again from the last to the first (the index walks only forward).
std::vector<std::string> linesOf(const LineIndex &index) {
    std::vector<std::string> forward, backward;
    for (std::size_t i = 0; i < index.size(); ++i)
        forward.emplace_back(index[i]);
    for (std::size_t i = index.size(); i-- > 0;)
        backward.emplace(backward.begin(), index[i]);
    EXPECT_EQ(forward, backward);
    return forward;
}

} // namespace

TEST(LineIndex, LinesAsTheReadersSeeThem) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"\n", {""}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r", {"a\r"}}, // a CR without LF is kept
        {"\n\nx\n", {"", "", "x"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(linesOf(LineIndex(c.text)), c.lines) << c.text;

    // Across many strides, in jumps forward and back.
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += std::to_string(i) + (i % 3 ? "\n" : "\r\n");
    const LineIndex index(text);
    ASSERT_EQ(index.size(), 100u);
    for (std::size_t i : {99u, 0u, 17u, 16u, 15u, 47u, 48u, 33u, 34u, 98u, 1u})
        EXPECT_EQ(index[i], std::to_string(i));
}

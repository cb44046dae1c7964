/*
 * Checks parsePlatformInt against texts an entry field may hold, and the message built for a
 * rejected entry.
 */
#include <gtest/gtest.h>

#include "core/util/PlatformInt.h"

using basepad::parsePlatformInt;

TEST(PlatformInt, ReadsWhatTheEntryFieldsAccept) {
    // Leading spaces are accepted but a trailing one is not; "$" and "0x" both mark hexadecimal,
    // so "$1F" gives 31; anything outside the 32-bit int range, such as 2147483648, gives no
    // value.
    struct Case {
        const char *text;
        std::optional<int> value;
    } cases[] = {
        {"5", 5},           {"-12", -12},       {"+7", 7},         {"  42", 42},      {"$1F", 31},
        {"0x10", 16},       {"2147483647", 2147483647},            {"-2147483648", -2147483647 - 1},
        {"", std::nullopt}, {"x", std::nullopt}, {"12a", std::nullopt}, {"1.5", std::nullopt},
        {"5 ", std::nullopt}, {"-", std::nullopt}, {"2147483648", std::nullopt}, {"99999999999999", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parsePlatformInt(c.text), c.value) << "text: '" << c.text << "'";
}

TEST(PlatformInt, MessageQuotesTheEntry) {
    EXPECT_EQ(basepad::invalidIntegerMessage("x"), "'x' is not a valid integer value");
}

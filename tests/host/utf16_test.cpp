/*
 * Checks host::Utf16FromUtf8 against a table of UTF-8 inputs and the exact UTF-16 units each must
 * give. One parameterised test makes the same comparison for plain text, an embedded NUL and
 * malformed bytes. Malformed input is not refused: in these cases each offending byte becomes one
 * U+FFFD, so C0 AF gives two.
 */
#include "src/host/jni/utf16.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

namespace {

struct Utf16Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

// A failing case names itself and shows both sides unit by unit, instead of the raw memory of
// the struct.
void PrintTo(const Utf16Case& c, std::ostream* os) {
    *os << c.name << ": utf-8";
    char hex[8];
    // Read as unsigned: a negative char would be sign-extended and C3 would print as FFFFFFC3.
    for (const unsigned char byte : c.utf8) {
        std::snprintf(hex, sizeof hex, " %02X", byte);
        *os << hex;
    }
    *os << " -> utf-16";
    for (const char16_t unit : c.utf16) {
        std::snprintf(hex, sizeof hex, " %04X", static_cast<unsigned>(unit));
        *os << hex;
    }
}

class Utf16FromUtf8Test : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16FromUtf8Test, Converts) {
    EXPECT_EQ(host::Utf16FromUtf8(GetParam().utf8), GetParam().utf16);
}

// The NUL case passes its length, since a bare literal would end at the NUL. Case names become
// test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16FromUtf8Test,
    testing::Values(Utf16Case{"empty", "", u""}, Utf16Case{"ascii", "PS_Level_5", u"PS_Level_5"},
                    Utf16Case{"embedded_nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
                    Utf16Case{"two_and_three_bytes", "caf\xC3\xA9 \xE2\x9C\x93", u"caf\u00E9 \u2713"},
                    Utf16Case{"outside_basic_plane", "\xF0\x9F\x98\x80!", u"\U0001F600!"},
                    Utf16Case{"stray_continuation", "a\x80z", u"a\uFFFDz"},
                    Utf16Case{"truncated_at_end", "ok\xE2\x9C", u"ok\uFFFD\uFFFD"},
                    Utf16Case{"overlong_slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
                    Utf16Case{"encoded_surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                    Utf16Case{"above_unicode", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                    Utf16Case{"invalid_lead", "\xFFx", u"\uFFFDx"}),
    [](const testing::TestParamInfo<Utf16Case>& param) { return std::string(param.param.name); });

}  // namespace

#include "TextCodec.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include "windows/Wide.h"
#endif

using namespace halcyra;

// Bad UTF-8 as browsers read it: one U+FFFD for each maximal ill-formed subpart (the longest run
// that begins a well-formed sequence, else one byte); no overlong forms, surrogates, code points
// past U+10FFFF or leads F5 to FF. Every converter of the program goes through the one decoder.
TEST(TextCodec, BadUtf8GivesOneReplacementPerMaximalSubpart) {
    constexpr char32_t R = kReplacementCharacter;
    const struct {
        std::string bytes;
        std::u32string decoded;
    } cases[] = {
        {"", U""},
        {"a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", U"a\u00e9\u20ac\U0001F600"},
        {"\xf4\x8f\xbf\xbf\xef\xbf\xbd", U"\U0010FFFF\uFFFD"}, // the highest, and U+FFFD itself
        {"\xc0\x80", {R, R}},                                  // overlong NUL
        {"\xc1\xbf", {R, R}},
        {"\xe0\x80\x80", {R, R, R}}, // overlong three-byte forms
        {"\xe0\x9f\xbf", {R, R, R}},
        {"\xf0\x8f\xbf\xbf", {R, R, R, R}}, // overlong four-byte form
        {"\xed\xa0\x80", {R, R, R}},        // a surrogate
        {"\xf4\x90\x80\x80", {R, R, R, R}}, // past U+10FFFF
        {"\xf5\x80\x80\x80", {R, R, R, R}}, // no leads F5 to F7
        {"\xf7\xbf\xbf\xbf", {R, R, R, R}},
        {"\xf8\x88\x80\x80\x80", {R, R, R, R, R}},
        {"\xfe\xff", {R, R}},
        {"\x80", {R}}, // continuation bytes alone
        {"\x80\xbf", {R, R}},
        {"\xc3", {R}}, // cut short at the end: one for the whole subpart
        {"\xe2\x82", {R}},
        {"\xf0\x9f\x98", {R}},
        {"\xe2\x82x", {R, 'x'}}, // cut short before another character
        {"\xf0\x9f\x98\xc3\xa9", {R, 0xe9}},
        {"\xc3\xc3\xa9", {R, 0xe9}},
        // the Unicode standard's own example
        {"a\xf1\x80\x80\xe1\x80\xc2"
         "b\x80"
         "c\x80\xbf"
         "d",
         {'a', R, R, R, 'b', R, 'c', R, R, 'd'}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToCodePoints(c.bytes), c.decoded) << c.bytes;
        const bool valid =
            c.decoded.find(R) == std::u32string::npos || c.bytes == "\xf4\x8f\xbf\xbf\xef\xbf\xbd";
        EXPECT_EQ(isValidUtf8(c.bytes), valid) << c.bytes;
        // the same characters through UTF-16 and back
        std::string utf8;
        for (char32_t cp : c.decoded)
            appendUtf8(utf8, cp);
        EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(c.bytes)), utf8) << c.bytes;
#ifdef _WIN32
        EXPECT_EQ(narrow(widen(c.bytes)), utf8) << c.bytes;
#endif
    }
    EXPECT_EQ(utf16ToUtf8(u"a\xd800"
                          "b\xdc00"),
              "a\xef\xbf\xbd"
              "b\xef\xbf\xbd");
}

// One conversion to the code page of the data files and the narrow channels; what the code page
// lacks is the caller's mark.
TEST(TextCodec, Windows1252BothWays) {
    EXPECT_EQ(utf8ToCp1252("caf\xc3\xa9 \xe2\x82\xac \xc5\x93 \xe4\xb8\xad", '?'),
              "caf\xe9 \x80 \x9c ?");
    EXPECT_EQ(utf8ToCp1252("\xce\xa9x", '\0'), std::string("\0x", 2));
    EXPECT_EQ(cp1252ToUtf8("caf\xe9 \x80 \x9c \x81"), "caf\xc3\xa9 \xe2\x82\xac \xc5\x93 \xc2\x81");
}

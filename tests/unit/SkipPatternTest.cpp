#include "SkipPattern.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <clocale>
#include <fnmatch.h>
#endif

using namespace halcyra;

// The indexer's --skip patterns match as the shell's wildcards do, by one matcher on every
// system. On Linux the table is also checked against the C library's own matching in a UTF-8
// locale, so the rows say what a shell would.
TEST(SkipPattern, ShellWildcardsOnBothPlatforms) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"fig*", "fig01.zr", true},
        {"fig*", "afig.zr", false},
        {"v*intro.zr", "v12intro.zr", true},
        {"v*intro.zr", "v12intro.zr.bak", false},
        {"*", "", true},
        {"*.zr", ".zr", true},
        {"zr??????.zr", "zr030004.zr", true},
        {"zr??????.zr", "zr03004.zr", false},
        {"title.zr", "title.zr", true},
        {"title.zr", "Title.zr", false},
        {"[mo]*", "mod1.zr", true},
        {"[mo]*", "obj1.zr", true},
        {"[!mo]*", "mod1.zr", false},
        {"[^mo]*", "zra.zr", true},
        {"zr[0-2]*", "zr1.zr", true},
        {"zr[0-2]*", "zr3.zr", false},
        {"[]x]*", "]a", true},
        {"[!]]*", "]a", false},
        {"a\\*b", "a*b", true},
        {"a\\*b", "axb", false},
        {"[ab", "[ab", true},
        {"[ab", "a", false},
        {"*a*b*c", "xaybzc", true},
        {"*a*b*c", "xaybz", false},
        {"**x", "abx", true},
        {"?", "", false},
        // classes of characters
        {"[[:digit:]]*", "7seg.zr", true},
        {"[[:digit:]]*", "seg7.zr", false},
        {"zr[[:digit:]][[:digit:]]*", "zr01.zr", true},
        {"[![:digit:]]*", "7seg.zr", false},
        {"[[:upper:]]*", "Upper.zr", true},
        {"[[:upper:]]*", "upper.zr", false},
        {"[[:alpha:]_]*", "_x.zr", true},
        {"[x[:digit:]]*", "x.zr", true},
        // a character is one, however many bytes it takes
        {"?bung.zr",
         "\xc3\x9c"
         "bung.zr",
         true},
        {"\xc3\x9c"
         "bung*",
         "\xc3\x9c"
         "bung.zr",
         true},
        {"[\xc3\x9c\xc3\x96]*", "\xc3\x96l.zr", true},
        {"*.zr", "\xe4\xb8\xad.zr", true},
        // long names and many stars stay quick
        {"*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    };
#ifndef _WIN32
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_TRUE(std::setlocale(LC_CTYPE, "C.UTF-8"));
#endif
    for (const Case& c : cases) {
        EXPECT_EQ(skipPatternMatches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
#ifndef _WIN32
        EXPECT_EQ(::fnmatch(c.pattern, c.name, 0) == 0, c.matches) << c.pattern << " " << c.name;
#endif
    }
#ifndef _WIN32
    std::setlocale(LC_CTYPE, before.c_str());
#endif
}

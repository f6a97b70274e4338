#include "SkipPattern.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fnmatch.h>
#endif

using namespace halcyra;

// The indexer's --skip patterns match as the shell's wildcards do; on Linux the table is also
// checked against the C library's own matching, so the two platforms skip the same pages.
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
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wildcardMatches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
        EXPECT_EQ(skipPatternMatches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
#ifndef _WIN32
        EXPECT_EQ(::fnmatch(c.pattern, c.name, 0) == 0, c.matches) << c.pattern << " " << c.name;
#endif
    }
}

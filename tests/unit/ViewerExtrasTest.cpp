/*
 * Covers two things the viewer remembers or steps through: values kept in a settings text with
 * sections, and the page zoom. Both are tested on plain strings and numbers, without a file.
 * withKeptValue takes the whole text and returns the changed one, keptValueIn reads a value back,
 * and keptKeyFor makes a key out of a course's address that survives that round trip.
 */
#include "KeptValues.h"
#include "PageZoom.h"

#include <gtest/gtest.h>

using namespace halcyra;

// The user's settings file is edited in place: other sections, comments and keys stay as they were.
TEST(KeptValuesTest, SetsAValueAndLeavesTheRestOfTheFileAsItWas) {
    struct Case {
        const char* name;
        const char* before;
        const char* after;
    };
    // A new key goes right after the section's last one, before the blank line. A new section is
    // set off by a blank line, except in an empty text.
    const Case cases[] = {
        {"no file yet", "", "[Zoom]\nk=150\n"},
        {"a file without the section", "# the classroom\n[Viewer]\nCourse=/srv/c\n",
         "# the classroom\n[Viewer]\nCourse=/srv/c\n\n[Zoom]\nk=150\n"},
        {"the section without the key, another after it",
         "[Zoom]\nother=90\n\n[Viewer]\nCourse=/srv/c\n",
         "[Zoom]\nother=90\nk=150\n\n[Viewer]\nCourse=/srv/c\n"},
        {"the key there already, spaced", "[Zoom]\n k = 110 \n; kept\n", "[Zoom]\nk=150\n; kept\n"},
        {"the same key in another section", "[Viewer]\nk=1\n", "[Viewer]\nk=1\n\n[Zoom]\nk=150\n"},
    };
    for (const Case& c : cases) {
        const std::string after = withKeptValue(c.before, "Zoom", "k", "150");
        EXPECT_EQ(after, c.after) << c.name;
        EXPECT_EQ(keptValueIn(after, "Zoom", "k"), "150") << c.name;
    }
    // A key of the same name in another section is not a match.
    EXPECT_EQ(keptValueIn("[Viewer]\nk=1\n", "Zoom", "k"), std::nullopt);
}

// Any course address or folder makes a key the file reads back as it was written.
TEST(KeptValuesTest, KeysForCoursesHoldNothingTheFileGivesAMeaningTo) {
    EXPECT_EQ(keptKeyFor("http://server/zr_cbt/zr/"), "http://server/zr_cbt/zr/");
    // "%" is escaped as well, so a course whose name really contains "%3D" cannot share a key with
    // one containing "=".
    EXPECT_EQ(keptKeyFor("/srv/a=b [c]; #d 100%"), "/srv/a%3Db%20%5Bc%5D%3B%20%23d%20100%25");
    EXPECT_EQ(keptKeyFor("/cours/\xc3\xa9t\xc3\xa9"), "/cours/%C3%A9t%C3%A9");
    for (const char* course : {"/srv/a=b", "/srv/[x]", "/srv/;y", " /lead"}) {
        const std::string text = withKeptValue("", "Zoom", keptKeyFor(course), "75");
        EXPECT_EQ(keptValueIn(text, "Zoom", keptKeyFor(course)), "75") << course;
    }
}

TEST(PageZoomTest, StepsStayWithinTheRangeAndKeptLevelsAreChecked) {
    int level = kZoomDefault;
    std::vector<int> up;
    // Counted rounds, because the level stops changing: 300 is reached on the seventh call and the
    // other five must stay there.
    while (up.size() < 12) {
        level = zoomedIn(level);
        up.push_back(level);
    }
    EXPECT_EQ(up, (std::vector<int>{110, 125, 150, 175, 200, 250, 300, 300, 300, 300, 300, 300}));
    level = kZoomDefault;
    for (int i = 0; i < 12; ++i)
        level = zoomedOut(level);
    EXPECT_EQ(level, kZoomMin);
    EXPECT_EQ(zoomedIn(112), 125); // a level between steps goes to the step beyond it
    EXPECT_EQ(zoomedOut(112), 110);

    EXPECT_EQ(parseZoom("125"), 125);
    // 24 and 301 are numbers outside the range. The others fail on a stray character, so neither a
    // leading space nor a numeric beginning is accepted.
    for (const char* wrong : {"", "abc", "24", "301", "1e2", "100%", " 100"})
        EXPECT_EQ(parseZoom(wrong), std::nullopt) << wrong;
}

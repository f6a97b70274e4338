#include "KeptValues.h"
#include "PageZoom.h"

#include <gtest/gtest.h>

using namespace halcyra;

// The zoom an earlier version kept in the user's settings file is found in its section only,
// under the key made for the course, however the line is spaced.
TEST(KeptValuesTest, AnEarlierVersionsZoomIsReadFromItsSection) {
    const struct {
        const char* text;
        std::optional<std::string> value;
    } cases[] = {
        {"", std::nullopt},
        {"# the classroom\n[Viewer]\nCourse=/srv/c\n", std::nullopt},
        {"[Zoom]\nother=90\nk=150\n\n[Viewer]\nCourse=/srv/c\n", "150"},
        {"[Zoom]\n k = 110 \n; kept\n", "110"},
        {"[Viewer]\nk=1\n", std::nullopt},
        {"[Viewer]\nk=1\n[zoom]\nk=75\n", "75"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keptValueIn(c.text, "Zoom", "k"), c.value) << c.text;
}

// Any course address or folder made a key the file reads back as it was written.
TEST(KeptValuesTest, KeysForCoursesHoldNothingTheFileGivesAMeaningTo) {
    EXPECT_EQ(keptKeyFor("http://server/zr_cbt/zr/"), "http://server/zr_cbt/zr/");
    EXPECT_EQ(keptKeyFor("/srv/a=b [c]; #d 100%"), "/srv/a%3Db%20%5Bc%5D%3B%20%23d%20100%25");
    EXPECT_EQ(keptKeyFor("/cours/\xc3\xa9t\xc3\xa9"), "/cours/%C3%A9t%C3%A9");
    for (const char* course : {"/srv/a=b", "/srv/[x]", "/srv/;y", " /lead"}) {
        const std::string text = "[Zoom]\n" + keptKeyFor(course) + "=75\n";
        EXPECT_EQ(keptValueIn(text, "Zoom", keptKeyFor(course)), "75") << course;
    }
}

TEST(PageZoomTest, StepsStayWithinTheRangeAndKeptLevelsAreChecked) {
    int level = kZoomDefault;
    std::vector<int> up;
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
    for (const char* wrong : {"", "abc", "24", "301", "1e2", "100%", " 100"})
        EXPECT_EQ(parseZoom(wrong), std::nullopt) << wrong;
}

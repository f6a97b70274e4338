#include "MediaAddress.h"
#include "VideoWatch.h"

#include <gtest/gtest.h>

using namespace halcyra;

TEST(MediaAddress, TitleFigureAndNarration) {
    const std::string base = "http://s/zr_cbt/zr/";
    EXPECT_EQ(titleVideoAddress(base), "http://s/zr_cbt/zr//zr/title.avi");
    EXPECT_EQ(figureVideoAddress(base, "fig03012.zr"), base + "c03/fig03012.avi");
    EXPECT_EQ(figureVideoAddress(base, "fig0305.zr"), base + "c03/fig0305.avi");
    EXPECT_EQ(narrationPageAddress(base, "v09intro.zr"), base + "c09/v09intro.wav");
    EXPECT_EQ(narrationAddress(base, "03", "v03motor"), base + "c03/v03motor.wav");
    // a request that is empty after trimming still makes an address
    EXPECT_EQ(narrationAddress(base, "", ""), base + "c/.wav");
    // the first ".zr" ends the base
    EXPECT_EQ(figureVideoAddress(base, "fig01.zr.zr"), base + "c01/fig01.avi");
}

TEST(MediaAddress, PageWithoutZrExtension) {
    const std::string base = "http://s/zr_cbt/zr/";
    EXPECT_FALSE(figureVideoAddress(base, "fig0305"));     // the last medium plays again
    EXPECT_EQ(narrationPageAddress(base, "v09intro"), ""); // nothing plays
    EXPECT_EQ(twoCharactersAt("v", 2), "");
    EXPECT_EQ(twoCharactersAt("fig0", 4), "0");
}

TEST(MediaAddress, PlayerGeometry) {
    EXPECT_EQ(playerGeometry(1920, 1080), (PlayerGeometry{384, 50, 1152, 756}));
    EXPECT_EQ(playerGeometry(1366, 768), (PlayerGeometry{273, 50, 820, 538}));
    EXPECT_EQ(playerGeometry(1024, 768), (PlayerGeometry{205, 50, 614, 538}));
}

TEST(VideoWatch, TheWatchIsDueNineSecondsAfterTheViewOpened) {
    struct Case {
        std::int64_t sinceOpened;
        int delay;
    };
    const Case cases[] = {
        {1000, 8000},             // the wait took its second
        {1121, 7879},             // and a little more
        {3000, 6000},             // held up two seconds by other work: the close is not pushed back
        {9000, 0},    {12000, 0}, // overdue: the first look comes at once
        {0, 8000},    {-5, 8000}, // never more than the delay itself
    };
    for (const Case& c : cases)
        EXPECT_EQ(watchDelayAfterWait(c.sinceOpened), c.delay) << c.sinceOpened;
}

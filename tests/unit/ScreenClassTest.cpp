/*
 * Checks how a screen's width and height choose a class from 1 to 11, and how that class leads to
 * a letter and a contents page. Sizes are narrowed to 16 bits before they are classified, so the
 * narrowing is tested here too.
 */
#include "ScreenClass.h"

#include <gtest/gtest.h>

using namespace halcyra;

struct ScreenCase {
    int w, h;
    ScreenClass expected; // 0: left as it was
};

TEST(ClassifyScreen, TableOfScreens) {
    // The width picks a row and the height then picks the class within it: at width 1920, height
    // 1080 gives 7, 900 gives 6, 899 gives 3, and 767 meets no test.
    const ScreenCase cases[] = {
        {1920, 1080, 7},
        {1366, 768, 2},
        {1280, 1024, 4},
        {1440, 900, 5},
        {1600, 900, 6},
        {1680, 1050, 6},
        {2560, 1440, 9},
        {2560, 1600, 10},
        {2880, 1800, 10},
        {3840, 2160, 11},
        {2160, 1440, 8},
        {1024, 768, 1},
        {1280, 720, 1},
        {1280, 767, 1},
        {1920, 900, 6},
        {1920, 899, 3},
        {1440, 1024, 4},
        {1440, 1023, 5},
        {2880, 1920, 11},
        {2559, 1440, 8},
        // rows where no height test holds leave the class unchanged
        {1440, 767, 0},
        {1920, 767, 0},
        {2160, 799, 0},
        {2880, 899, 0},
        {1600, 767, 0},
        // widths below every row, including 16-bit negative values
        {800, 600, 1},
        {-1, 2000, 1},
    };
    for (const auto& c : cases) {
        // Two starting classes tell "left unchanged" from a fixed result: a row marked 0 must give
        // back 0 and then 4.
        for (ScreenClass before : {ScreenClass(0), ScreenClass(4)}) {
            const ScreenClass expected = c.expected == 0 ? before : c.expected;
            EXPECT_EQ(classifyScreen(static_cast<std::int16_t>(c.w), static_cast<std::int16_t>(c.h),
                                     before),
                      expected)
                << c.w << " x " << c.h << " from class " << before;
        }
    }
}

TEST(ClassifyScreen, ContentsPageAndLetters) {
    EXPECT_EQ(contentsPageForClass(7), "zrg.zr");
    EXPECT_EQ(contentsPageForClass(2), "zrb.zr");
    EXPECT_EQ(contentsPageForClass(11), "zrk.zr");
    EXPECT_EQ(contentsPageForClass(1), "zra.zr");
    // Numbers without a class fall back to the first page, though classLetter gives no letter for
    // them.
    EXPECT_EQ(contentsPageForClass(0), "zra.zr");
    EXPECT_EQ(contentsPageForClass(12), "zra.zr");
    EXPECT_EQ(classLetter(1), 'a');
    EXPECT_EQ(classLetter(11), 'k');
    EXPECT_FALSE(classLetter(0));
    EXPECT_FALSE(classLetter(12));
}

TEST(ClassifyScreen, SixteenBitNarrowing) {
    EXPECT_EQ(toInt16(32767), 32767);
    EXPECT_EQ(toInt16(-32768), -32768);
    EXPECT_FALSE(toInt16(32768));
    EXPECT_FALSE(toInt16(-32769));
}

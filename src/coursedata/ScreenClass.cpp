/*
 * Sorts a screen size into a class by walking a table of width bands, then turns the class into
 * its letter and contents page. The width picks one row, and only that row's height tests can
 * decide.
 */
#include "ScreenClass.h"

#include <limits>

namespace halcyra {
namespace {

struct HeightTest {
    std::int16_t minHeight;
    ScreenClass cls;
};

// One row per width band: the height tests in order, and the class when none holds (0 = leave
// the class unchanged).
struct WidthRow {
    std::int16_t minWidth;
    HeightTest tests[5];
    int testCount;
    ScreenClass otherwise;
};

// Rows run from the widest band down and tests from the tallest height down, because the first
// match wins. The order follows height, not class: 1440 by 900 fails 1024, passes 900 and gives 5.
constexpr WidthRow kRows[] = {
    {2880, {{1920, 11}, {1600, 10}, {1440, 9}, {1080, 7}, {900, 6}}, 5, 0},
    {2560, {{1600, 10}, {1440, 9}, {1080, 7}, {900, 6}, {800, 3}}, 5, 0},
    {2160, {{1440, 8}, {1080, 7}, {900, 6}, {800, 3}}, 4, 0},
    {1920, {{1080, 7}, {900, 6}, {800, 3}, {768, 2}}, 4, 0},
    {1600, {{900, 6}, {800, 3}, {768, 2}}, 3, 0},
    {1440, {{1024, 4}, {900, 5}, {800, 3}, {768, 2}}, 4, 0},
    {1280, {{1024, 4}, {800, 3}, {768, 2}}, 3, 1},
};

} // namespace

ScreenClass classifyScreen(std::int16_t w, std::int16_t h, ScreenClass current) {
    for (const WidthRow& row : kRows) {
        if (w < row.minWidth)
            continue;
        for (int i = 0; i < row.testCount; ++i)
            if (h >= row.tests[i].minHeight)
                return row.tests[i].cls;
        // No narrower row is tried: 1600 by 700 keeps the current class, 1280 by 700 gives 1.
        return row.otherwise == 0 ? current : row.otherwise;
    }
    return 1;
}

std::optional<char> classLetter(ScreenClass c) {
    if (c < 1 || c > 11)
        return std::nullopt;
    return static_cast<char>('a' + c - 1);
}

std::string contentsPageForClass(ScreenClass c) {
    return std::string("zr") + classLetter(c).value_or('a') + ".zr";
}

std::optional<std::int16_t> toInt16(long long value) {
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

} // namespace halcyra

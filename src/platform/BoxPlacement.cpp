/*
 * Turns a box's axis settings into a screen corner: text becomes a centred or offset axis, then
 * each axis is worked out by itself.
 */
#include "BoxPlacement.h"

#include "AsciiText.h"

#include <algorithm>

#include <charconv>

namespace halcyra {

BoxAxis BoxAxis::fromText(const std::string& text) {
    const std::string lower = lowerAsciiCopy(text);
    if (lower == "center")
        return {true, 0};
    int value = 0;
    // from_chars leaves value at 0 when no number leads the text; "12px" gives 12, "px" gives 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return {false, value};
}

BoxPosition placeBox(const ScreenRect& r, int boxWidth, int boxHeight, BoxAxis x, BoxAxis y) {
    BoxPosition p;
    // Integer division in C++ truncates toward zero, as the placement requires.
    p.left = x.center ? r.left + (r.width() - boxWidth) / 2 : r.left + x.offset;
    p.top = y.center ? r.top + (r.height() - boxHeight) / 2 : r.top + y.offset;
    return p;
}

} // namespace halcyra

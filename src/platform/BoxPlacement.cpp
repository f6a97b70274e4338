#include "BoxPlacement.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace halcyra {

BoxAxis BoxAxis::fromText(const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "center")
        return {true, 0};
    int value = 0;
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

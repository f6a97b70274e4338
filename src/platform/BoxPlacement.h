#pragma once

#include <optional>
#include <string>

namespace halcyra {

struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

// One axis of a placed box: an offset in pixels from the reference's edge, or centred.
struct BoxAxis {
    bool center = false;
    int offset = 0;
    // A number is an offset; the text "Center" in any letter case centres; any other text is read
    // as a number, and a text that is none leaves the axis at offset 0.
    static BoxAxis fromText(const std::string& text);
    static BoxAxis at(int offset) { return {false, offset}; }
};

struct BoxPosition {
    int left = 0, top = 0;
    bool operator==(const BoxPosition&) const = default;
};

// Where the box's top-left corner goes: the reference's edge plus the offset, or centred on the
// reference with the half of the difference truncated toward zero.
BoxPosition placeBox(const ScreenRect& reference, int boxWidth, int boxHeight, BoxAxis x,
                     BoxAxis y);

} // namespace halcyra

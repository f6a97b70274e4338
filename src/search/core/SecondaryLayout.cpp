/*
 * Sizes the list area as fractions of the window, rounding to whole pixels and clamping negatives
 * to 0.
 */
#include "SecondaryLayout.h"

#include <algorithm>
#include <cmath>

namespace halcyra {
namespace {

int pixels(double v) { return std::max(0, static_cast<int>(std::nearbyint(v))); }

} // namespace

ListAreaLayout listAreaLayout(WindowKind kind, int scaleWidth, int scaleHeight, int buttonWidth) {
    ListAreaLayout l;
    l.listWidth = pixels(scaleWidth * 0.95);
    l.listHeight = pixels(scaleHeight * 0.8);
    if (kind == WindowKind::Search) {
        // At width 1000 with an 80-pixel button, the box is 850 wide and the button starts at 880.
        l.inputWidth = pixels(scaleWidth * 0.95 - buttonWidth - 20);
        l.buttonLeft = pixels(scaleWidth * 0.88);
    } else if (kind == WindowKind::Index) {
        l.inputWidth = pixels(scaleWidth * 0.8);
    }
    return l;
}

} // namespace halcyra

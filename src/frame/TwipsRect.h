#pragma once

#include "Twips.h"

#include <QRect>

namespace halcyra {

// Where the course's windows open, before they are maximised, in twips from the screen's corner.
constexpr int kWindowLeftTwips = 1560;
constexpr int kWindowTopTwips = 1950;

// A window's or a control's place as the layout tables give it, in twips, in pixels.
inline QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}
inline QRect twipsRect(const QRect& twips) {
    return twipsRect(twips.x(), twips.y(), twips.width(), twips.height());
}

} // namespace halcyra

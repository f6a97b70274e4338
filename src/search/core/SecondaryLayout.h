#pragma once

namespace halcyra {

enum class WindowKind { Search, Index, History };

// The list area after a resize of a secondary window (pixels). A size the arithmetic makes
// negative, in a very small or minimised window, becomes 0.
struct ListAreaLayout {
    int listWidth = 0, listHeight = 0;
    int inputWidth = -1;  // -1: the window has no text box to size
    int buttonLeft = -1;  // -1: the window has no Search button
};

ListAreaLayout listAreaLayout(WindowKind kind, int scaleWidth, int scaleHeight, int buttonWidth);

} // namespace halcyra

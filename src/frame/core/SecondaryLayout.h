#pragma once

namespace halcyra {

// The three windows that show a list in place of the viewer's course page.
enum class WindowKind { Search, Index, History };

// The placeholder page the viewer opens for a window: "search.zr", "index.zr", "hist.zr".
const char* placeholderPage(WindowKind kind);

// The list area after a resize of a secondary window (pixels). A size the arithmetic makes
// negative, in a very small or minimised window, becomes 0.
struct ListAreaLayout {
    int listWidth = 0, listHeight = 0;
    int searchBoxWidth = 0; // the search window's text box, beside its Search button
    int searchButtonLeft = 0;
    int indexBoxWidth = 0; // the index window's text box
};

ListAreaLayout listAreaLayout(int clientWidth, int clientHeight, int searchButtonWidth);

} // namespace halcyra

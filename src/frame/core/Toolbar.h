#pragma once

#include <array>
#include <cstddef>

namespace halcyra {

// One button of the ten-button toolbar the viewer and the secondary windows share.
struct ToolbarButton {
    const char* name;    // object name, e.g. "cmdCont"
    const char* caption; // with '&' before the access key
};

// The buttons by their place in the row.
enum class ToolbarPosition : std::size_t {
    Contents,
    Print,
    OtherWindow, // Search on the viewer, the history and the index window; Index on the search
                 // window
    Back,
    Previous,
    Next,
    History,
    Calc,
    Help,
    Section,
};
constexpr std::size_t kToolbarButtons = 10;

using ToolbarButtons = std::array<ToolbarButton, kToolbarButtons>;

// The viewer's toolbar, in position order.
const ToolbarButtons& viewerToolbar();
// The same row with the button given at the place of the other-window button.
ToolbarButtons toolbarWith(ToolbarButton otherWindow);

// Geometry of the toolbar in twips: every button is this wide and high, at this top, and its
// left edge is 45 + 990 x position.
constexpr int kButtonWidthTwips = 975;
constexpr int kButtonHeightTwips = 280;
constexpr int kButtonTopTwips = 30;
constexpr int buttonLeftTwips(std::size_t position) {
    return 45 + 990 * static_cast<int>(position);
}

} // namespace halcyra

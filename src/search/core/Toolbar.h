#pragma once

#include <array>
#include <string>

namespace halcyra {

// One button of the ten-button toolbar the viewer and the secondary windows share.
struct ToolbarButton {
    const char* name;    // object name, e.g. "cmdCont"
    const char* caption; // with '&' before the access key
};

using ToolbarButtons = std::array<ToolbarButton, 10>;

// The viewer's toolbar, in position order.
const ToolbarButtons& viewerToolbar();

// Geometry of the toolbar in twips: every button is this wide and high, at this top, and its
// left edge is 45 + 990 x position.
constexpr int kButtonWidthTwips = 975;
constexpr int kButtonHeightTwips = 280;
constexpr int kButtonTopTwips = 30;
constexpr int buttonLeftTwips(int position) { return 45 + 990 * position; }

} // namespace halcyra

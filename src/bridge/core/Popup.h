#pragma once

#include "BoxPlacement.h"

#include <optional>
#include <string>

namespace halcyra {

// A picture popup request: "/POPJPG=" + page + separator + "/W" + one character + width +
// separator + "/H" + one character + height. The parts are found by the first "/W" and "/H".
struct PopupRequest {
    std::string picturePage; // relative to the course address
    int width = 0;           // pixels; 0 when it cannot be read
    int height = 0;
};

// Nothing when the command line holds no "/W" or no "/H": nothing is shown then.
std::optional<PopupRequest> parsePopupRequest(const std::string& commandLine);

struct PopupPlace {
    int left = 0, top = 0, width = 0, height = 0; // twips
    bool operator==(const PopupPlace&) const = default;
};

// The popup in twips: the picture plus 700 x 300, its corner at the pointer, moved back 200 twips
// from an edge it would pass.
PopupPlace placePopup(const PopupRequest& request, int pointerX, int pointerY, int screenWidthTwips,
                      int screenHeightTwips, int twipsPerPixel = 15);

struct PopupRect {
    int left = 0, top = 0, width = 0, height = 0; // pixels
    bool operator==(const PopupRect&) const = default;
};

// The popup on the monitor under the pointer (pointer and monitor in the same pixels): the twips
// arithmetic above taken from that monitor's corner, so that the popup opens at the pointer and
// is moved back from that monitor's edges, wherever the monitor stands.
PopupRect popupOnMonitor(const PopupRequest& request, int pointerX, int pointerY,
                         const ScreenRect& monitor);

} // namespace halcyra

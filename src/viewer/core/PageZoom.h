#pragma once

#include <optional>
#include <string>

namespace halcyra {

// The zoom of the course page, in per cent: in steps from 25 to 300, 100 by default. It scales the
// page only; the screen-size class stays decided by the screen.
inline constexpr int kZoomDefault = 100;
inline constexpr int kZoomMin = 25;
inline constexpr int kZoomMax = 300;

// The next step up or down from any level (a level between steps goes to the nearer step beyond
// it).
int zoomedIn(int percent);
int zoomedOut(int percent);
// A kept level read back: a whole number within the range, else nothing.
std::optional<int> parseZoom(const std::string& text);

// Where each course's zoom is kept in the user's settings file.
inline constexpr const char* kZoomSection = "Zoom";

} // namespace halcyra

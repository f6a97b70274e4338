#pragma once

#include "Environment.h"

#include <optional>
#include <string>

namespace halcyra {

// The web engine builds no accessibility tree for its pages on Linux by itself, whatever the
// toolkit knows of a screen reader: the course's pages would be silent. It is told to build one,
// by its flag, whenever assistive technology runs, and only then: the tree costs memory and time
// on every page, which a session without a screen reader does not pay.
inline constexpr const char* kWebEngineFlagsVariable = "QTWEBENGINE_CHROMIUM_FLAGS";
inline constexpr const char* kRendererAccessibilityOn = "--force-renderer-accessibility";

// What the accessibility bus says (the launcher's org.a11y.Status): a screen reader is running, or
// the desktop's setting asks every program to be accessible.
struct AccessibilityStatus {
    bool screenReaderEnabled = false;
    bool isEnabled = false;
};

// Whether assistive technology runs: the bus says so, or the toolkit's own switch
// (QT_LINUX_ACCESSIBILITY_ALWAYS_ON) turns its accessibility on whatever the bus says. Nothing
// from the bus is a session without one.
bool assistiveTechnologyRuns(const Environment& environment,
                             const std::optional<AccessibilityStatus>& bus);

// The web engine's flags to set before it starts, or nothing to change: the flag added to those
// the user set when assistive technology runs, unless the user's flags already decide about the
// renderer's accessibility.
std::optional<std::string> webEngineFlagsFor(const Environment& environment,
                                             const std::optional<AccessibilityStatus>& bus);

} // namespace halcyra

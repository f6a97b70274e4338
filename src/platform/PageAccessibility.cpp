#include "PageAccessibility.h"

namespace halcyra {

bool assistiveTechnologyRuns(const Environment& environment,
                             const std::optional<AccessibilityStatus>& bus) {
    if (!environment.get("QT_LINUX_ACCESSIBILITY_ALWAYS_ON").empty())
        return true;
    return bus && (bus->screenReaderEnabled || bus->isEnabled);
}

std::optional<std::string> webEngineFlagsFor(const Environment& environment,
                                             const std::optional<AccessibilityStatus>& bus) {
    if (!assistiveTechnologyRuns(environment, bus))
        return std::nullopt;
    const std::string flags = environment.get(kWebEngineFlagsVariable);
    // Either switch of the renderer's accessibility (on, or "--disable-renderer-accessibility")
    // is the user's own choice.
    if (flags.find("renderer-accessibility") != std::string::npos)
        return std::nullopt;
    return flags.empty() ? std::string(kRendererAccessibilityOn)
                         : flags + " " + kRendererAccessibilityOn;
}

} // namespace halcyra

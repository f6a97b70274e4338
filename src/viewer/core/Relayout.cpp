/*
 * Makes the decisions of a resize from plain values, without touching a window: which dimensions
 * count, which address suits the class and whether to load at all. Each function depends on its
 * arguments alone and keeps no state.
 */
#include "Relayout.h"

#include "PageKinds.h"

namespace halcyra {

ResizeDims resizeDims(const ResizeMeasure& m, std::int16_t previousWidth,
                      std::int16_t previousHeight) {
    ResizeDims d{previousWidth, previousHeight, false};
    if (auto h = toInt16(m.clientHeight))
        d.screenHeight = *h;
    if (auto w = toInt16(m.clientWidth))
        d.screenWidth = *w;
    if (auto h = toInt16(static_cast<long long>(d.screenHeight) + m.captionHeight))
        d.screenHeight = *h;
    bool maximised = m.maximised;
    // Client 1920 by 1050 with a caption of 30 on a 1920 by 1080 screen matches here, so
    // setMaximised is set.
    if (d.screenWidth == m.screenWidth && d.screenHeight == m.screenHeight) {
        d.setMaximised = true;
        maximised = true;
    }
    if (maximised) {
        if (auto w = toInt16(m.screenWidth))
            d.screenWidth = *w;
        if (auto h = toInt16(m.screenHeight))
            d.screenHeight = *h;
    }
    return d;
}

std::string relayoutAddress(const std::string& address, ScreenClass cls,
                            const std::string& courseAddress) {
    const auto page = pageNameIn(address, courseAddress);
    if (!page)
        return address;
    // A module or objectives page ("mod" or "obj" and two characters) becomes that page in the
    // class variant.
    const auto letter = classLetter(cls);
    // The prefix match guarantees three characters, so substr(3, 2) cannot throw. With class
    // letter b, "mod07a.zr" becomes "mod07b.zr"; without a letter the name falls through to the
    // contents check.
    for (const char* kind : {"mod", "obj"})
        if (page->starts_with(kind) && letter)
            return courseAddress + kind + page->substr(3, 2) + *letter + ".zr";
    if (classifyPage(*page) == PageKind::ContentsPage)
        return courseAddress + contentsPageForClass(cls);
    return address;
}

bool relayoutReloads(const RelayoutFacts& facts) {
    if (!facts.pageOnShow || !facts.coursePageShown)
        return false;
    return !facts.firstLayout || !(facts.movedOnSinceShown || facts.pageFitsClass);
}

} // namespace halcyra

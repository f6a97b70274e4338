#include "Relayout.h"

#include <array>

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

namespace {

// "mod" or "obj" followed by two characters becomes that page in the class variant.
void classVariant(std::string& address, const std::string& kind, ScreenClass cls,
                  const std::string& courseAddress) {
    const auto at = address.find(kind);
    if (at == std::string::npos)
        return;
    const auto letter = classLetter(cls);
    if (!letter)
        return;
    address = courseAddress + kind + address.substr(at + 3, 2) + *letter + ".zr";
}

} // namespace

std::string relayoutAddress(const std::string& address, ScreenClass cls,
                            const std::string& courseAddress) {
    std::string a = address;
    classVariant(a, "mod", cls, courseAddress);
    classVariant(a, "obj", cls, courseAddress);
    static const std::array<const char*, 11> contents = {"zra.zr", "zrb.zr", "zrc.zr", "zrd.zr",
                                                         "zre.zr", "zrf.zr", "zrg.zr", "zrh.zr",
                                                         "zri.zr", "zrj.zr", "zrk.zr"};
    for (const char* page : contents) {
        if (a.find(page) != std::string::npos) {
            a = courseAddress + contentsPageForClass(cls);
            break;
        }
    }
    return a;
}

} // namespace halcyra

#include "Popup.h"

#include "ClassicNumber.h"
#include "Twips.h"

namespace halcyra {
namespace {

// A size in the request, as a 16-bit integer; 0 when it is no number or out of that range (a
// larger size would overflow the twips arithmetic, and no screen holds it).
int readSize(std::string_view text) {
    return classicInt16(text).value_or(0);
}

} // namespace

std::optional<PopupRequest> parsePopupRequest(const std::string& line) {
    const auto w = line.find("/W");
    const auto h = line.find("/H");
    if (w == std::string::npos || h == std::string::npos)
        return std::nullopt;
    PopupRequest r;
    // 1-based positions as the request format counts them
    const long pW = static_cast<long>(w) + 1, pH = static_cast<long>(h) + 1;
    if (pW - 10 >= 0 && line.size() >= 8)
        r.picturePage = line.substr(8, static_cast<std::size_t>(pW - 10));
    const long widthLength = pH - pW - 4;
    if (widthLength >= 0 && static_cast<std::size_t>(pW + 2) <= line.size())
        r.width = readSize(std::string_view(line).substr(static_cast<std::size_t>(pW + 2),
                                                         static_cast<std::size_t>(widthLength)));
    if (static_cast<std::size_t>(pH + 2) <= line.size())
        r.height = readSize(std::string_view(line).substr(static_cast<std::size_t>(pH + 2)));
    return r;
}

PopupPlace placePopup(const PopupRequest& r, int pointerX, int pointerY, int screenWidthTwips,
                      int screenHeightTwips, int twipsPerPixel) {
    PopupPlace p;
    p.width = r.width * twipsPerPixel + 700;
    p.height = r.height * twipsPerPixel + 300;
    p.top = pointerY * twipsPerPixel;
    p.left = pointerX * twipsPerPixel;
    if (p.top + p.height > screenHeightTwips)
        p.top = screenHeightTwips - p.height - 200;
    if (p.left + p.width > screenWidthTwips)
        p.left = screenWidthTwips - p.width - 200;
    return p;
}

PopupRect popupOnMonitor(const PopupRequest& request, int pointerX, int pointerY,
                         const ScreenRect& monitor) {
    const PopupPlace place =
        placePopup(request, pointerX - monitor.left, pointerY - monitor.top,
                   pixelsToTwips(monitor.width()), pixelsToTwips(monitor.height()), kTwipsPerPixel);
    return {monitor.left + twipsToPixels(place.left), monitor.top + twipsToPixels(place.top),
            twipsToPixels(place.width), twipsToPixels(place.height)};
}

} // namespace halcyra

#include "Popup.h"

#include <charconv>
#include <cstdint>

namespace halcyra {
namespace {

// A whole number with blanks around it, as a 16-bit integer; 0 when the text is none or out of
// that range (a larger size would overflow the twips arithmetic, and no screen holds it).
int readInteger(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool read = error == std::errc() && end == text.data() + text.size();
    return read && value >= INT16_MIN && value <= INT16_MAX ? value : 0;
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
        r.PopFile = line.substr(8, static_cast<std::size_t>(pW - 10));
    const long widthLength = pH - pW - 4;
    if (widthLength >= 0 && static_cast<std::size_t>(pW + 2) <= line.size())
        r.width = readInteger(std::string_view(line).substr(static_cast<std::size_t>(pW + 2),
                                                             static_cast<std::size_t>(widthLength)));
    if (static_cast<std::size_t>(pH + 2) <= line.size())
        r.height = readInteger(std::string_view(line).substr(static_cast<std::size_t>(pH + 2)));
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

} // namespace halcyra

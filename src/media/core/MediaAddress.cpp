/*
 * Builds the addresses of course videos and narrations by joining strings, and works out the
 * player's rectangle from the screen size. A page name cut at its first ".zr" gives the file name,
 * and two of its characters the directory.
 */
#include "MediaAddress.h"

#include <cmath>

namespace halcyra {

std::optional<std::string> pageBase(const std::string& page) {
    const auto at = page.find(".zr");
    if (at == std::string::npos)
        return std::nullopt;
    return page.substr(0, at);
}

std::string twoCharactersAt(const std::string& text, std::size_t from) {
    // A `from` of 0 wraps to the largest size_t and so gives the empty text, as does a start past
    // the end, where substr could throw.
    return from - 1 < text.size() ? text.substr(from - 1, 2) : std::string();
}

std::string titleVideoAddress(const std::string& courseAddress) {
    return courseAddress + "/zr/title.avi";
}

std::optional<std::string> figureVideoAddress(const std::string& courseAddress,
                                              const std::string& page) {
    const auto base = pageBase(page);
    if (!base)
        return std::nullopt;
    // "fig0312.zr" gives "c03/fig0312.avi" after the course address.
    return courseAddress + "c" + twoCharactersAt(page, 4) + "/" + *base + ".avi";
}

std::string narrationAddress(const std::string& courseAddress, const std::string& digits,
                             const std::string& name) {
    return courseAddress + "c" + digits + "/" + name + ".wav";
}

std::string narrationPageAddress(const std::string& courseAddress, const std::string& page) {
    const auto base = pageBase(page);
    if (!base)
        return {};
    // "v0205.zr" gives "c02/v0205.wav".
    return narrationAddress(courseAddress, twoCharactersAt(page, 2), *base);
}

PlayerGeometry playerGeometry(int screenWidth, int screenHeight) {
    const auto round = [](float v) { return static_cast<int>(std::nearbyint(v)); };
    PlayerGeometry g;
    // On a 1024 x 768 screen: width 614.4 to 614, height 537.6 to 538, left 512 - 307 = 205.
    g.width = round(static_cast<float>(screenWidth) * 0.6f);
    g.height = round(static_cast<float>(screenHeight) * 0.7f);
    g.left = round(static_cast<float>(screenWidth) / 2.0f - static_cast<float>(g.width) * 0.5f);
    g.top = 50;
    return g;
}

} // namespace halcyra

#pragma once

#include <optional>
#include <string>

namespace halcyra {

// base(P): the page name up to, not including, its first ".zr"; nothing when it holds none.
std::optional<std::string> pageBase(const std::string& page);

// The title video: the literal appended unchanged, so the address keeps a double slash.
std::string titleVideoAddress(const std::string& courseAddress);
// A figure page "fig" + MM + ...: courseAddress + "c" + MM + "/" + base + ".avi"; nothing without
// ".zr".
std::optional<std::string> figureVideoAddress(const std::string& courseAddress,
                                              const std::string& page);
// A narration by module digits and name: courseAddress + "c" + digits + "/" + name + ".wav".
std::string narrationAddress(const std::string& courseAddress, const std::string& digits,
                             const std::string& name);
// The narration of a page "v" + MM + ...; the empty address (nothing plays) without ".zr".
std::string narrationPageAddress(const std::string& courseAddress, const std::string& page);
// Characters `from` (1-based) and the next of a text, as far as the text reaches.
std::string twoCharactersAt(const std::string& text, std::size_t from);

struct PlayerGeometry {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const PlayerGeometry&) const = default;
};

// The video player: 60 % of the screen's width, 70 % of its height, centred, 50 pixels from the
// top (single-precision products, rounded to the nearest integer, halves to even).
PlayerGeometry playerGeometry(int screenWidth, int screenHeight);

} // namespace halcyra

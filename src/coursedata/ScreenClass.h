#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace halcyra {

// The screen-size class: 1 to 11, 0 before any class was assigned.
using ScreenClass = std::int16_t;

// The class for a screen of w by h pixels. Where the table assigns none, the class stays as it
// was (`current`).
ScreenClass classifyScreen(std::int16_t w, std::int16_t h, ScreenClass current);

// 'a' for class 1 up to 'k' for class 11; nothing for any other value.
std::optional<char> classLetter(ScreenClass c);

// The contents page of a class as the start-up and re-layout name it: "zrb.zr" to "zrk.zr" for
// classes 2 to 11, "zra.zr" for every other value.
std::string contentsPageForClass(ScreenClass c);

// A value narrowed to 16 bits the way the window's integer variables take it: a value out of
// range is not taken at all.
std::optional<std::int16_t> toInt16(long long value);

} // namespace halcyra

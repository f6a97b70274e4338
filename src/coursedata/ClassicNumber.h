#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace halcyra {

// A number written in a course file or a command line, read the way the classic numeric
// conversion reads it: spaces around it, a sign, a decimal point. Nothing when the
// text is no number.
std::optional<double> classicNumber(std::string_view text);

// The same, as a 16-bit integer: rounded to the nearest whole number, halves to even; nothing when
// the text is no number or the value lies outside -32,768 to 32,767.
std::optional<std::int16_t> classicInt16(std::string_view text);

} // namespace halcyra

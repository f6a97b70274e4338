/*
 * Reads decimal numbers by hand, so the result does not depend on the locale; exponents, grouping
 * commas and inner spaces make the text no number.
 */
#include "ClassicNumber.h"

#include "TextCase.h"

#include <cmath>

namespace halcyra {

std::optional<double> classicNumber(std::string_view text) {
    text = trimSpaces(text);
    if (text.empty())
        return std::nullopt;
    std::size_t i = 0;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        i = 1;
    }
    double value = 0, scale = 1;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            // Each decimal digit weighs a tenth of the one before: "1.25" adds 2 x 0.1 and then 5
            // x 0.01 to 1.
            if (point)
                value += (c - '0') * (scale /= 10);
            else if (value < 1e15) // beyond any value a caller takes: stays out of range
                value = value * 10 + (c - '0');
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    // A lone sign or point gets here without a digit.
    if (!digits)
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<std::int16_t> classicInt16(std::string_view text) {
    const auto value = classicNumber(text);
    if (!value)
        return std::nullopt;
    // Rounding comes before the range check: 32767.4 becomes 32767 and is taken, 32767.5 becomes
    // 32768 and is refused.
    const double rounded = std::nearbyint(*value);
    if (rounded < -32768 || rounded > 32767)
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

} // namespace halcyra

/*
 * Moves a zoom level along a fixed ascending table and reads a stored level back from text.
 */
#include "PageZoom.h"

#include <array>
#include <charconv>

namespace halcyra {
namespace {

constexpr std::array<int, 15> kSteps{25,  33,  50,  67,  75,  80,  90, 100,
                                     110, 125, 150, 175, 200, 250, 300};

} // namespace

int zoomedIn(int percent) {
    // The strict comparison leaves a step already reached: 100 and 105 both give 110.
    for (int step : kSteps)
        if (step > percent)
            return step;
    return kZoomMax;
}

int zoomedOut(int percent) {
    for (auto it = kSteps.rbegin(); it != kSteps.rend(); ++it)
        if (*it < percent)
            return *it;
    return kZoomMin;
}

std::optional<int> parseZoom(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // Parsing stops at the first non-digit, so "90%" leaves at short of end and is refused.
    if (error != std::errc() || at != end || value < kZoomMin || value > kZoomMax)
        return std::nullopt;
    return value;
}

} // namespace halcyra

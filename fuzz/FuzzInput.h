#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace halcyra::fuzz {

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Splits the input in two at its first NUL byte: two independent texts from one input.
inline std::pair<std::string, std::string> splitAtNul(std::string_view text) {
    const auto nul = text.find('\0');
    if (nul == std::string_view::npos)
        return {std::string(text), {}};
    return {std::string(text.substr(0, nul)), std::string(text.substr(nul + 1))};
}

} // namespace halcyra::fuzz

/*
 * Turns UTF-8 text into the fixed 255-byte arrays of the text channels, narrow or wide, and turns
 * a wide one back into UTF-8.
 */
#include "ChannelLayout.h"

#include "TextCodec.h"

#include <algorithm>

namespace halcyra {

TextChannelBytes encodeNarrowText(const std::string& utf8) {
    const std::string bytes = utf8ToCp1252(utf8, '\0');
    TextChannelBytes out{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), out.size()), out.begin());
    return out;
}

TextChannelBytes encodePaddedWideText(const std::string& utf8) {
    std::u16string units = utf8ToUtf16(utf8);
    units.resize(kTextChannelSize, u' ');
    TextChannelBytes out{};
    // The size is odd, so the last byte (b = 254) is the low half of unit 127, whose high half is
    // cut off.
    for (std::size_t b = 0; b < out.size(); ++b) {
        char16_t unit = units[b / 2];
        out[b] = static_cast<std::uint8_t>(b % 2 == 0 ? unit & 0xFF : unit >> 8);
    }
    return out;
}

std::string decodePaddedWideText(const TextChannelBytes& bytes) {
    std::u16string units;
    // Stops after 127 whole units, as byte 254 has no partner.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    const auto first = units.find_first_not_of(u' ');
    if (first == std::u16string::npos)
        return {};
    const auto last = units.find_last_not_of(u' ');
    return utf16ToUtf8(std::u16string_view(units).substr(first, last - first + 1));
}

} // namespace halcyra

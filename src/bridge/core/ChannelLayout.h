#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace halcyra {

constexpr std::size_t kTextChannelSize = 255;
using TextChannelBytes = std::array<std::uint8_t, kTextChannelSize>;

// Narrow text: one Windows-1252 byte per character, 0 for a character the code page lacks, zero
// bytes after the text; a text of 255 characters or more fills every byte with no terminator.
TextChannelBytes encodeNarrowText(const std::string& utf8);

// Padded wide text: UTF-16LE cut to 255 code units and padded with spaces to 255 units; the
// channel holds the first 255 of those 510 bytes.
TextChannelBytes encodePaddedWideText(const std::string& utf8);

// Characters 1 to 127 of a padded wide text, leading and trailing spaces removed.
std::string decodePaddedWideText(const TextChannelBytes& bytes);

} // namespace halcyra

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace halcyra {

// Texts inside the program are UTF-8. The data files and the narrow channels are 8-bit text in
// the Windows-1252 code page; the wide channels are UTF-16LE.

// The Windows-1252 byte for a Unicode code point, or nothing when the code page lacks it.
std::optional<std::uint8_t> cp1252ByteFor(char32_t codePoint);
// The Unicode code point of a Windows-1252 byte; the five unassigned bytes map to C1 controls,
// as the system's conversion does.
char32_t cp1252CodePoint(std::uint8_t byte);

std::string cp1252ToUtf8(std::string_view bytes);

// Decodes UTF-8 into code points; malformed sequences become U+FFFD.
std::u32string utf8ToCodePoints(std::string_view utf8);
std::u16string utf8ToUtf16(std::string_view utf8);
// Lone surrogates become U+FFFD.
std::string utf16ToUtf8(std::u16string_view utf16);
void appendUtf8(std::string& out, char32_t codePoint);

} // namespace halcyra

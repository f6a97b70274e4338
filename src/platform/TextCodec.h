#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace halcyra {

// Texts inside the program are UTF-8. The data files and the narrow channels are 8-bit text in
// the Windows-1252 code page; the wide channels and the system's wide texts on Windows are UTF-16.
// Every conversion between them is here, with the one UTF-8 decoder below.

constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point of the UTF-8 sequence at `at` and the number of bytes it takes. Bytes that begin
// no well-formed sequence give one U+FFFD for each maximal ill-formed subpart, as browsers and the
// Unicode standard's recommended practice decode them: the longest run of bytes that begins a
// well-formed sequence, else the one byte. So there are no overlong forms ("C0 80" is two
// U+FFFD), no surrogates, nothing past U+10FFFF and no leads F5 to FF, and a sequence cut short
// ("E2 82" followed by a letter) is one U+FFFD. `at` must lie inside the text.
inline char32_t decodeUtf8At(std::string_view s, std::size_t at, std::size_t* length) {
    const auto b0 = static_cast<unsigned char>(s[at]);
    *length = 1;
    if (b0 < 0x80)
        return b0;
    int more;
    char32_t cp;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range, narrower after some leads
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        more = 1, cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        more = 2, cp = b0 & 0x0F;
        low = b0 == 0xE0 ? 0xA0 : 0x80;  // no overlong three-byte form
        high = b0 == 0xED ? 0x9F : 0xBF; // no surrogate
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        more = 3, cp = b0 & 0x07;
        low = b0 == 0xF0 ? 0x90 : 0x80;  // no overlong four-byte form
        high = b0 == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
    } else {
        return kReplacementCharacter;
    }
    for (int k = 1; k <= more; ++k) {
        const std::size_t i = at + static_cast<std::size_t>(k);
        if (i >= s.size())
            return kReplacementCharacter;
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < low || b > high)
            return kReplacementCharacter;
        low = 0x80, high = 0xBF;
        cp = (cp << 6) | (b & 0x3F);
        *length = static_cast<std::size_t>(k) + 1;
    }
    return cp;
}

// Whether the bytes are well-formed UTF-8 throughout.
bool isValidUtf8(std::string_view bytes);

// Decodes UTF-8 into code points (see decodeUtf8At for what a malformed sequence gives).
std::u32string utf8ToCodePoints(std::string_view utf8);
void appendUtf8(std::string& out, char32_t codePoint);

std::u16string utf8ToUtf16(std::string_view utf8);
// Lone surrogates become U+FFFD.
std::string utf16ToUtf8(std::u16string_view utf16);

// The Windows-1252 byte for a Unicode code point, or nothing when the code page lacks it.
std::optional<std::uint8_t> cp1252ByteFor(char32_t codePoint);
// The Unicode code point of a Windows-1252 byte; the five unassigned bytes map to C1 controls,
// as the system's conversion does.
char32_t cp1252CodePoint(std::uint8_t byte);

std::string cp1252ToUtf8(std::string_view bytes);
// UTF-8 as Windows-1252, each character the code page lacks written as `unmappable`.
std::string utf8ToCp1252(std::string_view utf8, char unmappable);

} // namespace halcyra

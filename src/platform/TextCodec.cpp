/*
 * Converts text between UTF-8, UTF-16, code points and Windows-1252. The functions that read UTF-8
 * walk the input with decodeUtf8At(), moving on by the length it reports, and those that produce
 * UTF-8 go through appendUtf8(), which replaces values that cannot be encoded. Both Windows-1252
 * directions share one table, so a byte turned into a code point comes back as the same byte.
 */
#include "TextCodec.h"

#include <array>

namespace halcyra {
namespace {

// Bytes 0x80 to 0x9F of Windows-1252; 0 marks the five unassigned positions.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

bool isValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        // A decoded replacement character may stand for malformed input or be really present in
        // the text; only the latter has the bytes EF BF BD, so the comparison tells them apart.
        if (decodeUtf8At(bytes, i, &length) == kReplacementCharacter &&
            bytes.compare(i, length, "\xEF\xBF\xBD") != 0)
            return false;
        i += length;
    }
    return true;
}

std::u32string utf8ToCodePoints(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0, length; i < s.size(); i += length)
        out += decodeUtf8At(s, i, &length);
    return out;
}

void appendUtf8(std::string& out, char32_t cp) {
    // Surrogates and values above 0x10FFFF have no valid UTF-8 form, so they are replaced before
    // the length is chosen.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = kReplacementCharacter;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // Each following byte carries six bits: 0x20AC gives 0xE0 | 0x2, 0x80 | 0x02 and 0x80 |
        // 0x2C, that is E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0, length; i < utf8.size(); i += length) {
        char32_t cp = decodeUtf8At(utf8, i, &length);
        if (cp >= 0x10000) {
            // Taking off 0x10000 leaves 20 bits, ten for each surrogate: 0x1F600 becomes 0xF600,
            // then D83D and DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t u = s[i];
        // The index is checked before the next unit is read, so a high surrogate at the end is not
        // paired. Unpaired surrogates pass on to appendUtf8() and become replacement characters.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF) {
            u = 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            // Skips the low surrogate, which has been used up with the high one.
            ++i;
        }
        appendUtf8(out, u);
    }
    return out;
}

std::optional<std::uint8_t> cp1252ByteFor(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<std::uint8_t>(cp);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        // The position gives the byte: 0x20AC stands at index 0 and yields 0x80. Zero entries are
        // skipped, since they mark gaps and not characters.
        if (kHighControls[i] != 0 && kHighControls[i] == cp)
            return static_cast<std::uint8_t>(0x80 + i);
    }
    // The unassigned bytes round-trip through their C1 control code points.
    if (cp >= 0x80 && cp <= 0x9F && kHighControls[cp - 0x80] == 0)
        return static_cast<std::uint8_t>(cp);
    // Code points such as 0x80 also end here: that byte already means 0x20AC, so accepting it
    // would change the character on the way back.
    return std::nullopt;
}

char32_t cp1252CodePoint(std::uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        char16_t mapped = kHighControls[byte - 0x80];
        // A zero entry falls back to the byte's own value, which cp1252ByteFor() accepts in
        // return.
        return mapped ? mapped : byte;
    }
    return byte;
}

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes)
        appendUtf8(out, cp1252CodePoint(static_cast<std::uint8_t>(c)));
    return out;
}

std::string utf8ToCp1252(std::string_view utf8, char unmappable) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0, length; i < utf8.size(); i += length) {
        const auto byte = cp1252ByteFor(decodeUtf8At(utf8, i, &length));
        // One byte is written per decoded code point, so a multi-byte character without a match
        // leaves a single unmappable character.
        out += byte ? static_cast<char>(*byte) : unmappable;
    }
    return out;
}

} // namespace halcyra

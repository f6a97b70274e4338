/*
 * Maps single code points between cases and builds the upper-casing of UTF-8 text on that. Most
 * pairs are found by adding or subtracting 0x20; the rest come from a small table that the letter
 * test and both mappings share.
 */
#include "TextCase.h"

#include "AsciiText.h"
#include "TextCodec.h"

namespace halcyra {
namespace {

// The pairs of the code page beyond ASCII and beyond À-Þ / à-þ, which lie 0x20 apart.
struct CasePair {
    char32_t upper, lower;
};
// ÿ (0xFF) sits here because its capital is 0x178, not 0x20 below it, so the lower-case range
// stops at 0xFE.
constexpr CasePair kOtherPairs[] = {{0x152, 0x153}, {0x160, 0x161}, {0x17D, 0x17E}, {0x178, 0xFF}};

bool isLatin1Upper(char32_t cp) {
    // 0xD7 and 0xF7 are × and ÷: they lie 0x20 apart like a letter pair but have no case.
    return (cp >= 'A' && cp <= 'Z') || (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7);
}
bool isLatin1Lower(char32_t cp) {
    return (cp >= 'a' && cp <= 'z') || (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7);
}

} // namespace

bool isCodePageLetter(char32_t cp) {
    if (isLatin1Upper(cp) || isLatin1Lower(cp))
        return true;
    // Letters without a partner here, which both mappings therefore return unchanged.
    if (cp == 0xAA || cp == 0xB5 || cp == 0xBA || cp == 0xDF || cp == 0x192)
        return true;
    for (const CasePair& pair : kOtherPairs)
        if (cp == pair.upper || cp == pair.lower)
            return true;
    return false;
}

char32_t lowerLetter(char32_t cp) {
    if (isLatin1Upper(cp))
        return cp + 0x20;
    for (const CasePair& pair : kOtherPairs)
        if (cp == pair.upper)
            return pair.lower;
    return cp;
}

char32_t upperLetter(char32_t cp) {
    if (isLatin1Lower(cp))
        return cp - 0x20;
    for (const CasePair& pair : kOtherPairs)
        if (cp == pair.lower)
            return pair.upper;
    return cp;
}

std::string upperCased(std::string_view utf8) {
    std::string out(utf8);
    bool ascii = true;
    for (char& c : out) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 0x20);
    }
    if (ascii)
        return out;
    // The copy may be upper-cased up to the first byte beyond ASCII; it is dropped and the
    // untouched input is decoded from its start.
    out.clear();
    for (std::size_t i = 0, length; i < utf8.size(); i += length)
        appendUtf8(out, upperLetter(decodeUtf8At(utf8, i, &length)));
    return out;
}

std::string_view trimSpaces(std::string_view text) {
    return trimmed(text, " ");
}

} // namespace halcyra

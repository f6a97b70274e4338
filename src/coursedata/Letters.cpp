/*
 * Looks up single code points by binary search in the tables of Letters.inc, which must stay
 * sorted by code point, and rewrites whole texts with them. ASCII is settled by range checks
 * before the word and case tables are searched. inLatinLetters decodes a text one code point at a
 * time and asks nearestLatin only about what Windows-1252 cannot hold.
 */
#include "Letters.h"

#include "TextCodec.h"

#include <algorithm>
#include <cstdint>

namespace halcyra {
namespace {

struct WordRun {
    char32_t first, last;
    std::uint8_t kind;
};
struct CasePair {
    char32_t from, to;
};
struct LatinLetters {
    char32_t codePoint;
    const char* letters;
};

#include "Letters.inc"

} // namespace

WordCharacter wordCharacter(char32_t cp) {
    if (cp < 0x80) {
        if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z'))
            return WordCharacter::Letter;
        return cp >= '0' && cp <= '9' ? WordCharacter::Digit : WordCharacter::None;
    }
    // Finds the first run that starts after cp; only the run before it can hold cp, unless cp lies
    // past its last.
    const WordRun* at = std::upper_bound(std::begin(kWordRuns), std::end(kWordRuns), cp,
                                         [](char32_t c, const WordRun& r) { return c < r.first; });
    if (at == std::begin(kWordRuns) || cp > (at - 1)->last)
        return WordCharacter::None;
    // The cast is unchecked: kinds in the table must follow the enumerators' order, Letter 1, Mark
    // 2, Digit 3.
    return static_cast<WordCharacter>((at - 1)->kind);
}

char32_t lowerCase(char32_t cp) {
    if (cp < 0x80)
        return cp >= 'A' && cp <= 'Z' ? cp + 0x20 : cp;
    const CasePair* at = std::lower_bound(std::begin(kLowerCase), std::end(kLowerCase), cp,
                                          [](const CasePair& p, char32_t c) { return p.from < c; });
    return at != std::end(kLowerCase) && at->from == cp ? at->to : cp;
}

const char* nearestLatin(char32_t cp) {
    if (cp < 0x100)
        return nullptr;
    const LatinLetters* at =
        std::lower_bound(std::begin(kNearestLatin), std::end(kNearestLatin), cp,
                         [](const LatinLetters& l, char32_t c) { return l.codePoint < c; });
    return at != std::end(kNearestLatin) && at->codePoint == cp ? at->letters : nullptr;
}

LatinText inLatinLetters(std::string_view utf8) {
    LatinText out;
    out.text.reserve(utf8.size());
    for (std::size_t i = 0, length; i < utf8.size(); i += length) {
        const char32_t c = decodeUtf8At(utf8, i, &length);
        if (c < 0x80 || cp1252ByteFor(c)) {
            out.text.append(utf8.substr(i, length));
        } else if (const char* latin = nearestLatin(c)) {
            out.text += latin;
            out.replaced = true;
        } else {
            // Kept, so no text is lost; "č" before a Chinese character sets both flags.
            out.text.append(utf8.substr(i, length));
            out.unwritable = true;
        }
    }
    return out;
}

} // namespace halcyra

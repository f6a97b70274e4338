#include "Normalization.h"

#include "TextCodec.h"

#include <algorithm>
#include <cstdint>

namespace halcyra {
namespace {

struct ClassRun {
    char32_t first, last;
    std::uint8_t combiningClass;
};
struct Decomposition {
    char32_t composed, first, second; // second 0 for a decomposition into one code point
};
struct Composition {
    char32_t first, second, composed;
};
struct Run {
    char32_t first, last;
};

#include "Normalization.inc"

// Hangul syllables compose and decompose by a formula instead of a table.
constexpr char32_t kHangulFirst = 0xAC00, kLeadFirst = 0x1100, kVowelFirst = 0x1161,
                   kTrailFirst = 0x11A7;
constexpr char32_t kLeads = 19, kVowels = 21, kTrails = 28, kSyllables = 11172;

template <typename Entry, std::size_t N>
const Entry* runHolding(const Entry (&runs)[N], char32_t cp) {
    const Entry* at = std::upper_bound(std::begin(runs), std::end(runs), cp,
                                       [](char32_t c, const Entry& r) { return c < r.first; });
    return at != std::begin(runs) && cp <= (at - 1)->last ? at - 1 : nullptr;
}

int combiningClass(char32_t cp) {
    if (cp < 0x300)
        return 0;
    const ClassRun* run = runHolding(kCombiningClasses, cp);
    return run ? run->combiningClass : 0;
}

void appendDecomposed(std::u32string& out, char32_t cp) {
    if (cp >= kHangulFirst && cp < kHangulFirst + kSyllables) {
        const char32_t index = cp - kHangulFirst;
        out += kLeadFirst + index / (kVowels * kTrails);
        out += kVowelFirst + index % (kVowels * kTrails) / kTrails;
        if (index % kTrails)
            out += kTrailFirst + index % kTrails;
        return;
    }
    const auto at =
        std::lower_bound(std::begin(kDecompositions), std::end(kDecompositions), cp,
                         [](const Decomposition& d, char32_t c) { return d.composed < c; });
    if (at == std::end(kDecompositions) || at->composed != cp) {
        out += cp;
        return;
    }
    appendDecomposed(out, at->first);
    if (at->second)
        appendDecomposed(out, at->second);
}

// What `first` followed by `second` composes to, or 0.
char32_t composed(char32_t first, char32_t second) {
    if (first >= kLeadFirst && first < kLeadFirst + kLeads && second >= kVowelFirst &&
        second < kVowelFirst + kVowels)
        return kHangulFirst + ((first - kLeadFirst) * kVowels + second - kVowelFirst) * kTrails;
    if (first >= kHangulFirst && first < kHangulFirst + kSyllables &&
        (first - kHangulFirst) % kTrails == 0 && second > kTrailFirst &&
        second < kTrailFirst + kTrails)
        return first + second - kTrailFirst;
    const auto at = std::lower_bound(
        std::begin(kCompositions), std::end(kCompositions), Composition{first, second, 0},
        [](const Composition& a, const Composition& b) {
            return a.first != b.first ? a.first < b.first : a.second < b.second;
        });
    return at != std::end(kCompositions) && at->first == first && at->second == second
               ? at->composed
               : 0;
}

} // namespace

bool mayChangeUnderNfc(char32_t cp) {
    return cp >= 0x300 && runHolding(kMayChange, cp) != nullptr;
}

std::string toNfc(std::string_view utf8) {
    // Fully decomposed, then the marks after each starter in the order of their classes (a
    // stable sort: marks of one class keep their order), then composed again.
    std::u32string text;
    text.reserve(utf8.size());
    for (std::size_t i = 0, length; i < utf8.size(); i += length)
        appendDecomposed(text, decodeUtf8At(utf8, i, &length));
    for (std::size_t i = 1; i < text.size(); ++i) {
        const int cc = combiningClass(text[i]);
        for (std::size_t k = i; cc != 0 && k > 0 && combiningClass(text[k - 1]) > cc; --k)
            std::swap(text[k - 1], text[k]);
    }
    if (text.empty())
        return {};
    // Every composition begins with a starter (class 0): a text that begins with a mark has no
    // starter to compose with until its first one.
    std::size_t starter = 0, kept = 1;
    int lastClass = combiningClass(text[0]) == 0 ? 0 : 256;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char32_t cp = text[i];
        const int cc = combiningClass(cp);
        // composes with the last starter unless another starter, or a mark of the same or a
        // higher class, stands between them
        if (lastClass < cc || lastClass == 0) {
            if (const char32_t c = composed(text[starter], cp)) {
                text[starter] = c;
                continue;
            }
        }
        if (cc == 0)
            starter = kept;
        lastClass = cc;
        text[kept++] = cp;
    }
    text.resize(kept);
    std::string out;
    out.reserve(utf8.size());
    for (char32_t cp : text)
        appendUtf8(out, cp);
    return out;
}

} // namespace halcyra

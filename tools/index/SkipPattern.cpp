#include "SkipPattern.h"

#include "TextCodec.h"

#include <string_view>

namespace halcyra {
namespace {

constexpr std::size_t npos = std::u32string::npos;

// Whether c is of the named class of the C locale; an unknown name holds nothing.
bool inClass(std::u32string_view name, char32_t c) {
    const bool upper = c >= 'A' && c <= 'Z', lower = c >= 'a' && c <= 'z';
    const bool digit = c >= '0' && c <= '9';
    const bool punct = (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') ||
                       (c >= '{' && c <= '~');
    if (name == U"alpha")
        return upper || lower;
    if (name == U"digit")
        return digit;
    if (name == U"alnum")
        return upper || lower || digit;
    if (name == U"upper")
        return upper;
    if (name == U"lower")
        return lower;
    if (name == U"xdigit")
        return digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (name == U"space")
        return c == ' ' || (c >= '\t' && c <= '\r');
    if (name == U"blank")
        return c == ' ' || c == '\t';
    if (name == U"punct")
        return punct;
    if (name == U"graph")
        return upper || lower || digit || punct;
    if (name == U"print")
        return upper || lower || digit || punct || c == ' ';
    if (name == U"cntrl")
        return c < 0x20 || c == 0x7F;
    return false;
}

// Matches the set that begins after the '[' at pattern[p] against c: the position after its
// closing ']', or npos when no ']' closes it (then the '[' stands for itself).
std::size_t matchSet(const std::u32string& pattern, std::size_t p, char32_t c, bool& matched) {
    matched = false;
    bool negated = false;
    if (p < pattern.size() && (pattern[p] == '!' || pattern[p] == '^')) {
        negated = true;
        ++p;
    }
    for (bool first = true; p < pattern.size() && (first || pattern[p] != ']'); first = false) {
        if (pattern[p] == '[' && p + 1 < pattern.size() && pattern[p + 1] == ':') {
            const std::size_t close = pattern.find(U":]", p + 2);
            if (close != npos) {
                matched = matched ||
                          inClass(std::u32string_view(pattern).substr(p + 2, close - p - 2), c);
                p = close + 2;
                continue;
            }
        }
        char32_t low = pattern[p];
        if (low == '\\' && p + 1 < pattern.size())
            low = pattern[++p];
        char32_t high = low;
        if (p + 2 < pattern.size() && pattern[p + 1] == '-' && pattern[p + 2] != ']') {
            p += 2;
            high = pattern[p];
            if (high == '\\' && p + 1 < pattern.size())
                high = pattern[++p];
        }
        matched = matched || (low <= c && c <= high);
        ++p;
    }
    if (p >= pattern.size())
        return npos;
    matched = matched != negated;
    return p + 1;
}

// Whether the one character c matches the pattern's element at p (not a '*'); where the element
// ends.
bool matchOne(const std::u32string& pattern, std::size_t p, char32_t c, std::size_t& next) {
    const char32_t e = pattern[p];
    if (e == '?') {
        next = p + 1;
        return true;
    }
    if (e == '[') {
        bool matched;
        const std::size_t after = matchSet(pattern, p + 1, c, matched);
        if (after != npos) {
            next = after;
            return matched;
        }
    } else if (e == '\\' && p + 1 < pattern.size()) {
        next = p + 2;
        return pattern[p + 1] == c;
    }
    next = p + 1;
    return e == c;
}

} // namespace

bool skipPatternMatches(const std::string& patternText, const std::string& nameText) {
    const std::u32string pattern = utf8ToCodePoints(patternText);
    const std::u32string name = utf8ToCodePoints(nameText);
    // Left to right; at a mismatch the last '*' takes one more character and the rest is tried
    // again from there. Earlier stars need no retry: the last one can take whatever they could.
    std::size_t p = 0, n = 0, starP = npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            while (p < pattern.size() && pattern[p] == '*')
                ++p;
            starP = p;
            starN = n;
            continue;
        }
        std::size_t next;
        if (p < pattern.size() && matchOne(pattern, p, name[n], next)) {
            p = next;
            ++n;
            continue;
        }
        if (starP == npos)
            return false;
        p = starP;
        n = ++starN;
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace halcyra

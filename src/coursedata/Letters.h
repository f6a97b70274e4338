#pragma once

#include <string>
#include <string_view>

namespace halcyra {

// The characters of every script that make words, from a table generated from the Unicode data
// (tools/make_letters.py), the same on every system.

enum class WordCharacter {
    None,
    Letter, // a letter of any script
    Mark,   // a mark that belongs to the letter before it (an accent, a vowel sign)
    Digit,  // a decimal digit of any script
};
WordCharacter wordCharacter(char32_t codePoint);

// The lower case of a letter of any script (Σ is σ, Ж is ж, İ is i); any other code point as it is.
char32_t lowerCase(char32_t codePoint);

// The Latin letters that stand nearest for a letter or digit outside Windows-1252 (c for č, l for
// ł, zh for ж, Th for Θ, 3 for ٣), or nullptr when there are none (a Chinese character) or the
// code point is in Windows-1252 already.
const char* nearestLatin(char32_t codePoint);

// A text in the characters Windows-1252 holds: every letter or digit outside it as its nearest
// Latin letters, every other character as it is. `replaced` tells whether any letter was
// replaced, `unwritable` whether any character outside Windows-1252 is left (a mark, a Chinese
// character, a symbol).
struct LatinText {
    std::string text; // UTF-8
    bool replaced = false, unwritable = false;
};
LatinText inLatinLetters(std::string_view utf8);

} // namespace halcyra

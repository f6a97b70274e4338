#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace halcyra {

// The one rule of words: the indexer writes words.zr by it and the search looks typed words up by
// it, so that a word typed as it is printed on a page finds the page. Texts are UTF-8.
//
// Letters first. The text is taken in Unicode's normalization form C (a letter followed by a
// combining mark is the one letter, as a browser shows it); the Latin ligatures are their letters
// (ﬁ is fi, ĳ is ij), the Greek small mu is the micro sign µ (the symbol that word processors
// insert for "micro"), and soft hyphens and zero-width characters (U+200B to U+200D, U+2060,
// U+FEFF) are passed over as if not there: a browser shows no mark for them inside a word.
//
// A word is then a run of letters (those Windows-1252 holds, the only ones words.zr can hold) and
// digits, with apostrophes (' or ’) and hyphens (-, U+2010, U+2011) inside it; two hyphens in a
// row are a dash and separate words ("software--to"); any other character ends a word. A word is
// lower-cased and loses the apostrophes and hyphens at its end, and a possessive is its stem:
// "Ohm's" and "Ohm’s" are ohm, "operators'" is operators. Text written like a character reference
// ("&foo;", which a page shows as it is written) gives no word.

// The text with its letters as the rule takes them (NFC, ligatures, mu, invisible characters
// passed over); cases, spaces and punctuation as they were.
std::string foldedLetters(std::string_view text);

// The words of a text as the index keeps them: those of three characters or more that hold a
// letter and are no common English word ("the", "with", ...). A compound is kept whole and each
// of its parts as a word too, by the same test: "three-phase" gives three-phase, three and phase,
// "S7-300" only s7-300.
void forEachIndexWord(std::string_view text, const std::function<void(std::string&)>& take);
// The same in a list, for tests.
std::vector<std::string> indexWordsOf(std::string_view text);

// The words a trainee typed, spelled by the same rule but every one kept, whatever its length: a
// typed word is the beginning of the stored words it finds ("mo" finds motor).
std::vector<std::string> typedWordsOf(std::string_view text);

} // namespace halcyra

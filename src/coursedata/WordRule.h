#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace halcyra {

// The one rule of words: the indexer writes the search data by it, the search looks typed words
// up by it, and the viewer marks the searched words on a page by it, so that a word typed as it
// is printed on a page finds the page and is marked on it. Texts are UTF-8.
//
// Letters first. Letters and digits of every script make words, with the marks that belong to
// them. A word is taken in Unicode's normalization form C (a letter followed by a combining mark
// is the one letter, as a browser shows it); the Latin ligatures are their letters (ﬁ is fi, ĳ is
// ij), the Greek small mu is the micro sign µ (the symbol that word processors insert for
// "micro"), and soft hyphens and zero-width characters (U+200B to U+200D, U+2060, U+FEFF) are
// passed over as if not there: a browser shows no mark for them inside a word. A word is
// lower-cased (in every script: Σ is σ).
//
// A word as printed is a run of letters and digits, with apostrophes (' or ’) between letters
// and the characters that join the parts of a name in technical text: hyphens (- U+2010 U+2011),
// . _ + : / \ % # @ $ ~ and parentheses that close within it. So os.path.join, re.sub, __init__,
// U+FFFD, x86-64, %(asctime)s, C++ and 3.11 are words as printed. Any other character (a space, a
// comma, a quote: an apostrophe that is not between letters...) ends a word, and so do two hyphens
// in a row inside it (a dash: "software--to") and a parenthesis without its partner ("(see",
// "join(path"). At its ends a word loses what only punctuates it: a full stop, a colon, a hyphen;
// it keeps what belongs to a name: _ % $ @ # ~ / \ in front ($HOME, /usr, #include, a hyphen or a
// full stop before a letter: -v, --help, .bashrc), and _ + # ) % at its end (C++, C#, f(x), 50%).
// A word as printed is a word whole, and its parts are words too: a possessive's stem (ohm of
// "Ohm's", "Ohm’s" being ohm's), and of a name each rest of it from where a word may begin in it
// (after a character that is no letter or digit), so that a word typed as printed finds the name
// however much of it was printed before: os.path.join is os.path.join, path.join and join;
// object.__init__ is also __init__; three-phase is three-phase and phase. Text written like a
// character reference ("&foo;", which a page shows as it is written) gives no word.

// A word as it stands in a text: where (in bytes) and as the rule spells it. `part` for a part of
// a word (a possessive's stem, a rest of a name), after the whole.
struct PrintedWord {
    std::size_t begin = 0, end = 0;
    std::string word;
    bool part = false;
};
// Hands every word of the text to `take`, in the order printed: each word whole, then its parts.
void forEachPrintedWord(std::string_view text, const std::function<void(PrintedWord&)>& take);

// The text with its letters as the rule takes them (NFC, ligatures, mu, invisible characters
// passed over); cases, spaces and punctuation as they were.
std::string foldedLetters(std::string_view text);

// The words of a text as the complete index keeps them: every word, whole and parts, whatever
// its length.
void forEachWord(std::string_view text, const std::function<void(std::string&)>& take);

// words.zr holds only Windows-1252 and at most 12,400 words, so it keeps fewer: those of three
// characters or more that hold a letter or join parts ("3.11") and are no common English word
// ("the", "with", ...), spelled in Windows-1252 letters (a letter outside it as its nearest Latin
// letters, see inLatinLetters: Hrončok is hroncok); a word with a letter that has none is not
// kept. A word whole and each part are kept by the same test: "three-phase" gives three-phase and
// phase, "S7-300" only s7-300.
void forEachIndexWord(std::string_view text, const std::function<void(std::string&)>& take);
// The same in a list, for tests.
std::vector<std::string> indexWordsOf(std::string_view text);

// How words.zr would hold a word of the rule, or nothing when it holds no such word.
std::optional<std::string> pairSpelling(const std::string& word);

// Where the words that begin with a searched word (as typedWordsOf spells it) stand in a text, in
// bytes, in order: a word whole when it begins with one (all of os.path.join for "os.path", all of
// "Ohm's" for "ohm"), else its first part that does ("join" of os.path.join for "join"). Words
// are also compared in Windows-1252 letters, as words.zr holds them (hroncok finds Hrončok).
std::vector<std::pair<std::size_t, std::size_t>>
searchedWordsIn(std::string_view text, const std::vector<std::string>& searched);

// The words a trainee typed, spelled by the same rule, each printed word whole (its parts are not
// typed words): every one kept, whatever its length, as a typed word is the beginning of the
// stored words it finds ("mo" finds motor).
std::vector<std::string> typedWordsOf(std::string_view text);

} // namespace halcyra

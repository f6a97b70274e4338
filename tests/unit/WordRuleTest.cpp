#include "WordRule.h"
#include "CourseIndex.h"
#include "DataFiles.h"
#include "Normalization.h"
#include "Search.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace halcyra;

namespace {

enum class Bytes { Utf8, Windows1252, Iso8859_15 };

// A page holding the fragment, in the encoding it declares, indexed alone and read back by the
// viewer's loaders into the search; whether the search for the typed text lists it.
bool searchFindsThePage(const std::string& fragment, Bytes bytes, const std::string& typed) {
    const char* label = bytes == Bytes::Utf8          ? "utf-8"
                        : bytes == Bytes::Windows1252 ? "windows-1252"
                                                      : "iso-8859-15";
    CourseIndex index;
    index.addPage("zr010001.zr", std::string("<!DOCTYPE html><html><head><meta charset=\"") +
                                     label + "\"><title>Lesson</title></head><body>" + fragment +
                                     "</body></html>");
    PageTable pages;
    WordTable words;
    std::istringstream filesIn(index.filesZr()), wordsIn(index.wordsZr());
    EXPECT_EQ(readFilesTable(filesIn, pages), ReadOutcome::Complete);
    EXPECT_EQ(readWordsTable(wordsIn, words, true), ReadOutcome::Complete);
    const SearchIndex search(pages, words);
    const auto listing = search.search(typed);
    return listing && !listing->pages.empty();
}

} // namespace

// What a trainee reads on a page, typed as it is printed, finds the page, and what a browser hides
// does not: the indexer and the search spell words by one rule.
TEST(WordRule, TheSearchFindsWhatTheTraineeReads) {
    const struct {
        const char* fragment;
        Bytes bytes;
        const char* typed;
        bool found;
    } rows[] = {
        // possessives, typed as printed
        {"<p>Ohm's law relates voltage and current.</p>", Bytes::Utf8, "Ohm's", true},
        {"<p>Ohm's law relates voltage and current.</p>", Bytes::Utf8, "Ohm's law", true},
        {"<p>Ohm&rsquo;s law</p>", Bytes::Utf8, "Ohm\xe2\x80\x99s", true},
        {"<p>Ohm&rsquo;s law</p>", Bytes::Utf8, "\"ohm's\",", true},
        {"<p>the operators' panel</p>", Bytes::Utf8, "operators'", true},
        // soft hyphens join what a browser shows as one word
        {"<p>Spannungs&shy;pr\xc3\xbc"
         "fer</p>",
         Bytes::Utf8,
         "Spannungspr\xc3\xbc"
         "fer",
         true},
        {"<p>Spannungs\xc2\xadpr\xc3\xbc"
         "fer</p>",
         Bytes::Utf8,
         "spannungspr\xc3\xbc"
         "f",
         true},
        {"<p>Spannungs\xadpr\xfc"
         "fer</p>",
         Bytes::Windows1252,
         "Spannungspr\xc3\xbc"
         "fer",
         true},
        // compounds whole and by their parts; a dash of two hyphens separates
        {"<p>A three-phase motor</p>", Bytes::Utf8, "phase", true},
        {"<p>A three-phase motor</p>", Bytes::Utf8, "three-phase", true},
        {"<p>A three-phase motor</p>", Bytes::Utf8, "three phase", true},
        {"<p>Press the push-button</p>", Bytes::Utf8, "button", true},
        {"<p>The star-delta starter</p>", Bytes::Utf8, "delta starter", true},
        {"<p>install the software--to begin</p>", Bytes::Utf8, "software", true},
        {"<p>install the software--to begin</p>", Bytes::Utf8, "software-to", false},
        // text a browser shows
        {"<form><input type=\"submit\" value=\"Calculate\"></form>", Bytes::Utf8, "calculate",
         true},
        {"<input value='R&eacute;sistance'>", Bytes::Utf8, "r\xc3\xa9sistance", true},
        {"<svg><text><![CDATA[Resistor R1 <220 ohms>]]></text></svg>", Bytes::Utf8, "resistor",
         true},
        {"<svg><text x='1'>Capacitor</text><text>C1</text></svg>", Bytes::Utf8, "capacitor", true},
        // and text it hides
        {"<input type=\"hidden\" value=\"Concealed\">", Bytes::Utf8, "concealed", false},
        {"<input type=password value=Secretword>", Bytes::Utf8, "secretword", false},
        {"<input hidden value=Invisible>", Bytes::Utf8, "invisible", false},
        {"<p style=\"display:none\">Unseen</p><p>Seen</p>", Bytes::Utf8, "unseen", false},
        {"<p style=\"display:none\">Unseen</p><p>Seen</p>", Bytes::Utf8, "seen", true},
        {"<span style=\"color: red; DISPLAY : None !important\">Unseen</span>", Bytes::Utf8,
         "unseen", false},
        {"<span style=\"display:none; display:inline\">Shown</span>", Bytes::Utf8, "shown", true},
        {"<div hidden><p>Concealed</p></div><p>After</p>", Bytes::Utf8, "concealed", false},
        {"<div hidden><p>Concealed</p></div><p>After</p>", Bytes::Utf8, "after", true},
        {"<div hidden=\"until-found\">Findable</div>", Bytes::Utf8, "findable", true},
        {"<video src=\"v.mp4\">Your browser does not support the video tag.</video>", Bytes::Utf8,
         "browser", false},
        {"<audio controls><source src=a.mp3>No audio support</audio><p>Listen</p>", Bytes::Utf8,
         "support", false},
        {"<audio controls><source src=a.mp3>No audio support</audio><p>Listen</p>", Bytes::Utf8,
         "listen", true},
        {"<canvas>Drawing unsupported</canvas>", Bytes::Utf8, "drawing", false},
        // letters: ISO-8859-15, decomposed letters, ligatures, zero-width characters, micro
        {"<p>c\xbdur \xa6koda \xa4uro</p>", Bytes::Iso8859_15, "c\xc5\x93ur", true},
        {"<p>c\xbdur \xa6koda \xa4uro</p>", Bytes::Iso8859_15, "\xc5\xa0koda", true},
        {"<p>c\xbdur \xa6koda \xa4uro</p>", Bytes::Iso8859_15, "koda", false},
        {"<p>Gro\xcc\x88\xc3\x9f"
         "e</p>",
         Bytes::Utf8,
         "Gr\xc3\xb6\xc3\x9f"
         "e",
         true},
        {"<p>Gr\xc3\xb6\xc3\x9f"
         "e</p>",
         Bytes::Utf8,
         "Gro\xcc\x88\xc3\x9f"
         "e",
         true},
        {"<p>E\xcc\x81tat</p>", Bytes::Utf8, "\xc3\xa9tat", true},
        {"<p>the \xef\xac\x81lter and the ba\xef\xac\x84"
         "e</p>",
         Bytes::Utf8, "filter baffle", true},
        {"<p>Wider\xe2\x80\x8bstand</p>", Bytes::Utf8, "Widerstand", true},
        {"<p>Wider&#x200D;stand</p>", Bytes::Utf8, "Widerstand", true},
        {"<p>C1 = 47\xce\xbc"
         "F</p>",
         Bytes::Utf8,
         "47\xc2\xb5"
         "F",
         true},
        {"<p>C1 = 47\xce\xbc"
         "F</p>",
         Bytes::Utf8,
         "47\xce\xbc"
         "f",
         true},
        {"<p>C1 = 47&micro;F</p>", Bytes::Utf8, "47\xce\xbc", true},
        {"<p>caf\xe9 cr\xe8me</p>", Bytes::Windows1252, "caf\xc3\xa9 cr\xc3\xa8me", true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(searchFindsThePage(row.fragment, row.bytes, row.typed), row.found)
            << row.fragment << " | typed: " << row.typed;
}

// Letters composed as Unicode's NFC composes them, from the project's generated table: marks put
// in their canonical order first, a composition blocked by a mark of the same class, letters NFC
// writes otherwise, compositions NFC leaves out, Hangul by its formula.
TEST(WordRule, LettersAreComposedAsNfc) {
    const struct {
        const char* text;
        const char* nfc;
    } cases[] = {
        {"Gro\xcc\x88\xc3\x9f"
         "e",
         "Gr\xc3\xb6\xc3\x9f"
         "e"},
        {"a\xcc\xa3\xcc\x82", "\xe1\xba\xad"},                    // a, dot below, circumflex: ậ
        {"a\xcc\x82\xcc\xa3", "\xe1\xba\xad"},                    // the marks in the other order
        {"a\xcc\x81\xcc\x81", "\xc3\xa1\xcc\x81"},                // the second acute is blocked
        {"\xe2\x84\xab \xe2\x84\xa6", "\xc3\x85 \xce\xa9"},       // Ångström and ohm signs
        {"\xe0\xa4\x95\xe0\xa4\xbc", "\xe0\xa4\x95\xe0\xa4\xbc"}, // an exclusion stays apart
        {"\xe1\x84\x80\xe1\x85\xa1\xe1\x86\xa8", "\xea\xb0\x81"}, // Hangul jamo: one syllable
        {"\xcc\x88o", "\xcc\x88o"},                               // a mark before any letter
        {"plain text", "plain text"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toNfc(c.text), c.nfc) << c.text;
}

namespace {

std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    forEachWord(text, [&](std::string& word) { words.push_back(word); });
    return words;
}

} // namespace

// A word as printed is a word of its own, then its parts: a name's rests from wherever a word may
// begin in it, a possessive's stem. What only punctuates it is not part of it, what belongs to a
// name is.
TEST(WordRule, NamesAsPrintedAreWordsAndSoAreTheirParts) {
    const struct {
        const char* text;
        std::vector<std::string> words;
    } cases[] = {
        {"Use os.path.join.", {"use", "os.path.join", "path.join", "join"}},
        {"re.sub(pattern, repl)", {"re.sub", "sub", "pattern", "repl"}},
        {"os.path.join()", {"os.path.join()", "path.join()", "join()"}},
        {"object.__init__", {"object.__init__", "__init__", "_init__", "init__"}},
        {"U+FFFD and 0x10FFFF", {"u+fffd", "fffd", "and", "0x10ffff"}},
        {"x86-64", {"x86-64", "64"}},
        {"'%(asctime)s'", {"%(asctime)s", "asctime)s", "s"}},
        {"Python 3.11.", {"python", "3.11", "11"}},
        {"(see below)", {"see", "below"}},
        {"encode('utf-8')", {"encode", "utf-8", "8"}},
        {"--help, -v", {"--help", "-help", "help", "-v", "v"}},
        {"C++ and C#", {"c++", "and", "c#"}},
        {"50% of $HOME in /usr/bin/",
         {"50%", "of", "$home", "home", "in", "/usr/bin", "usr/bin", "bin"}},
        {"software--to", {"software", "to"}},
        {"e.g. Ohm's law, don't", {"e.g", "g", "ohm's", "ohm", "law", "don't"}},
        {"What\xe2\x80\x99s New", {"what's", "what", "new"}},
        {"ohm,law;volt", {"ohm", "law", "volt"}},
        {"\"quoted\" ... -- ()", {"quoted"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wordsOf(c.text), c.words) << c.text;
}

// Letters and digits of every script make words, lower-cased in their own script; a mark stays
// with its letter; words.zr spells them in their nearest Latin letters, or leaves them out.
TEST(WordRule, LettersOfEveryScriptAreLetters) {
    const struct {
        const char* text;
        std::vector<std::string> words;
        std::vector<std::string> inWordsZr;
    } cases[] = {
        {"Miro Hron\xc4\x8dok", {"miro", "hron\xc4\x8dok"}, {"miro", "hroncok"}},
        {"\xc5\x81ukasz", {"\xc5\x82ukasz"}, {"lukasz"}},
        {"\xce\xa3\xce\x9f\xce\xa6\xce\x99\xce\x91 \xcf\x83\xce\xbf\xcf\x86\xce\xbf\xcf\x82",
         {"\xcf\x83\xce\xbf\xcf\x86\xce\xb9\xce\xb1", "\xcf\x83\xce\xbf\xcf\x86\xce\xbf\xcf\x83"},
         {"sophia", "sophos"}},
        {"\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0",
         {"\xd0\xbc\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0"},
         {"moskva"}},
        // a vowel sign is a mark of its letter: one word
        {"\xe0\xa4\xb9\xe0\xa4\xbf\xe0\xa4\xa8\xe0\xa5\x8d\xe0\xa4\xa6\xe0\xa5\x80 text",
         {"\xe0\xa4\xb9\xe0\xa4\xbf\xe0\xa4\xa8\xe0\xa5\x8d\xe0\xa4\xa6\xe0\xa5\x80", "text"},
         {"text"}},
        {"\xe4\xb8\xad\xe6\x96\x87 \xd8\xa7\xd9\x84\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a\xd8\xa9",
         {"\xe4\xb8\xad\xe6\x96\x87", "\xd8\xa7\xd9\x84\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a\xd8\xa9"},
         {}},
        // Arabic-Indic digits are digits: 123 in words.zr is only digits, no word
        {"\xd9\xa1\xd9\xa2\xd9\xa3", {"\xd9\xa1\xd9\xa2\xd9\xa3"}, {}},
        {"Cafe\xcc\x81 \xc5\x92uvre",
         {"caf\xc3\xa9", "\xc5\x93uvre"},
         {"caf\xc3\xa9", "\xc5\x93uvre"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wordsOf(c.text), c.words) << c.text;
        EXPECT_EQ(indexWordsOf(c.text), c.inWordsZr) << c.text;
    }
}

// A typed word that words.zr can never hold is not required of a page: "PEP 8" finds the pages
// holding pep; when none can be held, each typed word is the beginning of longer ones.
TEST(WordRule, TypedWordsThatWordsZrCannotHoldAreNotRequired) {
    const struct {
        const char* typed;
        std::vector<std::string> required;
    } cases[] = {
        {"PEP 8", {"pep"}},
        {"IEEE 754", {"ieee"}},
        {"What's New", {"what's", "new"}},
        {"a New", {"new"}},
        {"the motor", {"motor"}},
        {"3.11", {"3.11"}},
        {"os.path.join", {"os.path.join"}},
        {"Hron\xc4\x8dok", {"hroncok"}},
        {"mo", {"mo"}},
        {"to be", {"to", "be"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(requiredWords(typedWords(c.typed)), c.required) << c.typed;
}

// The words marked on a page are the rule's: a word whole when it begins with a searched word,
// else its parts that do; a possessive's stem; and as words.zr spells them.
TEST(WordRule, SearchedWordsAreFoundWhereTheRuleFindsThem) {
    const struct {
        const char* text;
        const char* typed;
        std::vector<std::string> marked;
    } cases[] = {
        {"Ohm's law: Ohm\xe2\x80\x99s", "Ohm's,law", {"Ohm's", "law", "Ohm\xe2\x80\x99s"}},
        {"Ohm's law: Ohm", "ohm", {"Ohm's", "Ohm"}},
        {"Use os.path.join() or join", "os.path", {"os.path.join()"}},
        {"Use os.path.join() or join", "join", {"join()", "join"}},
        {"object.__init__(self)", "__init__", {"__init__(self)"}},
        {"the motors, MOTOR", "\"motor\"", {"motors", "MOTOR"}},
        {"Miro Hron\xc4\x8dok", "hroncok", {"Hron\xc4\x8dok"}},
        {"\xef\xac\x81lter", "filter", {"\xef\xac\x81lter"}},
        {"nothing here", "motor", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> marked;
        for (const auto& [begin, end] : searchedWordsIn(c.text, typedWords(c.typed)))
            marked.emplace_back(std::string_view(c.text).substr(begin, end - begin));
        EXPECT_EQ(marked, c.marked) << c.text << " | " << c.typed;
    }
}

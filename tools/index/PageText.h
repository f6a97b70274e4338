#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace halcyra {

// How a page's bytes are read: a byte order mark first (UTF-8, UTF-16LE, UTF-16BE), then the
// page's own declaration (<meta charset>, or <meta http-equiv="Content-Type" content="...;
// charset=...">, looked for in the head), and only without either by its bytes: UTF-8 when they
// all are valid UTF-8, else Windows-1252. A declared encoding holds however the bytes look: a byte
// that does not decode becomes U+FFFD. The declarations understood are UTF-8 and Windows-1252
// under their usual names (ISO-8859-1, ASCII and Latin-1 mean Windows-1252, as browsers read
// them); another name is reported in `unknownDeclaration` and the page is read by its bytes.
struct PageEncoding {
    enum Kind { Utf8, Utf16Le, Utf16Be, Windows1252 } kind = Utf8;
    std::size_t bomLength = 0;
    std::string unknownDeclaration;
};
PageEncoding pageEncodingOf(std::string_view bytes);
// The page's text as UTF-8, in the encoding given.
std::string decodePage(std::string_view bytes, const PageEncoding& encoding);
bool isValidUtf8(std::string_view bytes);

// What a course page says, as the index sees it: its title (the first <title>, else its first
// heading h1 to h6, else nothing) and the text a reader sees, markup taken out. Scripts, styles,
// <nav> and <footer> (the same on every page), templates, and any element marked data-noindex are
// not read. Block and table elements and the like (paragraphs, headings, list items, cells,
// definition terms, captions, line breaks, pictures, form fields) separate words as they do on
// the screen. Markup is read as browsers read it: a script or style ends at its own end tag only,
// a '<' that starts no tag is text, character references are decoded by HTML's whole table (an
// unknown one, "&foo;", stays as it is written). Texts are UTF-8. A page whose robots meta tag
// says noindex keeps its title but gives no words.
struct PageText {
    std::string title;
    std::string text;
    bool wordsIndexed = true;
};
PageText readPageText(std::string_view html);

// The words of a text as the index keeps them: runs of letters and digits that hold at least one
// letter (with ' or - inside a word), lower-cased, three characters or more, common English words
// left out. A possessive is kept by its stem ("Ohm's" is "ohm"). Letters are those Windows-1252
// holds; any other character ends a word. Text written like a character reference ("&foo;") gives
// no word.
std::vector<std::string> indexWordsOf(std::string_view text);
void forEachIndexWord(std::string_view text, const std::function<void(std::string&)>& take);

} // namespace halcyra

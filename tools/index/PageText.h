#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace halcyra {

// What a course page says, as the index sees it: its title (the <title>, else its first heading,
// else nothing) and the text a reader sees, markup taken out. Scripts, styles, the head, <nav>
// and <footer> (the same on every page), and any element marked data-noindex are not read.
// Character references are decoded. Texts are UTF-8. A page whose robots meta tag says noindex
// keeps its title but gives no words.
struct PageText {
    std::string title;
    std::string text;
    bool wordsIndexed = true;
};
PageText readPageText(std::string_view html);

// The words of a text as the index keeps them: runs of letters (with ' or - inside a word),
// lower-cased, three letters or more, common English words left out; letters that Windows-1252
// cannot hold end a word.
std::vector<std::string> indexWordsOf(std::string_view text);

} // namespace halcyra

#pragma once

#include <string>
#include <string_view>

namespace halcyra {

// What a course page says, as the index sees it: its title (the first <title>, else its first
// heading h1 to h6, else nothing) and the text a reader sees, markup taken out. What a browser
// does not show is not read: scripts, styles, templates, the fallback text of <video>, <audio>
// and <canvas>, elements hidden by the hidden attribute or by display:none in their style, and
// what is the same on every page (<nav> and blocks marked role="navigation", <footer>) or marked
// data-noindex. What it shows of form fields and pictures is read: the value of an <input> that
// shows it (a button's label, a text field's text), the text of an SVG picture and its CDATA
// sections. Block and table elements and the like (paragraphs, headings, list items, cells,
// definition terms, captions, line breaks, pictures, form fields) separate words as they do on the
// screen. Markup is read as browsers read it: a script or style ends at its own end tag only, a '<'
// that starts no tag is text, character references are decoded by HTML's whole table (an unknown
// one, "&foo;", stays as it is written). Texts are UTF-8. A page whose robots meta tag says noindex
// keeps its title but gives no words.
struct PageText {
    std::string title;
    std::string text;
    bool wordsIndexed = true;
};
PageText readPageText(std::string_view html);

} // namespace halcyra

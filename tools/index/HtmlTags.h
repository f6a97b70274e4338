#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace halcyra::html {

// The pieces of markup that both the encoding's declaration and the page's text are read with,
// as browsers read them.

constexpr std::size_t npos = std::string_view::npos;

inline char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}
inline bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
// The white space of markup: tab, line feed, form feed, carriage return, space.
inline bool isMarkupSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}
std::string lowered(std::string_view s);
std::string_view trimmedMarkupSpace(std::string_view s);
bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names);

// A start or end tag: its name lower-cased, the attributes the index looks at (values as written,
// character references not yet decoded), and where it ends (npos when the page ends inside it:
// then it is no tag at all, as browsers drop it).
struct Tag {
    std::string name;
    bool end = false;
    bool selfClosing = false;
    // Not shown, so not read: marked data-noindex, or hidden by the hidden attribute or by
    // display:none in its style attribute.
    bool unread = false;
    // A navigation block by its role (role="navigation"), the same on every page as <nav> is.
    bool navigation = false;
    std::string metaName, metaContent, metaCharset, metaHttpEquiv;
    std::string type, value; // of a form field
    bool hasValue = false;
    std::size_t next = npos;
};

// Reads the tag whose '<' is at `at`; the caller has seen that a letter follows "<" or "</".
Tag readTag(std::string_view h, std::size_t at);

// Where the markup at `at` (a '<') ends when it is a comment, a declaration or a processing
// instruction ("<!--...-->", "<!DOCTYPE ...>", "<?...>", "</ ...>"), or 0 when it is none.
std::size_t skipNonTag(std::string_view h, std::size_t at);

// Where the raw text of an element that began before `from` ends: just after "</name" followed by
// white space, '/' or '>' and the rest of that tag; the page's end when there is none. Its content
// ends at *contentEnd.
std::size_t endOfRawText(std::string_view h, std::size_t from, std::string_view name,
                         std::size_t* contentEnd);

} // namespace halcyra::html

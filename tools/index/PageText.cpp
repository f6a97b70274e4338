#include "PageText.h"

#include "TextCodec.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_set>

namespace halcyra {
namespace {

constexpr std::size_t npos = std::string_view::npos;

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}
bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isAsciiAlnum(char c) {
    return isAsciiLetter(c) || isAsciiDigit(c);
}
// The white space of markup: tab, line feed, form feed, carriage return, space.
bool isMarkupSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool startsWithNoCase(std::string_view s, std::size_t at, std::string_view lowerPrefix) {
    if (at > s.size() || s.size() - at < lowerPrefix.size())
        return false;
    for (std::size_t i = 0; i < lowerPrefix.size(); ++i)
        if (asciiLower(s[at + i]) != lowerPrefix[i])
            return false;
    return true;
}

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = asciiLower(c);
    return out;
}

// ---- Tags ----

// A start or end tag: its name lower-cased, the few attributes the index looks at, and where it
// ends (npos when the page ends inside it: then it is no tag at all, as browsers drop it).
struct Tag {
    std::string name;
    bool end = false;
    bool selfClosing = false;
    bool noIndex = false;
    std::string metaName, metaContent, metaCharset, metaHttpEquiv;
    std::size_t next = npos;
};

// Reads the tag whose '<' is at `at`; the caller has seen that a letter follows "<" or "</".
Tag readTag(std::string_view h, std::size_t at) {
    Tag tag;
    std::size_t i = at + 1;
    if (h[i] == '/') {
        tag.end = true;
        ++i;
    }
    const std::size_t nameStart = i;
    while (i < h.size() && !isMarkupSpace(h[i]) && h[i] != '/' && h[i] != '>')
        ++i;
    tag.name = lowered(h.substr(nameStart, i - nameStart));
    while (i < h.size()) {
        const char c = h[i];
        if (isMarkupSpace(c)) {
            ++i;
        } else if (c == '/') {
            ++i;
            tag.selfClosing = i < h.size() && h[i] == '>';
        } else if (c == '>') {
            tag.next = i + 1;
            return tag;
        } else {
            // an attribute: its name (a first '=' belongs to it), then perhaps '=' and a value
            const std::size_t nameAt = i++;
            while (i < h.size() && !isMarkupSpace(h[i]) && h[i] != '/' && h[i] != '>' &&
                   h[i] != '=')
                ++i;
            const std::string name = lowered(h.substr(nameAt, i - nameAt));
            std::size_t j = i;
            while (j < h.size() && isMarkupSpace(h[j]))
                ++j;
            std::string_view value;
            if (j < h.size() && h[j] == '=') {
                ++j;
                while (j < h.size() && isMarkupSpace(h[j]))
                    ++j;
                if (j < h.size() && (h[j] == '"' || h[j] == '\'')) {
                    const std::size_t close = h.find(h[j], j + 1);
                    if (close == npos)
                        return tag; // the page ends inside the value
                    value = h.substr(j + 1, close - j - 1);
                    j = close + 1;
                } else {
                    const std::size_t valueAt = j;
                    while (j < h.size() && !isMarkupSpace(h[j]) && h[j] != '>')
                        ++j;
                    value = h.substr(valueAt, j - valueAt);
                }
                i = j;
            }
            if (name == "data-noindex")
                tag.noIndex = true;
            else if (name == "name")
                tag.metaName = value;
            else if (name == "content")
                tag.metaContent = value;
            else if (name == "charset")
                tag.metaCharset = value;
            else if (name == "http-equiv")
                tag.metaHttpEquiv = value;
        }
    }
    return tag;
}

// Where the markup at `at` (a '<') ends when it is a comment, a declaration or a processing
// instruction ("<!--...-->", "<!DOCTYPE ...>", "<?...>", "</ ...>"), or 0 when it is none.
std::size_t skipNonTag(std::string_view h, std::size_t at) {
    const auto toGreater = [&](std::size_t from) {
        const std::size_t gt = h.find('>', from);
        return gt == npos ? h.size() : gt + 1;
    };
    if (h.compare(at, 4, "<!--") == 0) {
        if (h.compare(at + 4, 1, ">") == 0)
            return at + 5; // <!-->
        if (h.compare(at + 4, 2, "->") == 0)
            return at + 6; // <!--->
        for (std::size_t k = h.find("--", at + 4); k != npos; k = h.find("--", k + 1)) {
            if (h.compare(k + 2, 1, ">") == 0)
                return k + 3;
            if (h.compare(k + 2, 2, "!>") == 0)
                return k + 4;
        }
        return h.size();
    }
    if (at + 1 < h.size() && (h[at + 1] == '!' || h[at + 1] == '?'))
        return toGreater(at + 2);
    if (at + 2 < h.size() && h[at + 1] == '/' && !isAsciiLetter(h[at + 2]))
        return toGreater(at + 2); // "</>" is dropped, "</3 ...>" is a comment
    return 0;
}

// Where the raw text of an element that began before `from` ends: just after "</name" followed by
// white space, '/' or '>' and the rest of that tag; the page's end when there is none.
std::size_t endOfRawText(std::string_view h, std::size_t from, std::string_view name,
                         std::size_t* contentEnd) {
    for (std::size_t k = h.find("</", from); k != npos; k = h.find("</", k + 2)) {
        const std::size_t after = k + 2 + name.size();
        if (startsWithNoCase(h, k + 2, name) &&
            (after == h.size() || isMarkupSpace(h[after]) || h[after] == '/' || h[after] == '>')) {
            *contentEnd = k;
            const std::size_t gt = h.find('>', after);
            return gt == npos ? h.size() : gt + 1;
        }
    }
    *contentEnd = h.size();
    return h.size();
}

bool isOneOf(const std::string& name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool isVoid(const std::string& name) {
    return isOneOf(name,
                   {"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr",
                    "img", "input", "keygen", "link", "meta", "param", "source", "track", "wbr"});
}

bool isHeading(const std::string& name) {
    return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
}

// Elements that stand apart from the words around them on the screen: blocks, table parts,
// list items, line breaks, pictures and form fields.
bool separatesWords(const std::string& name) {
    static const std::unordered_set<std::string> names{
        "address",  "article",    "aside",    "audio",  "blockquote", "body",     "br",
        "button",   "canvas",     "caption",  "center", "col",        "colgroup", "dd",
        "details",  "dialog",     "dir",      "div",    "dl",         "dt",       "embed",
        "fieldset", "figcaption", "figure",   "footer", "form",       "frameset", "h1",
        "h2",       "h3",         "h4",       "h5",     "h6",         "head",     "header",
        "hgroup",   "hr",         "html",     "iframe", "img",        "input",    "legend",
        "li",       "listing",    "main",     "math",   "menu",       "meter",    "nav",
        "object",   "ol",         "optgroup", "option", "output",     "p",        "pre",
        "progress", "search",     "section",  "select", "summary",    "svg",      "table",
        "tbody",    "td",         "textarea", "tfoot",  "th",         "thead",    "title",
        "tr",       "ul",         "video",    "xmp"};
    return names.count(name) != 0;
}

// Elements whose content is not text: read past up to their own end tag, markup and all.
bool isRawTextHidden(const std::string& name) {
    return isOneOf(name, {"script", "style", "noscript", "iframe", "noembed", "noframes"});
}

// Elements left out with everything inside them.
bool isLeftOut(const std::string& name) {
    return isOneOf(name, {"nav", "footer", "template"});
}

// The paragraph closes at the start of any of these, as it does in a browser.
bool closesParagraph(const std::string& name) {
    return isOneOf(name, {"address",  "article",    "aside",  "blockquote", "center", "details",
                          "dialog",   "dir",        "div",    "dl",         "dd",     "dt",
                          "fieldset", "figcaption", "figure", "footer",     "form",   "h1",
                          "h2",       "h3",         "h4",     "h5",         "h6",     "header",
                          "hgroup",   "hr",         "li",     "listing",    "main",   "menu",
                          "nav",      "ol",         "p",      "plaintext",  "pre",    "search",
                          "section",  "summary",    "table",  "ul",         "xmp"});
}

// Whether a left-out element whose end tag may be missing (a paragraph, a list item, a cell...)
// has ended at this tag, because a browser ends it there.
bool endsImplicitly(const std::string& open, const Tag& tag) {
    const std::string& n = tag.name;
    if (!tag.end) {
        if (open == "p")
            return closesParagraph(n);
        if (open == "li")
            return n == "li";
        if (open == "dt" || open == "dd")
            return n == "dt" || n == "dd";
        if (open == "option")
            return n == "option" || n == "optgroup";
        if (open == "optgroup")
            return n == "optgroup";
        if (open == "td" || open == "th")
            return isOneOf(n, {"td", "th", "tr", "tbody", "thead", "tfoot"});
        if (open == "tr")
            return isOneOf(n, {"tr", "tbody", "thead", "tfoot"});
        if (open == "tbody" || open == "thead" || open == "tfoot")
            return isOneOf(n, {"tbody", "thead", "tfoot"});
        return false;
    }
    if (open == "p")
        return n != "p" && (closesParagraph(n) || isOneOf(n, {"body", "html", "td", "th", "caption",
                                                              "button", "object"}));
    if (open == "li")
        return isOneOf(n, {"ul", "ol", "menu", "body", "html"});
    if (open == "dt" || open == "dd")
        return isOneOf(n, {"dl", "body", "html"});
    if (open == "option" || open == "optgroup")
        return isOneOf(n, {"select", "datalist", "optgroup", "body", "html"}) && n != open;
    if (open == "td" || open == "th")
        return isOneOf(n, {"tr", "tbody", "thead", "tfoot", "table"});
    if (open == "tr" || open == "tbody" || open == "thead" || open == "tfoot")
        return isOneOf(n, {"tbody", "thead", "tfoot", "table"}) && n != open;
    return false;
}

// ---- Character references ----

struct NamedReference {
    std::string_view name;
    char32_t first, second;
};
constexpr NamedReference kNamedReferences[] = {
#include "NamedReferences.inc"
};

// The longest named reference the text after '&' at `at` begins with, or nullptr.
const NamedReference* longestNamedReference(std::string_view h, std::size_t at) {
    const NamedReference* lo = std::begin(kNamedReferences);
    const NamedReference* hi = std::end(kNamedReferences);
    const NamedReference* best = nullptr;
    for (std::size_t k = 0; at + 1 + k < h.size() && lo != hi; ++k) {
        const char c = h[at + 1 + k];
        // names sorted by their bytes: those holding c at k lie together, after the shorter ones
        lo = std::lower_bound(lo, hi, c, [k](const NamedReference& r, char ch) {
            return r.name.size() <= k || r.name[k] < ch;
        });
        hi = std::upper_bound(lo, hi, c,
                              [k](char ch, const NamedReference& r) { return ch < r.name[k]; });
        if (lo != hi && lo->name.size() == k + 1)
            best = lo;
    }
    return best;
}

// The character reference at `at` (a '&') appended, and its length; a '&' that begins none is
// appended as itself. A named reference that HTML does not know is kept as written.
std::size_t appendReference(std::string_view h, std::size_t at, std::string& out) {
    auto append = [&out](char32_t c) {
        if (c == 0xa0)
            c = ' '; // a no-break space separates words as any space does
        appendUtf8(out, c);
    };
    if (at + 1 < h.size() && h[at + 1] == '#') {
        std::size_t i = at + 2;
        const bool hex = i < h.size() && (h[i] == 'x' || h[i] == 'X');
        if (hex)
            ++i;
        const std::size_t digitsAt = i;
        std::uint32_t code = 0;
        for (; i < h.size(); ++i) {
            const char c = asciiLower(h[i]);
            const int digit = isAsciiDigit(c)               ? c - '0'
                              : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                            : -1;
            if (digit < 0)
                break;
            code = std::min<std::uint32_t>(
                code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit), 0x110000);
        }
        if (i == digitsAt) {
            out += '&';
            return 1;
        }
        if (i < h.size() && h[i] == ';')
            ++i;
        if (code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            code = 0xfffd;
        else if (code >= 0x80 && code <= 0x9f)
            code = cp1252CodePoint(static_cast<std::uint8_t>(code)); // as Windows-1252 has them
        append(code);
        return i - at;
    }
    if (const NamedReference* r = longestNamedReference(h, at)) {
        append(r->first);
        if (r->second)
            append(r->second);
        return r->name.size() + 1;
    }
    out += '&';
    return 1;
}

// ---- Encodings ----

const char* kUtf8Labels[] = {"unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8", "utf-8", "utf8",
                             "x-unicode20utf8",
                             // a page cannot declare UTF-16 for itself: such a page is UTF-8
                             "csunicode", "iso-10646-ucs-2", "ucs-2", "unicode", "unicodefeff",
                             "utf-16", "utf-16le", "utf-16be", "unicodefffe"};
const char* kWindows1252Labels[] = {
    "ansi_x3.4-1968", "ascii",           "cp1252",     "cp819",     "csisolatin1",
    "ibm819",         "iso-8859-1",      "iso-ir-100", "iso8859-1", "iso88591",
    "iso_8859-1",     "iso_8859-1:1987", "l1",         "latin1",    "us-ascii",
    "windows-1252",   "x-cp1252"};

// The charset a Content-Type value names ("text/html; charset=utf-8"), or nothing.
std::string charsetOfContentType(std::string_view value) {
    const std::string lower = lowered(value);
    for (std::size_t at = lower.find("charset"); at != npos; at = lower.find("charset", at + 1)) {
        std::size_t i = at + 7;
        while (i < lower.size() && isMarkupSpace(lower[i]))
            ++i;
        if (i >= lower.size() || lower[i] != '=')
            continue;
        ++i;
        while (i < lower.size() && isMarkupSpace(lower[i]))
            ++i;
        if (i < lower.size() && (lower[i] == '"' || lower[i] == '\'')) {
            const std::size_t close = lower.find(lower[i], i + 1);
            return close == npos ? std::string() : lower.substr(i + 1, close - i - 1);
        }
        std::size_t end = i;
        while (end < lower.size() && !isMarkupSpace(lower[end]) && lower[end] != ';')
            ++end;
        return lower.substr(i, end - i);
    }
    return {};
}

// The encoding the page's head declares, lower-cased and trimmed, or nothing. The head is read up
// to the first thing that belongs to the body.
std::string declaredCharset(std::string_view h) {
    for (std::size_t i = 0; i < h.size();) {
        if (h[i] != '<') {
            if (!isMarkupSpace(h[i]))
                return {}; // text: the body has begun
            ++i;
            continue;
        }
        if (const std::size_t next = skipNonTag(h, i)) {
            i = next;
            continue;
        }
        const bool endTag = i + 1 < h.size() && h[i + 1] == '/';
        if (i + 1 + endTag >= h.size() || !isAsciiLetter(h[i + 1 + endTag]))
            return {};
        const Tag tag = readTag(h, i);
        if (tag.next == npos)
            return {};
        i = tag.next;
        if (tag.end) {
            if (tag.name == "head" || tag.name == "html")
                continue;
            return {};
        }
        if (tag.name == "meta") {
            std::string label = tag.metaCharset;
            if (label.empty() && lowered(tag.metaHttpEquiv) == "content-type")
                label = charsetOfContentType(tag.metaContent);
            label = lowered(label);
            while (!label.empty() && isMarkupSpace(label.back()))
                label.pop_back();
            const std::size_t first = label.find_first_not_of(" \t\n\f\r");
            if (first != std::string::npos) {
                return label.substr(first);
            }
        } else if (tag.name == "script" || tag.name == "style" || tag.name == "title" ||
                   tag.name == "noscript") {
            std::size_t contentEnd;
            i = endOfRawText(h, i, tag.name, &contentEnd);
        } else if (!isOneOf(tag.name, {"html", "head", "link", "base", "template"})) {
            return {};
        }
    }
    return {};
}

// ---- Words ----

bool isWordLetter(char32_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return true;
    if (c == 0xaa || c == 0xb5 || c == 0xba)
        return true;
    if (c >= 0xc0 && c <= 0xff)
        return c != 0xd7 && c != 0xf7;
    // the other letters of Windows-1252: Œ œ Š š Ž ž Ÿ ƒ
    return c == 0x152 || c == 0x153 || c == 0x160 || c == 0x161 || c == 0x17d || c == 0x17e ||
           c == 0x178 || c == 0x192;
}

char32_t lowerLetter(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xc0 && c <= 0xde && c != 0xd7))
        return c + 32;
    if (c == 0x152 || c == 0x160 || c == 0x17d)
        return c + 1;
    if (c == 0x178)
        return 0xff;
    return c;
}

// The code point at `i` of a UTF-8 text and its length; a byte that begins no valid sequence is
// U+FFFD of length 1.
char32_t nextCodePoint(std::string_view s, std::size_t i, std::size_t* length) {
    const auto b = static_cast<unsigned char>(s[i]);
    *length = 1;
    if (b < 0x80)
        return b;
    const int more = b >= 0xc2 && b <= 0xdf   ? 1
                     : b >= 0xe0 && b <= 0xef ? 2
                     : b >= 0xf0 && b <= 0xf4 ? 3
                                              : 0;
    if (more == 0 || s.size() - i <= static_cast<std::size_t>(more))
        return 0xfffd;
    char32_t c = b & (0x3f >> more);
    for (int k = 1; k <= more; ++k) {
        const auto next = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((next & 0xc0) != 0x80)
            return 0xfffd;
        c = (c << 6) | (next & 0x3f);
    }
    if ((more == 2 && (c < 0x800 || (c >= 0xd800 && c <= 0xdfff))) ||
        (more == 3 && (c < 0x10000 || c > 0x10ffff)))
        return 0xfffd;
    *length = static_cast<std::size_t>(more) + 1;
    return c;
}

const std::unordered_set<std::string>& commonWords() {
    static const std::unordered_set<std::string> common{
        "the",   "and",   "for",  "are",  "but",   "not",   "you",  "all",  "any",   "can",
        "has",   "have",  "from", "into", "its",   "more",  "than", "that", "this",  "with",
        "when",  "which", "will", "your", "their", "them",  "they", "then", "there", "these",
        "those", "each",  "both", "such", "also",  "only",  "must", "over", "does",  "what",
        "where", "while", "who",  "whom", "been",  "being", "were", "was",  "had",   "how",
        "our",   "out",   "per",  "very", "via"};
    return common;
}

} // namespace

bool isValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t length;
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        if (nextCodePoint(bytes, i, &length) == 0xfffd && length == 1)
            return false;
        i += length;
    }
    return true;
}

PageEncoding pageEncodingOf(std::string_view bytes) {
    PageEncoding encoding;
    if (bytes.starts_with("\xef\xbb\xbf")) {
        encoding.bomLength = 3;
        return encoding;
    }
    if (bytes.starts_with("\xff\xfe") || bytes.starts_with("\xfe\xff")) {
        encoding.kind = bytes[0] == '\xff' ? PageEncoding::Utf16Le : PageEncoding::Utf16Be;
        encoding.bomLength = 2;
        return encoding;
    }
    const std::string label = declaredCharset(bytes);
    if (!label.empty()) {
        for (const char* name : kUtf8Labels)
            if (label == name)
                return encoding;
        for (const char* name : kWindows1252Labels)
            if (label == name) {
                encoding.kind = PageEncoding::Windows1252;
                return encoding;
            }
        encoding.unknownDeclaration = label;
    }
    encoding.kind = isValidUtf8(bytes) ? PageEncoding::Utf8 : PageEncoding::Windows1252;
    return encoding;
}

std::string decodePage(std::string_view bytes, const PageEncoding& encoding) {
    bytes.remove_prefix(std::min(encoding.bomLength, bytes.size()));
    switch (encoding.kind) {
    case PageEncoding::Windows1252:
        return cp1252ToUtf8(bytes);
    case PageEncoding::Utf16Le:
    case PageEncoding::Utf16Be: {
        std::u16string units;
        units.reserve(bytes.size() / 2 + 1);
        const bool little = encoding.kind == PageEncoding::Utf16Le;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const auto a = static_cast<unsigned char>(bytes[i]);
            const auto b = static_cast<unsigned char>(bytes[i + 1]);
            units += static_cast<char16_t>(little ? a | (b << 8) : (a << 8) | b);
        }
        std::string out = utf16ToUtf8(units);
        if (bytes.size() % 2)
            appendUtf8(out, 0xfffd);
        return out;
    }
    case PageEncoding::Utf8:
        break;
    }
    if (isValidUtf8(bytes))
        return std::string(bytes);
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t length;
        const char32_t c = nextCodePoint(bytes, i, &length);
        if (c == 0xfffd && length == 1 && static_cast<unsigned char>(bytes[i]) >= 0x80)
            appendUtf8(out, 0xfffd);
        else
            out.append(bytes.substr(i, length));
        i += length;
    }
    return out;
}

PageText readPageText(std::string_view h) {
    PageText page;
    std::string& text = page.text;
    std::string heading;
    enum { NoHeadingYet, InHeading, HeadingDone } headingState = NoHeadingYet;
    bool titleSeen = false;
    std::string leftOut;  // the element being left out, with everything inside it
    int leftOutDepth = 0; // elements of the same name open inside it
    int foreignDepth = 0; // inside <svg> or <math>

    auto appendText = [&](std::string_view piece) {
        if (!leftOut.empty())
            return;
        text += piece;
        if (headingState == InHeading)
            heading += piece;
    };
    auto separate = [&] {
        if (leftOut.empty()) {
            text += ' ';
            if (headingState == InHeading)
                heading += ' ';
        }
    };
    // the decoded content of an element whose content is text only (a title, a text area)
    auto decodedText = [&](std::string_view raw) {
        std::string out;
        for (std::size_t k = 0; k < raw.size();) {
            if (raw[k] == '&') {
                k += appendReference(raw, k, out);
            } else {
                const std::size_t amp = std::min(raw.find('&', k), raw.size());
                out.append(raw.substr(k, amp - k));
                k = amp;
            }
        }
        return out;
    };

    for (std::size_t i = 0; i < h.size();) {
        const char c = h[i];
        if (c == '&') {
            if (!leftOut.empty()) {
                ++i;
                continue;
            }
            std::string piece;
            i += appendReference(h, i, piece);
            appendText(piece);
            continue;
        }
        if (c != '<') {
            std::size_t next = i + 1;
            while (next < h.size() && h[next] != '<' && h[next] != '&')
                ++next;
            appendText(h.substr(i, next - i));
            i = next;
            continue;
        }
        if (const std::size_t next = skipNonTag(h, i)) {
            i = next;
            continue;
        }
        const bool endTag = i + 1 < h.size() && h[i + 1] == '/';
        if (i + 1 + endTag >= h.size() || !isAsciiLetter(h[i + 1 + endTag])) {
            appendText("<"); // a '<' that begins no tag is text
            ++i;
            continue;
        }
        const Tag tag = readTag(h, i);
        if (tag.next == npos)
            break; // the page ends inside a tag
        i = tag.next;
        const std::string& name = tag.name;

        if (!tag.end) {
            if (name == "meta") {
                const std::string content = lowered(tag.metaContent);
                if (lowered(tag.metaName) == "robots" && content.find("noindex") != npos)
                    page.wordsIndexed = false;
                continue;
            }
            if (isRawTextHidden(name) || (name == "title" && foreignDepth == 0) ||
                name == "textarea" || name == "xmp") {
                std::size_t contentEnd;
                const std::size_t after = endOfRawText(h, i, name, &contentEnd);
                const std::string_view content = h.substr(i, contentEnd - i);
                i = after;
                if (name == "title") {
                    if (!titleSeen)
                        page.title = decodedText(content);
                    titleSeen = true;
                } else if (name == "textarea" || name == "xmp") {
                    separate();
                    appendText(name == "xmp" ? std::string(content) : decodedText(content));
                    separate();
                }
                continue;
            }
            if (name == "plaintext") {
                separate();
                appendText(h.substr(i));
                break;
            }
        }

        if (!leftOut.empty()) {
            if (leftOutDepth == 0 && endsImplicitly(leftOut, tag)) {
                leftOut.clear(); // and the tag is read as any other
            } else {
                if (name == leftOut && !isVoid(name)) {
                    if (!tag.end)
                        ++leftOutDepth;
                    else if (leftOutDepth-- == 0)
                        leftOut.clear();
                }
                continue;
            }
        }

        if (!tag.end) {
            if (name == "svg" || name == "math") {
                if (!tag.selfClosing)
                    ++foreignDepth;
            } else if (((isLeftOut(name) || tag.noIndex) && !isVoid(name) &&
                        !(tag.selfClosing && foreignDepth > 0)) ||
                       (foreignDepth > 0 && (name == "title" || name == "desc") &&
                        !tag.selfClosing)) {
                if (separatesWords(name))
                    separate();
                leftOut = name;
                leftOutDepth = 0;
                continue;
            }
            if (isHeading(name) && headingState == NoHeadingYet)
                headingState = InHeading;
        } else {
            if ((name == "svg" || name == "math") && foreignDepth > 0)
                --foreignDepth;
        }
        if (separatesWords(name))
            separate();
        if (tag.end && isHeading(name) && headingState == InHeading)
            headingState = HeadingDone;
    }

    auto collapse = [](std::string& s) {
        std::size_t out = 0;
        for (char ch : s) {
            if (isMarkupSpace(ch) || ch == '\v') {
                if (out > 0 && s[out - 1] != ' ')
                    s[out++] = ' ';
            } else {
                s[out++] = ch;
            }
        }
        if (out > 0 && s[out - 1] == ' ')
            --out;
        s.resize(out);
    };
    collapse(page.title);
    if (page.title.empty()) {
        collapse(heading);
        page.title = std::move(heading);
    }
    collapse(text);
    return page;
}

void forEachIndexWord(std::string_view text, const std::function<void(std::string&)>& take) {
    const auto& common = commonWords();
    std::string word; // lower-cased, UTF-8
    auto finish = [&] {
        const auto stripTrail = [&] {
            while (!word.empty() && (word.back() == '\'' || word.back() == '-'))
                word.pop_back();
        };
        stripTrail();
        if (word.size() >= 2 && word.compare(word.size() - 2, 2, "'s") == 0) {
            word.resize(word.size() - 2); // a possessive: its stem
            stripTrail();
        }
        std::size_t characters = 0;
        bool letter = false;
        for (char ch : word) {
            characters += (static_cast<unsigned char>(ch) & 0xc0) != 0x80;
            letter = letter || !(isAsciiDigit(ch) || ch == '\'' || ch == '-');
        }
        if (characters >= 3 && letter && !common.count(word))
            take(word);
        word.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length;
        const char32_t c = nextCodePoint(text, i, &length);
        if (c == '&') {
            finish();
            // written like a character reference: "&foo;" is no word
            std::size_t j = i + 1;
            while (j < text.size() && isAsciiAlnum(text[j]))
                ++j;
            i = j > i + 1 && j < text.size() && text[j] == ';' ? j + 1 : i + 1;
            continue;
        }
        i += length;
        if (isWordLetter(c))
            appendUtf8(word, lowerLetter(c));
        else if (c >= '0' && c <= '9')
            word += static_cast<char>(c);
        else if ((c == '\'' || c == '-' || c == 0x2019) && !word.empty())
            word += c == '-' ? '-' : '\'';
        else
            finish();
    }
    finish();
}

std::vector<std::string> indexWordsOf(std::string_view text) {
    std::vector<std::string> words;
    forEachIndexWord(text, [&](std::string& word) { words.push_back(word); });
    return words;
}

} // namespace halcyra

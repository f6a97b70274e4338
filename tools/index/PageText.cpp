#include "PageText.h"

#include "HtmlTags.h"
#include "TextCodec.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

namespace halcyra {
namespace {

using namespace html;

bool isVoid(const std::string& name) {
    return isOneOf(name,
                   {"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr",
                    "img", "input", "keygen", "link", "meta", "param", "source", "track", "wbr"});
}

bool isHeading(const std::string& name) {
    return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
}

// Elements that stand apart from the words around them on the screen: blocks, table parts,
// list items, line breaks, pictures, an SVG picture's lines of text and form fields.
bool separatesWords(const std::string& name) {
    static const std::unordered_set<std::string> names{
        "address",  "article",    "aside",    "audio",    "blockquote", "body",     "br",
        "button",   "canvas",     "caption",  "center",   "col",        "colgroup", "dd",
        "details",  "dialog",     "dir",      "div",      "dl",         "dt",       "embed",
        "fieldset", "figcaption", "figure",   "footer",   "form",       "frameset", "h1",
        "h2",       "h3",         "h4",       "h5",       "h6",         "head",     "header",
        "hgroup",   "hr",         "html",     "iframe",   "img",        "input",    "legend",
        "li",       "listing",    "main",     "math",     "menu",       "meter",    "nav",
        "object",   "ol",         "optgroup", "option",   "output",     "p",        "pre",
        "progress", "search",     "section",  "select",   "summary",    "svg",      "table",
        "tbody",    "td",         "text",     "textarea", "tfoot",      "th",       "thead",
        "title",    "tr",         "ul",       "video",    "xmp"};
    return names.count(name) != 0;
}

// Elements whose content is not text: read past up to their own end tag, markup and all.
bool isRawTextHidden(const std::string& name) {
    return isOneOf(name, {"script", "style", "noscript", "iframe", "noembed", "noframes"});
}

// Elements left out with everything inside them: what is the same on every page, what is never
// shown, and the fallback text a browser shows only when it cannot play or draw.
bool isLeftOut(const std::string& name) {
    return isOneOf(name, {"nav", "footer", "template", "video", "audio", "canvas"});
}

// Whether an <input> of this type shows its value as text: a text field's text, a button's
// label. A hidden field, a password, a check box and the like do not.
bool showsValue(const std::string& type) {
    return !isOneOf(type,
                    {"hidden", "password", "checkbox", "radio", "file", "image", "range", "color"});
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

} // namespace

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
        if (foreignDepth > 0 && h.compare(i, 9, "<![CDATA[") == 0) {
            // in a picture or a formula, a CDATA section is text, read as it is written
            const std::size_t end = std::min(h.find("]]>", i + 9), h.size());
            appendText(h.substr(i + 9, end - i - 9));
            i = std::min(end + 3, h.size());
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
            } else if (((isLeftOut(name) || tag.unread || tag.navigation) && !isVoid(name) &&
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
            if (name == "input" && tag.hasValue && !tag.unread && showsValue(tag.type)) {
                separate();
                appendText(decodedText(tag.value));
            }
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

} // namespace halcyra

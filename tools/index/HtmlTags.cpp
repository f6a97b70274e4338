/*
 * Reads markup piece by piece, straight from the page's bytes and without building a tree. Each
 * reader takes the whole page and an offset and returns the offset at which to go on, so the
 * caller holds the only position and nothing is shared between calls. At a '<', skipNonTag tells
 * whether a comment or declaration stands there; readTag may be called only where a tag name
 * begins. endOfRawText is for elements whose content is not markup, and finds their closing tag by
 * name alone.
 */
#include "HtmlTags.h"

#include <algorithm>

namespace halcyra::html {
namespace {

bool startsWithNoCase(std::string_view s, std::size_t at, std::string_view lowerPrefix) {
    // The first test keeps the subtraction from wrapping round. Only `s` is lower-cased in the
    // comparison, so a prefix with a capital letter would never match.
    if (at > s.size() || s.size() - at < lowerPrefix.size())
        return false;
    for (std::size_t i = 0; i < lowerPrefix.size(); ++i)
        if (asciiLower(s[at + i]) != lowerPrefix[i])
            return false;
    return true;
}

// Whether a style attribute hides its element: its last display declaration says none.
bool styleHides(std::string_view style) {
    bool hides = false;
    while (!style.empty()) {
        // With no semicolon left, the minimum turns npos into the full length, so the last
        // declaration is read too and the loop then ends on an empty view.
        const std::size_t semicolon = std::min(style.find(';'), style.size());
        const std::string_view declaration = style.substr(0, semicolon);
        style.remove_prefix(std::min(semicolon + 1, style.size()));
        const std::size_t colon = declaration.find(':');
        if (colon == npos || lowered(trimmedMarkupSpace(declaration.substr(0, colon))) != "display")
            continue;
        std::string value = lowered(trimmedMarkupSpace(declaration.substr(colon + 1)));
        if (const std::size_t important = value.find('!'); important != npos)
            value = std::string(trimmedMarkupSpace(std::string_view(value).substr(0, important)));
        // Overwritten by each display declaration: "display:none; display:block" ends as false,
        // and "display: NONE !important" gives true.
        hides = value == "none";
    }
    return hides;
}

} // namespace

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = asciiLower(c);
    return out;
}

std::string_view trimmedMarkupSpace(std::string_view s) {
    while (!s.empty() && isMarkupSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isMarkupSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

Tag readTag(std::string_view h, std::size_t at) {
    // `next` starts as npos and is set only on reaching the closing '>', so every other way out
    // reports a tag the page cuts short.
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
            // Holds only when '>' follows at once: "<br/>" is self-closing, "<br/ >" is not.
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
            // A second position looks past white space for '='. Only when one is found does `i`
            // move up to it, so in "<div hidden class=x>" the attribute hidden gets an empty value
            // and class is read next.
            std::size_t j = i;
            while (j < h.size() && isMarkupSpace(h[j]))
                ++j;
            std::string_view value;
            if (j < h.size() && h[j] == '=') {
                ++j;
                while (j < h.size() && isMarkupSpace(h[j]))
                    ++j;
                if (j < h.size() && (h[j] == '"' || h[j] == '\'')) {
                    // A '>' between the quotes belongs to the value and does not end the tag.
                    const std::size_t close = h.find(h[j], j + 1);
                    if (close == npos)
                        return tag; // the page ends inside the value
                    value = h.substr(j + 1, close - j - 1);
                    j = close + 1;
                } else {
                    const std::size_t valueAt = j;
                    // A slash does not end an unquoted value: "<a href=x/>" has the value "x/" and
                    // is not self-closing.
                    while (j < h.size() && !isMarkupSpace(h[j]) && h[j] != '>')
                        ++j;
                    value = h.substr(valueAt, j - valueAt);
                }
                i = j;
            }
            // Marks of being unread add up: a later hidden="until-found" or harmless style does
            // not clear an earlier data-noindex, which counts whatever its value.
            if (name == "data-noindex")
                tag.unread = true;
            else if (name == "hidden")
                // "until-found" content is found by a search of the page, which shows it
                tag.unread = tag.unread || lowered(value) != "until-found";
            else if (name == "style")
                tag.unread = tag.unread || styleHides(value);
            else if (name == "role")
                // the first of the roles listed is the element's (the others are fallbacks)
                tag.navigation =
                    lowered(trimmedMarkupSpace(value).substr(
                        0, trimmedMarkupSpace(value).find_first_of(" \t\n\f\r"))) == "navigation";
            else if (name == "name")
                tag.metaName = value;
            else if (name == "content")
                tag.metaContent = value;
            else if (name == "charset")
                tag.metaCharset = value;
            else if (name == "http-equiv")
                tag.metaHttpEquiv = value;
            else if (name == "type")
                tag.type = lowered(trimmedMarkupSpace(value));
            else if (name == "value") {
                tag.value = value;
                // Tells value="" from a tag without the attribute, since both leave the text
                // empty.
                tag.hasValue = true;
            }
        }
    }
    return tag;
}

std::size_t skipNonTag(std::string_view h, std::size_t at) {
    const auto toGreater = [&](std::size_t from) {
        const std::size_t gt = h.find('>', from);
        return gt == npos ? h.size() : gt + 1;
    };
    // compare shortens its range at the page's end, so a cut-off "<!-" simply does not match and
    // needs no length check.
    if (h.compare(at, 4, "<!--") == 0) {
        if (h.compare(at + 4, 1, ">") == 0)
            return at + 5; // <!-->
        if (h.compare(at + 4, 2, "->") == 0)
            return at + 6; // <!--->
        // The search moves on by one character, not two, so that an extra dash is no obstacle: in
        // "<!--a--->" the first "--" is followed by a dash, the next by '>'.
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
    // Zero cannot be mistaken for an end, because an end lies beyond `at`.
    return 0;
}

std::size_t endOfRawText(std::string_view h, std::size_t from, std::string_view name,
                         std::size_t* contentEnd) {
    for (std::size_t k = h.find("</", from); k != npos; k = h.find("</", k + 2)) {
        const std::size_t after = k + 2 + name.size();
        // The character after the name decides: "</scripted>" does not close a script. In
        // "a<b</script >c" the content ends at 3 and reading goes on at 13. `name` must be given
        // in lower case.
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

} // namespace halcyra::html

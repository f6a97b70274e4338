#include "PageText.h"

#include "TextCodec.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_set>

namespace halcyra {
namespace {

bool startsWithNoCase(std::string_view s, std::size_t at, std::string_view prefix) {
    if (s.size() - at < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[at + i])) != prefix[i])
            return false;
    return true;
}

// The tag's name, lower-cased ("p", "/p", "!--"), and where the tag ends.
struct Tag {
    std::string name;
    std::size_t end;
    bool noIndex;
    std::string_view whole; // from '<' to '>'
};

Tag readTag(std::string_view html, std::size_t at) {
    Tag tag{{}, std::string_view::npos, false, {}};
    std::size_t i = at + 1;
    while (i < html.size() && !std::isspace(static_cast<unsigned char>(html[i])) &&
           html[i] != '>' && !(html[i] == '/' && i > at + 1))
        tag.name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[i++])));
    char quote = 0;
    for (; i < html.size(); ++i) {
        if (quote) {
            quote = html[i] == quote ? 0 : quote;
        } else if (html[i] == '"' || html[i] == '\'') {
            quote = html[i];
        } else if (html[i] == '>') {
            tag.end = i + 1;
            tag.whole = html.substr(at, tag.end - at);
            break;
        } else if (startsWithNoCase(html, i, "data-noindex")) {
            tag.noIndex = true;
        }
    }
    return tag;
}

const std::array<std::pair<std::string_view, char32_t>, 20> kNamed{{
    {"amp", '&'},     {"lt", '<'},      {"gt", '>'},       {"quot", '"'},     {"apos", '\''},
    {"nbsp", ' '},    {"middot", 0xb7}, {"ndash", 0x2013}, {"mdash", 0x2014}, {"laquo", 0xab},
    {"raquo", 0xbb},  {"copy", 0xa9},   {"eacute", 0xe9},  {"egrave", 0xe8},  {"agrave", 0xe0},
    {"ccedil", 0xe7}, {"uuml", 0xfc},   {"ouml", 0xf6},    {"auml", 0xe4},    {"times", 0xd7},
}};

// A character reference at `at` ("&amp;", "&#233;", "&#xE9;"): appended, and its length; 0 when
// there is none.
std::size_t decodeReference(std::string_view html, std::size_t at, std::string& out) {
    const std::size_t semi = html.find(';', at);
    if (semi == std::string_view::npos || semi - at > 10)
        return 0;
    const std::string_view body = html.substr(at + 1, semi - at - 1);
    char32_t code = 0;
    if (body.size() > 1 && body[0] == '#') {
        const bool hex = body[1] == 'x' || body[1] == 'X';
        for (char c : body.substr(hex ? 2 : 1)) {
            const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                              : hex && std::isxdigit(static_cast<unsigned char>(c))
                                  ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                                  : -1;
            if (digit < 0 || code > 0x10ffff)
                return 0;
            code = code * (hex ? 16 : 10) + static_cast<char32_t>(digit);
        }
    } else {
        const auto it = std::find_if(kNamed.begin(), kNamed.end(),
                                     [&](const auto& n) { return n.first == body; });
        if (it == kNamed.end())
            return 0;
        code = it->second;
    }
    appendUtf8(out, code);
    return semi - at + 1;
}

bool isBlock(const std::string& name) {
    static const std::unordered_set<std::string> blocks{
        "p",       "/p",       "br",    "div",    "/div",  "li",      "/li",      "h1",   "/h1",
        "h2",      "/h2",      "h3",    "/h3",    "td",    "/td",     "th",       "/th",  "tr",
        "/tr",     "ul",       "/ul",   "ol",     "/ol",   "section", "/section", "main", "/main",
        "article", "/article", "title", "/title", "table", "/table"};
    return blocks.count(name) != 0;
}

// Elements whose content is never read.
bool isSkipped(const std::string& name) {
    return name == "script" || name == "style" || name == "nav" || name == "footer" ||
           name == "noscript" || name == "template" || name == "head";
}

std::string collapsed(const std::string& s) {
    std::string out;
    for (char c : s) {
        const bool space = std::isspace(static_cast<unsigned char>(c));
        if (space && (out.empty() || out.back() == ' '))
            continue;
        out += space ? ' ' : c;
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

} // namespace

PageText readPageText(std::string_view html) {
    PageText page;
    std::string heading, text;
    std::string skipUntil; // the closing tag that ends a skipped element
    int skipDepth = 0;     // nested elements of the same name inside it
    bool inTitle = false, inHeading = false;
    for (std::size_t i = 0; i < html.size();) {
        if (html[i] == '<') {
            if (html.compare(i, 4, "<!--") == 0) {
                const std::size_t end = html.find("-->", i + 4);
                i = end == std::string_view::npos ? html.size() : end + 3;
                continue;
            }
            const Tag tag = readTag(html, i);
            i = tag.end == std::string_view::npos ? html.size() : tag.end;
            if (tag.name == "meta") {
                std::string lower(tag.whole);
                for (char& c : lower)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (lower.find("robots") != std::string::npos &&
                    lower.find("noindex") != std::string::npos)
                    page.wordsIndexed = false;
                continue;
            }
            if (tag.name == "title") {
                inTitle = true; // read wherever it is, the skipped head included
                continue;
            }
            if (tag.name == "/title") {
                inTitle = false;
                continue;
            }
            if (!skipUntil.empty()) {
                if (tag.name == skipUntil.substr(1))
                    ++skipDepth;
                else if (tag.name == skipUntil && skipDepth-- == 0)
                    skipUntil.clear();
                continue;
            }
            if ((isSkipped(tag.name) || tag.noIndex) && !tag.name.empty() && tag.name[0] != '/' &&
                tag.name != "br" && tag.name != "img" && tag.name.back() != '/') {
                skipUntil = "/" + tag.name;
                skipDepth = 0;
                continue;
            }
            if (tag.name == "h1" && page.title.empty() && heading.empty())
                inHeading = true;
            if (tag.name == "/h1")
                inHeading = false;
            if (isBlock(tag.name))
                text += ' ';
            continue;
        }
        std::string piece;
        std::size_t used = html[i] == '&' ? decodeReference(html, i, piece) : 0;
        if (used == 0) {
            piece = std::string(1, html[i]);
            used = 1;
        }
        i += used;
        if (inTitle)
            page.title += piece;
        else if (skipUntil.empty()) {
            text += piece;
            if (inHeading)
                heading += piece;
        }
    }
    page.title = collapsed(page.title);
    if (page.title.empty())
        page.title = collapsed(heading);
    page.text = collapsed(text);
    return page;
}

std::vector<std::string> indexWordsOf(std::string_view text) {
    static const std::unordered_set<std::string> common{
        "the",   "and",   "for",  "are",  "but",   "not",   "you",  "all",  "any",   "can",
        "has",   "have",  "from", "into", "its",   "more",  "than", "that", "this",  "with",
        "when",  "which", "will", "your", "their", "them",  "they", "then", "there", "these",
        "those", "each",  "both", "such", "also",  "only",  "must", "over", "does",  "what",
        "where", "while", "who",  "whom", "been",  "being", "were", "was",  "had",   "how",
        "our",   "out",   "per",  "very", "via"};
    auto isLetter = [](char32_t c) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == 0xb5)
            return true;
        return c >= 0xc0 && c <= 0xff && c != 0xd7 && c != 0xf7 && cp1252ByteFor(c).has_value();
    };
    auto lower = [](char32_t c) {
        return (c >= 'A' && c <= 'Z') || (c >= 0xc0 && c <= 0xde && c != 0xd7) ? c + 32 : c;
    };
    std::vector<std::string> words;
    const std::u32string points = utf8ToCodePoints(text);
    std::u32string word;
    auto finish = [&] {
        while (!word.empty() && !isLetter(word.back()))
            word.pop_back(); // a trailing ' or -
        if (word.size() >= 3 &&
            !(word.size() > 2 && word[word.size() - 2] == '\'' && word.back() == 's')) {
            std::string utf8;
            for (char32_t c : word)
                appendUtf8(utf8, c);
            if (!common.count(utf8))
                words.push_back(std::move(utf8));
        }
        word.clear();
    };
    for (char32_t c : points) {
        if (isLetter(c))
            word += lower(c);
        else if ((c == '\'' || c == '-' || c == 0x2019) && !word.empty())
            word += c == 0x2019 ? U'\'' : c;
        else
            finish();
    }
    finish();
    return words;
}

} // namespace halcyra

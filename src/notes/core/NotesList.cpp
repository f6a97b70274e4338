/*
 * Puts a course's notes in order and builds the HTML page that lists them. notesInCourseOrder
 * matches each note with the page list to find its place and title; notesListPage then writes the
 * result as it stands, without sorting again. Note text, titles and addresses come from outside
 * the markup, so each passes through escaped on its way into the page.
 */
#include "NotesList.h"

#include "NotePages.h"

#include <algorithm>
#include <map>

namespace halcyra {
namespace {

// Quotes are replaced as well as the angle brackets, because the result also stands inside a
// double-quoted href.
std::string escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A page's name in an address: what an address could take for something else, escaped.
std::string inAddress(const std::string& page) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : page) {
        // Unsigned, so that a byte above 0x7F gives indexes from 0 to 15 below: "é", bytes C3 A9,
        // becomes "%C3%A9".
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~' || c == '/')
            out += c;
        else
            out += {'%', hex[b >> 4], hex[b & 0xF]};
    }
    return out;
}

bool blank(const std::string& s) {
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}

constexpr const char* kStyle =
    "body{font-family:sans-serif;color:#1d2b3a;margin:32px 48px;max-width:60em}"
    "h1{font-size:1.6em;color:#1f5f9e;border-bottom:2px solid #1f5f9e;padding-bottom:6px}"
    "ol{list-style:none;padding:0}"
    "li{margin:0 0 18px;padding:10px 14px;background:#f3f7fb;border-left:4px solid #1f5f9e;"
    "break-inside:avoid}"
    "h2{font-size:1.1em;margin:0 0 6px}"
    "a{color:#1f5f9e}"
    ".note{white-space:pre-wrap;overflow-wrap:anywhere}"
    "@media print{body{margin:0}li{background:none;border-left:2px solid #999}a{color:inherit;"
    "text-decoration:none}}";

} // namespace

std::vector<ListedNote> notesInCourseOrder(const std::vector<Note>& notes,
                                           const std::vector<PageInList>& pageList) {
    std::map<std::string, std::size_t> place;
    // try_emplace keeps the first place of a page that is listed twice.
    for (std::size_t i = 0; i < pageList.size(); ++i)
        place.try_emplace(pageList[i].page, i);
    // Holds pointers into `notes`, so sorting moves no note texts.
    std::vector<std::pair<const Note*, std::size_t>> ordered;
    for (const Note& n : notes) {
        const auto found = place.find(n.page);
        // The list's size stands for "not listed": with three listed pages, at 0 to 2, an unlisted
        // one gets 3 and sorts after them all. The same value tells the loop below not to index
        // pageList.
        ordered.emplace_back(&n, found == place.end() ? pageList.size() : found->second);
    }
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        // Unlisted pages share one place, so the page name decides among them.
        return a.second != b.second ? a.second < b.second : a.first->page < b.first->page;
    });
    std::vector<ListedNote> out;
    for (const auto& [note, at] : ordered) {
        std::string title = at < pageList.size() ? pageList[at].title : std::string();
        // A title of white space alone counts as none; otherwise the link would have nothing to
        // click.
        if (blank(title))
            title = note->title;
        if (blank(title))
            title = note->page;
        out.push_back({note->page, title, note->text});
    }
    return out;
}

std::string notesListPage(const std::vector<ListedNote>& notes, const std::string& courseAddress,
                          ScreenClass screenClass) {
    // The policy blocks every load and script and allows only inline styles, which the style
    // element here needs.
    std::string html =
        std::string("<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
                    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                    "style-src 'unsafe-inline'\"><title>") +
        kNotesListTitle + "</title><style>" + kStyle + "</style></head><body><h1>" +
        kNotesListTitle + "</h1>";
    if (notes.empty()) {
        html += "<p>You have no notes on this course yet. On a page of the course, Alt+O (or "
                "&quot;Note on this page...&quot; in the menu of a right click on the page) opens "
                "a box for your note on it.</p>";
    } else {
        html += "<p>" + std::to_string(notes.size()) + (notes.size() == 1 ? " note" : " notes") +
                ", in the order of the course. A title opens its page; Back returns to the page "
                "you were on.</p><ol>";
        // The page name is percent-encoded first and the whole address HTML-escaped after: the two
        // guard different readers, the address parser and the HTML parser. The line ends of a note
        // stay as typed, and the pre-wrap style shows them.
        for (const ListedNote& n : notes)
            html += "<li><h2><a href=\"" +
                    escaped(courseAddress + inAddress(pageShowingNote(n.page, screenClass))) +
                    "\">" + escaped(n.title) + "</a></h2><div class=\"note\">" + escaped(n.text) +
                    "</div></li>";
        html += "</ol>";
    }
    return html + "</body></html>";
}

} // namespace halcyra

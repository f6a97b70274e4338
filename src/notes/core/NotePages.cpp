/*
 * Decides under which page's name a note is kept, and which page to open for a kept note. Layouts
 * of one module for different classes share the note of its start page, and contents pages share
 * one fixed name. pageShowingNote() needs to turn back only that fixed name, since other notes are
 * kept under a page that can be shown itself.
 */
#include "NotePages.h"

#include "PageKinds.h"

namespace halcyra {
namespace {

constexpr const char* kContentsNotePage = "zra.zr";

// "mod07c.zr" is the layout of module 7 for class 3: its start page is "zr070001.zr".
std::optional<std::string> startPageOfLayout(const std::string& page, const char* startSuffix) {
    if (page.size() != 9 || page.compare(6, 3, ".zr") != 0 || page[5] < 'a' || page[5] > 'k')
        return std::nullopt;
    const std::string module = page.substr(3, 2);
    const std::string start = "zr" + module + startSuffix;
    // The built name is checked, so a module without such a start page yields nothing and the
    // caller falls back to the page itself.
    const PageKind kind = classifyPage(start);
    if (kind != PageKind::ModuleStart && kind != PageKind::ObjectivesStart)
        return std::nullopt;
    return start;
}

} // namespace

std::optional<std::string> notePageFor(const std::string& page) {
    if (page.empty())
        return std::nullopt;
    switch (classifyPage(page)) {
    // These pages carry no note.
    case PageKind::VideoTrigger:
    case PageKind::NarrationTrigger:
    case PageKind::SearchPage:
    case PageKind::IndexPage:
    case PageKind::HistoryPage:
        return std::nullopt;
    case PageKind::ContentsPage:
        return kContentsNotePage;
    case PageKind::ModulePage:
        return startPageOfLayout(page, "0001.zr").value_or(page);
    case PageKind::ObjectivesPage:
        return startPageOfLayout(page, "0002.zr").value_or(page);
    default:
        return page;
    }
}

std::string pageShowingNote(const std::string& notePage, ScreenClass screenClass) {
    return notePage == kContentsNotePage ? contentsPageForClass(screenClass) : notePage;
}

} // namespace halcyra

#pragma once

#include "NotesFormat.h"
#include "ScreenClass.h"

#include <string>
#include <vector>

namespace halcyra {

// A page of the course's page list (files.zr), in the list's order.
struct PageInList {
    std::string page;
    std::string title;
};

// A note as the list of all notes shows it.
struct ListedNote {
    std::string page;
    std::string title;
    std::string text;
    bool operator==(const ListedNote&) const = default;
};

// The notes in the course's order: the pages of its page list in the list's order, then those it
// does not list, by name. Each is titled as the page list titles its page, else as the page was
// titled when the note was written, else by the page's name.
std::vector<ListedNote> notesInCourseOrder(const std::vector<Note>& notes,
                                           const std::vector<PageInList>& pageList);

// The page of the viewer's own that lists them, each title a link to the page of the course that
// shows its note on a screen of the class. It holds no script and loads nothing.
std::string notesListPage(const std::vector<ListedNote>& notes, const std::string& courseAddress,
                          ScreenClass screenClass);

// The title of that page.
inline constexpr const char* kNotesListTitle = "Your notes on the course";

} // namespace halcyra

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace halcyra {

// A trainee's note on a page of a course.
struct Note {
    std::string course; // the course as its setting names it
    std::string page;   // the page's name ("zr020005.zr")
    std::string title;  // the page's title when the note was written
    std::string text;   // as typed (UTF-8), line ends and all
    bool operator==(const Note&) const = default;
};

// The notes file holds the notes of every course, a record a note:
//
//   halcyra-notes 1
//   note <course bytes> <page bytes> <title bytes> <text bytes> <CRC-32 of the four, hex>
//   <course>
//   <page>
//   <title>
//   <text>
//
// each field followed by a line feed. The lengths say where each field ends, so a text holds
// anything (line ends, a line that looks like a record); the check sum tells a damaged record from
// a whole one, and the reader finds the next whole record after a damaged one.
std::string formatNotesFile(std::vector<Note> notes);

// Whether a note can be kept as it is and read back: a course, a page name that stays under the
// course's address, a title and a text within their sizes. The file never holds another.
bool keepableNote(const Note& note);
inline constexpr std::size_t kTitleBytesLimit = 4096;

struct ReadNotes {
    enum class State {
        Whole,   // every byte read (an empty file too)
        Damaged, // what was whole is read; the rest could not be
        Newer,   // written by a newer version of the viewer, in a form this one cannot read
    };
    State state = State::Whole;
    std::vector<Note> notes;
};
ReadNotes parseNotesFile(std::string_view bytes);

} // namespace halcyra

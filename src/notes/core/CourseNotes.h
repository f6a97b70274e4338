#pragma once

#include "NotesFormat.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace halcyra {

// The notes of one course as the viewer holds them, and what of them is not in the file yet.
class CourseNotes {
public:
    explicit CourseNotes(std::string course) : course_(std::move(course)) {}

    const std::string& course() const { return course_; }
    const Note* on(const std::string& page) const;
    std::vector<Note> all() const;

    enum class Outcome {
        Kept,      // the note is the text now
        Removed,   // the text was empty: the page has no note any more
        Unchanged, // the same text as before
        TooLong,   // more characters than a note holds: nothing changed
        Refused,   // a page whose note cannot be kept (no course page)
    };
    // The text typed on the page, whose title is the one given.
    Outcome write(const std::string& page, const std::string& title, const std::string& text);

    // A change not in the file yet: the page's note, or nothing when it was removed, as of the
    // change counted `revision`.
    struct Change {
        std::string page;
        std::optional<Note> note;
        unsigned revision = 0;
        bool operator==(const Change&) const = default;
    };
    std::vector<Change> unwritten() const;
    bool hasUnwritten() const { return !unwritten_.empty(); }
    // The changes are in the file: those not changed again since are written.
    void written(const std::vector<Change>& changes);
    // The course's notes as the file holds them (another viewer of the user's may have written
    // some): taken for every page without a change of this viewer's that is not written yet.
    void take(const std::vector<Note>& fileNotes);

private:
    std::string course_;
    std::map<std::string, Note> notes_;
    std::map<std::string, unsigned> unwritten_; // page, and the revision of its last change
    unsigned revision_ = 0;
};

// What the file holds once the changes of a course are made to what it holds now: the notes of
// every other course, and of the course's other pages, stay as they are.
std::vector<Note> withChanges(std::vector<Note> fileNotes, const std::string& course,
                              const std::vector<CourseNotes::Change>& changes);

} // namespace halcyra

/*
 * Keeps a course's notes by page, with a revision for each change the file lacks. write() records
 * changes, unwritten() hands them out, and written() clears those that have reached the file.
 * take() brings in the file's notes around the pending ones, and withChanges() merges changes into
 * the file's list.
 */
#include "CourseNotes.h"

#include "NoteText.h"

#include <algorithm>

namespace halcyra {
namespace {

// The longest start of a UTF-8 text that fits in `bytes`, no character cut in two.
std::string cutToBytes(const std::string& text, std::size_t bytes) {
    if (text.size() <= bytes)
        return text;
    // The byte at `end` is the first one left out; while it continues a character, the cut moves
    // back. "aé" has three bytes: cut to two, `end` goes from 2 to 1 and "a" remains.
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace

const Note* CourseNotes::on(const std::string& page) const {
    const auto found = notes_.find(page);
    return found == notes_.end() ? nullptr : &found->second;
}

std::vector<Note> CourseNotes::all() const {
    std::vector<Note> out;
    for (const auto& [page, note] : notes_)
        out.push_back(note);
    return out;
}

CourseNotes::Outcome CourseNotes::write(const std::string& page, const std::string& title,
                                        const std::string& text) {
    if (characterCount(text) > kNoteCharacterLimit)
        return Outcome::TooLong;
    const auto found = notes_.find(page);
    if (isBlankNote(text)) {
        if (found == notes_.end())
            return Outcome::Unchanged;
        notes_.erase(found);
        // The removal is recorded too, or the page's note would stay in the file and come back
        // with take().
        unwritten_[page] = ++revision_;
        return Outcome::Removed;
    }
    Note note{course_, page, cutToBytes(title, kTitleBytesLimit), text};
    if (!keepableNote(note))
        return Outcome::Refused;
    // The title is not compared: a new title with the same text makes no change.
    if (found != notes_.end() && found->second.text == text)
        return Outcome::Unchanged;
    notes_[page] = std::move(note);
    unwritten_[page] = ++revision_;
    return Outcome::Kept;
}

std::vector<CourseNotes::Change> CourseNotes::unwritten() const {
    std::vector<Change> changes;
    for (const auto& [page, revision] : unwritten_) {
        const Note* note = on(page);
        changes.push_back({page, note ? std::optional<Note>(*note) : std::nullopt, revision});
    }
    return changes;
}

void CourseNotes::written(const std::vector<Change>& changes) {
    // If revision 4 was handed out and the page changed again as 5, the report of 4 leaves the
    // entry, and 5 is still to be written.
    for (const Change& change : changes)
        if (const auto found = unwritten_.find(change.page);
            found != unwritten_.end() && found->second == change.revision)
            unwritten_.erase(found);
}

void CourseNotes::take(const std::vector<Note>& fileNotes) {
    // Notes gone from the file are dropped here, while pages with a pending change keep their
    // state, a pending removal included.
    for (auto it = notes_.begin(); it != notes_.end();)
        it = unwritten_.contains(it->first) ? std::next(it) : notes_.erase(it);
    for (const Note& note : fileNotes)
        if (note.course == course_ && !unwritten_.contains(note.page))
            notes_[note.page] = note;
}

std::vector<Note> withChanges(std::vector<Note> fileNotes, const std::string& course,
                              const std::vector<CourseNotes::Change>& changes) {
    // The old notes of the changed pages go first; a removal then adds nothing, and a changed note
    // is put at the end.
    std::erase_if(fileNotes, [&](const Note& n) {
        return n.course == course &&
               std::any_of(changes.begin(), changes.end(),
                           [&](const CourseNotes::Change& c) { return c.page == n.page; });
    });
    for (const CourseNotes::Change& change : changes)
        if (change.note)
            fileNotes.push_back(*change.note);
    return fileNotes;
}

} // namespace halcyra

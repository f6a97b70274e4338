/*
 * Reads the notes file, and writes changes into it by reading it afresh, merging and replacing it
 * under a lock. load() takes no lock and gives back what could be read along with the problem, if
 * there is one. write() stops before touching the notes when they are unreadable or newer than
 * this viewer understands, and moves a damaged file away first.
 */
#include "NotesFile.h"

#include "DurableFile.h"

#include <filesystem>
#include <system_error>

namespace halcyra {

NotesFile::NotesFile(std::string path, int lockWaitMs)
    : path_(std::move(path)), lockWaitMs_(lockWaitMs) {}

NotesFile::Loaded NotesFile::load() const {
    const WholeFile file = readWholeFile(path_);
    if (file.outcome == WholeFile::Outcome::Unreadable)
        return {{}, file.problem};
    ReadNotes read = parseNotesFile(file.bytes);
    switch (read.state) {
    case ReadNotes::State::Whole:
        return {std::move(read.notes), std::nullopt};
    case ReadNotes::State::Damaged:
        return {std::move(read.notes), path_ +
                                           " is damaged: the notes that are whole are read, and "
                                           "the file is set aside before it is next written"};
    case ReadNotes::State::Newer:
        break;
    }
    return {{}, path_ + " was written by a newer version of the viewer"};
}

std::string NotesFile::asidePath() const {
    std::error_code error;
    for (int n = 1;; ++n) {
        // The first name has no number, the second ends in "-2". The link itself is looked at, not
        // its target, so a dangling link counts as a name in use.
        const std::string aside = path_ + ".damaged" + (n == 1 ? "" : "-" + std::to_string(n));
        if (!std::filesystem::exists(std::filesystem::symlink_status(aside, error)))
            return aside;
    }
}

NotesFile::Written NotesFile::write(const std::string& course,
                                    const std::vector<CourseNotes::Change>& changes) const {
    std::error_code error;
    // The lock file lies in the same directory as the notes, so the directory has to be there
    // before the lock is tried.
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), error);
    // Taken before the file is read: were it taken later, another viewer could write between the
    // reading and the replacing, and its notes would be lost.
    const LockAttempt lock = lockFile(path_ + ".lock", lockWaitMs_);
    if (!lock.lock)
        return {lock.problem, {}};
    // What another viewer wrote since this one read the file is taken as it stands now.
    const WholeFile file = readWholeFile(path_);
    if (file.outcome == WholeFile::Outcome::Unreadable)
        return {file.problem + ": nothing is written over it", {}};
    ReadNotes read = parseNotesFile(file.bytes);
    if (read.state == ReadNotes::State::Newer)
        return {path_ + " was written by a newer version of the viewer: nothing is written over it",
                {}};
    // The notes that were whole are already in `read`, so they go into the new file even though
    // the old one is moved away.
    if (read.state == ReadNotes::State::Damaged) {
        const std::string aside = asidePath();
        std::filesystem::rename(path_, aside, error);
        if (error)
            return {path_ + " is damaged and cannot be set aside as " + aside + ": " +
                        error.message(),
                    {}};
    }
    std::vector<Note> notes = withChanges(std::move(read.notes), course, changes);
    if (auto problem = replaceFileDurably(path_, formatNotesFile(notes)))
        return {std::move(problem), {}};
    return {std::nullopt, std::move(notes)};
}

} // namespace halcyra

#pragma once

#include "CourseNotes.h"
#include "NotesFormat.h"

#include <optional>
#include <string>
#include <vector>

namespace halcyra {

// The trainee's notes file, which holds the notes of every course. It is replaced whole at each
// write (never written in place), so that it is read at any time without a lock; writes take
// turns under the lock file beside it, and each write takes the notes as the file holds them at
// that moment, changing only the pages this viewer changed: two viewers of the user's, of two
// courses or of one, keep each other's notes. A damaged file is set aside whole, beside it, before
// the first write replaces it: what could not be read is never written over.
class NotesFile {
public:
    // How long a write waits for another viewer's write to end.
    static constexpr int kLockWaitMs = 2000;

    explicit NotesFile(std::string path, int lockWaitMs = kLockWaitMs);

    const std::string& path() const { return path_; }

    struct Loaded {
        std::vector<Note> notes;
        // Why what the file holds could not all be read, or nothing.
        std::optional<std::string> problem;
    };
    Loaded load() const;

    struct Written {
        std::optional<std::string> problem; // why nothing was written, or nothing
        std::vector<Note> notes;            // what the file holds now
    };
    Written write(const std::string& course, const std::vector<CourseNotes::Change>& changes) const;

    // Where a damaged file is set aside: the first free of "<path>.damaged", "<path>.damaged-2",
    // ...
    std::string asidePath() const;

private:
    std::string path_;
    int lockWaitMs_;
};

} // namespace halcyra

#pragma once

#include "NotesFile.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace halcyra {

// Writes a course's notes to the notes file away from the window's thread (forcing a file to the
// disk may take a while), one write at a time: changes handed in while a write is under way wait
// for it, and only the latest of them is written. What a write did is told on the writer's own
// thread.
class NotesWriter {
public:
    using Done = std::function<void(const NotesFile::Written&,
                                    const std::vector<CourseNotes::Change>& changes)>;
    NotesWriter(NotesFile file, std::string course, Done done);
    // Writes what waits, then ends.
    ~NotesWriter();
    NotesWriter(const NotesWriter&) = delete;
    NotesWriter& operator=(const NotesWriter&) = delete;

    // The course's changes not in the file yet, all of them, to be written next.
    void write(std::vector<CourseNotes::Change> changes);
    // Returns once everything handed in is written (or failed).
    void finish();

private:
    void run();

    NotesFile file_;
    std::string course_;
    Done done_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::vector<CourseNotes::Change>> waiting_;
    bool writing_ = false;
    bool ending_ = false;
    std::thread thread_; // last: started once everything it uses is there
};

} // namespace halcyra

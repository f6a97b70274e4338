/*
 * Runs a thread that takes the waiting changes and writes them through NotesFile. write() replaces
 * what waits, which loses nothing because each list holds the course's whole unwritten set. One
 * condition variable serves both the thread and finish().
 */
#include "NotesWriter.h"

namespace halcyra {

NotesWriter::NotesWriter(NotesFile file, std::string course, Done done)
    : file_(std::move(file)), course_(std::move(course)), done_(std::move(done)),
      thread_([this] { run(); }) {}

NotesWriter::~NotesWriter() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void NotesWriter::write(std::vector<CourseNotes::Change> changes) {
    {
        const std::lock_guard lock(mutex_);
        waiting_ = std::move(changes);
    }
    changed_.notify_all();
}

void NotesWriter::finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !waiting_ && !writing_; });
}

void NotesWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return waiting_ || ending_; });
        // Reached only when ending: waiting changes are written first.
        if (!waiting_)
            return;
        const std::vector<CourseNotes::Change> changes = std::move(*waiting_);
        // A moved-from optional still holds a value, so it must be emptied.
        waiting_.reset();
        writing_ = true;
        lock.unlock();
        const NotesFile::Written written = file_.write(course_, changes);
        // Called unlocked, so it may call write(), but finish() here would wait for itself.
        done_(written, changes);
        lock.lock();
        writing_ = false;
        changed_.notify_all();
    }
}

} // namespace halcyra

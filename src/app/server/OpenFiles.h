#pragma once

#include "ServedFile.h"

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace halcyra {

// The files an event loop served last, kept open for a moment, so that a page, picture or script
// asked for again (by every trainee of a classroom, by every page that links it) is answered
// without opening it: opening is what can wait on a slow disk or a file share, and it is done on
// the file threads instead. A file is kept for kKeepFor after it was opened, and given out only
// while it still has its name (a file deleted or replaced by another is opened again); its size and
// time are read from the open file for each answer, so a page saved over in place is served as it
// is now. An author who renames a new version over the old one sees it within kKeepFor. One per
// event loop, used by its thread alone.
//
// A kept file is answered on the loop itself, with no other thread, and that waits for no disk: the
// file thread that opened it read its start (the first 2 MiB) into memory less than kKeepFor ago,
// and a file share's attributes fetched on opening are still fresh then, so looking at its size and
// time and sending its start are served from memory. An answer from further on in the file (a
// range of a video) has its bytes read ahead on a file thread before they are sent.
class OpenFiles {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kKeepFor = std::chrono::seconds(1);

    explicit OpenFiles(std::size_t capacity) : capacity_(capacity) {}

    // The file kept for a decoded request path, with its size and time as they are now; nothing
    // when none is kept or it has lost its name.
    struct Found {
        std::shared_ptr<ServedFile> file;
        FileVersion version;
    };
    std::optional<Found> find(const std::string& path, Clock::time_point now);
    // Keeps a file just opened for `path`, in place of the oldest when there are `capacity`
    // already.
    void keep(const std::string& path, std::shared_ptr<ServedFile> file, Clock::time_point now);

private:
    struct Kept {
        std::shared_ptr<ServedFile> file;
        Clock::time_point opened;
    };
    void dropOlderThan(Clock::time_point when);

    std::size_t capacity_;
    std::unordered_map<std::string, Kept> kept_;
    std::deque<std::pair<Clock::time_point, std::string>> order_; // oldest first
};

} // namespace halcyra

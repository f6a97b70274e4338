/*
 * Hands log lines from the calling threads to two callbacks on one background thread. queue()
 * appends under the lock and wakes run(), which takes the whole batch and calls the callbacks with
 * the lock released, so a slow callback does not block queue(). The destructor sets ending_ and
 * joins, waiting for that work to finish.
 */
#include "ServerLog.h"

#include <utility>

namespace halcyra {

ServerLog::ServerLog(std::function<void(const std::string&)> write,
                     std::function<void(const std::string&)> warn)
    : write_(std::move(write)), warn_(std::move(warn)) {
    if (write_ || warn_)
        writer_ = std::thread([this] { run(); });
}

ServerLog::~ServerLog() {
    if (!writer_.joinable())
        return;
    {
        const std::lock_guard hold(lock_);
        ending_ = true;
    }
    changed_.notify_one();
    writer_.join();
}

void ServerLog::queue(bool warning, std::string line) {
    if (!(warning ? warn_ : write_))
        return;
    {
        const std::lock_guard hold(lock_);
        // Lines that run() has already swapped out no longer count here, so up to 10000 more can
        // wait while a batch is being written.
        if (waiting_.size() >= kMostWaiting) {
            ++dropped_;
            return;
        }
        waiting_.emplace_back(warning, std::move(line));
    }
    changed_.notify_one();
}

void ServerLog::run() {
    std::unique_lock hold(lock_);
    for (;;) {
        // The condition is tested before sleeping, so a notification sent during writing is not
        // missed.
        changed_.wait(hold, [this] { return ending_ || !waiting_.empty(); });
        if (waiting_.empty())
            return; // ending, and everything written
        std::deque<std::pair<bool, std::string>> lines;
        lines.swap(waiting_);
        const std::size_t dropped = std::exchange(dropped_, 0);
        hold.unlock();
        try {
            for (const auto& [warning, line] : lines)
                (warning ? warn_ : write_)(line);
            if (dropped > 0)
                (warn_ ? warn_ : write_)("(" + std::to_string(dropped) +
                                         " log lines dropped: the log was not taken "
                                         "as fast as they came)");
        } catch (...) {
            // A writer that fails loses its lines, never the server.
        }
        hold.lock();
    }
}

} // namespace halcyra

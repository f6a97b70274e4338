#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace halcyra {

// The server's log lines, handed to their writer on a thread of its own: an event loop only queues
// a line, so a writer that stalls (a standard error nobody reads, a log file on a full disk) stalls
// no connection. While the queue holds kMostWaiting lines, further ones are dropped and counted,
// and the count is written once the writer catches up.
class ServerLog {
public:
    static constexpr std::size_t kMostWaiting = 10000;

    // Request lines go to `write`, warnings to `warn` (nothing is written where there is none).
    ServerLog(std::function<void(const std::string&)> write,
              std::function<void(const std::string&)> warn);
    // Writes what is queued, then ends the writer's thread.
    ~ServerLog();
    ServerLog(const ServerLog&) = delete;
    ServerLog& operator=(const ServerLog&) = delete;

    // Whether request lines are wanted: they need not be made otherwise.
    bool wanted() const { return static_cast<bool>(write_); }
    void say(std::string line) { queue(false, std::move(line)); }
    void warn(std::string line) { queue(true, std::move(line)); }

private:
    void queue(bool warning, std::string line);
    void run();

    std::function<void(const std::string&)> write_;
    std::function<void(const std::string&)> warn_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::pair<bool, std::string>> waiting_; // a warning?, the line
    std::size_t dropped_ = 0;
    bool ending_ = false;
    std::thread writer_;
};

} // namespace halcyra

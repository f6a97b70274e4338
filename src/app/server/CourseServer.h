#pragma once

#include <functional>
#include <memory>
#include <string>

namespace halcyra {

// Serves a course folder on 127.0.0.1 at an ephemeral port: GET and HEAD only, nothing outside
// the folder, byte ranges so media can seek, validators so unchanged files are not sent again.
// Runs on threads of its own (one per core) until stopped.
//
// No client can hold up another: connections are served by events, so an idle or slow one costs
// a socket and a small buffer, never a thread; a connection that sends no request for
// kIdleSeconds or whose request head has not arrived kHeadSeconds after its first byte is closed,
// request bodies are never read, and stop() ends every connection at once.
class CourseServer {
public:
    // `log`, when given, receives one line for each request answered.
    explicit CourseServer(std::string folder, std::function<void(const std::string&)> log = {});
    ~CourseServer();
    CourseServer(const CourseServer&) = delete;
    CourseServer& operator=(const CourseServer&) = delete;

    static constexpr int kIdleSeconds = 2;
    static constexpr int kHeadSeconds = 2;

    // Binds and starts serving, on the port given or else an ephemeral one. False, with
    // problem() telling why, when the folder (named in UTF-8) does not exist, holds no
    // zr_cbt/zr/, cannot be entered, or no port could be bound.
    bool start(int port = 0);
    void stop();
    int port() const;
    const std::string& problem() const;
    // "http://127.0.0.1:<port>/zr_cbt/zr/"
    std::string courseAddress() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace halcyra

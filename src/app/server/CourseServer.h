#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace halcyra {

// Serves a course folder over HTTP, on 127.0.0.1 (or an address given) at the port given or an
// ephemeral one: GET and HEAD only, nothing outside the folder, byte ranges so media can seek,
// validators so unchanged files are not sent again. Runs an event loop per processor, each on a
// thread of its own with a listening socket of its own on the port where the system allows it,
// until stopped.
//
// No client can hold up another: connections are served by events, so an idle or slow one costs
// a socket and a small buffer, never a thread; every wait of a connection has its deadline (see
// Connection), files are opened and read ahead on threads of their own, request bodies are never
// read, the number of connections is bounded (mostConnections()), and stop() ends every
// connection at once.
class CourseServer {
public:
    // `log`, when given, receives one line for each request answered; `warn`, when given, what
    // the server meets that an administrator should know (out of file descriptors, the bound of
    // connections reached, a connection ended by an error). Both are called from a thread of
    // their own, never from an event loop.
    explicit CourseServer(std::string folder, std::function<void(const std::string&)> log = {},
                          std::function<void(const std::string&)> warn = {});
    ~CourseServer();
    CourseServer(const CourseServer&) = delete;
    CourseServer& operator=(const CourseServer&) = delete;

    // How long a connection may wait: for a request's first byte, for the rest of its head, and
    // for an answer the client does not take at once, `answer` and a second for each `slowestRate`
    // bytes of it; a deadline passed closes the connection.
    struct Deadlines {
        std::chrono::milliseconds idle = std::chrono::seconds(2);
        std::chrono::milliseconds head = std::chrono::seconds(2);
        std::chrono::milliseconds answer = std::chrono::seconds(10);
        std::uint64_t slowestRate = 64 * 1024;
    };
    // Before start().
    void setDeadlines(const Deadlines& deadlines);

    // Binds and starts serving on `address` (IPv4 or IPv6, "0.0.0.0" or "::" for every address of
    // the machine), on the port given or else an ephemeral one. False, with problem() telling why,
    // when the folder (named in UTF-8) does not exist, holds no zr_cbt/zr/, cannot be entered, or
    // the port cannot be had (taken by another program, or the address is not this machine's).
    bool start(int port = 0, const std::string& address = "127.0.0.1");
    void stop();
    int port() const;
    const std::string& problem() const;
    // "http://127.0.0.1:<port>/zr_cbt/zr/", with the address served on (the machine's name for
    // every address).
    std::string courseAddress() const;
    // How many connections the server holds at once: from the file descriptors the process may
    // open (two for each connection, its socket and its file), at most kMostConnections.
    int mostConnections() const;
    static constexpr int kMostConnections = 16384;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace halcyra

#pragma once

#include <memory>
#include <string>

namespace halcyra {

// Serves a course folder on 127.0.0.1 at an ephemeral port: GET and HEAD only, nothing outside
// the folder, byte ranges so media can seek. Runs on threads of its own until stopped.
class CourseServer {
public:
    explicit CourseServer(std::string folder);
    ~CourseServer();
    CourseServer(const CourseServer&) = delete;
    CourseServer& operator=(const CourseServer&) = delete;

    // Binds and starts serving, on the port given or else an ephemeral one; false when the port
    // could not be bound.
    bool start(int port = 0);
    void stop();
    int port() const;
    // "http://127.0.0.1:<port>/zr_cbt/zr/"
    std::string courseAddress() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace halcyra

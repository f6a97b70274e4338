#pragma once

#include <functional>
#include <memory>
#include <string>

namespace halcyra {

// A course folder served on the loopback address by the serving module, which alone links the HTTP
// library and is loaded only when a course is a folder.
class ServedCourse {
public:
    // Starts serving, on `preferredPort` when it is free (the port the folder was served on
    // before: the web engine keeps visited links by address), else on any; `problem` tells why
    // there is no address when there is none. Requests are logged in the category
    // "halcyra.server" when its debug messages are turned on, what went wrong as its warnings.
    explicit ServedCourse(const std::string& folder, int preferredPort = 0);
    ~ServedCourse();
    ServedCourse(const ServedCourse&) = delete;
    ServedCourse& operator=(const ServedCourse&) = delete;

    // "http://127.0.0.1:<port>/zr_cbt/zr/", or empty when the folder could not be served.
    const std::string& address() const { return address_; }
    const std::string& problem() const { return problem_; }
    int port() const { return port_; }

private:
    void* server_ = nullptr;
    std::string address_;
    std::string problem_;
    int port_ = 0;
};

// The serving module and its functions: start gives a server (null, with `problem` set, when the
// folder holds no course or no local port could be opened), its address and its port (the one
// preferred when it was free), and hands `log`, when set, one line per request and `warn` what an
// administrator should know; stop ends and frees it.
inline constexpr const char* kServeModule = "halcyra-serve";
inline constexpr const char* kServeModuleStart = "halcyraServeCourse";
inline constexpr const char* kServeModuleStop = "halcyraStopServing";
using ServeCourseFunction = void*(const std::string& folder, int preferredPort,
                                  const std::function<void(const std::string&)>& log,
                                  const std::function<void(const std::string&)>& warn,
                                  std::string& address, int& port, std::string& problem);
using StopServingFunction = void(void* server);

} // namespace halcyra

/*
 * Gets the serving module's start function, keeps the server pointer it returns, and gives that
 * pointer to the module's stop function on destruction. Without a start function, server_ stays
 * null and the destructor does nothing.
 */
#include "ServedCourse.h"

#include "ProgramModule.h"

#include <QLoggingCategory>

// Off unless turned on ("halcyra.server.debug=true"): a line for every request answered.
Q_LOGGING_CATEGORY(lcServer, "halcyra.server", QtInfoMsg)

namespace halcyra {

ServedCourse::ServedCourse(const std::string& folder, int preferredPort) {
    auto* start = moduleFunction<ServeCourseFunction>(kServeModule, kServeModuleStart, problem_);
    std::function<void(const std::string&)> log;
    // Decided once, here: turning debug messages on later adds no request lines for this course.
    if (lcServer().isDebugEnabled())
        log = [](const std::string& line) { qCDebug(lcServer) << line.c_str(); };
    const auto warn = [](const std::string& line) { qCWarning(lcServer) << line.c_str(); };
    if (start)
        server_ = start(folder, preferredPort, log, warn, address_, port_, problem_);
}

ServedCourse::~ServedCourse() {
    if (!server_)
        return;
    std::string ignored;
    if (auto* stop = moduleFunction<StopServingFunction>(kServeModule, kServeModuleStop, ignored))
        stop(server_);
}

} // namespace halcyra

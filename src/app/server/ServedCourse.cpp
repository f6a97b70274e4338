/*
 * Serves a folder for the lifetime of one object through functions looked up in the serving
 * module; the destructor calls the stop function only if server_ was set.
 */
#include "ServedCourse.h"

#include "ProgramModule.h"

namespace halcyra {

ServedCourse::ServedCourse(const std::string& folder) {
    auto* start = moduleFunction<ServeCourseFunction>(kServeModule, kServeModuleStart, problem_);
    if (start)
        server_ = start(folder, address_, problem_);
}

ServedCourse::~ServedCourse() {
    if (!server_)
        return;
    std::string ignored;
    if (auto* stop = moduleFunction<StopServingFunction>(kServeModule, kServeModuleStop, ignored))
        stop(server_);
}

} // namespace halcyra

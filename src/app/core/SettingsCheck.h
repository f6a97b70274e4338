#pragma once

#include "CourseSetting.h"
#include "Settings.h"

#include <functional>
#include <string>
#include <vector>

namespace halcyra {

// A setting that cannot be used, with what it says and where it was read.
struct SettingProblem {
    std::string key; // "Course", "Programs"
    std::string value;
    std::string source; // "the environment variable HALCYRA_COURSE", "the settings file ..."
    std::string reason;
    // One sentence for the log and the page: the setting, its value, where it was read, why.
    std::string describe() const;
};

// The settings that are wrong: a course that is no course address or no course folder, a
// programs folder that does not exist.
std::vector<SettingProblem> checkSettings(const Settings& settings, const CourseSetting& course,
                                          const std::function<bool(const std::string&)>& isFolder);

} // namespace halcyra

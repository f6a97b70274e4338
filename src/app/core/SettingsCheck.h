#pragma once

#include "CourseSetting.h"
#include "Settings.h"

#include <functional>
#include <optional>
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

// The settings that keep the course from being shown as set: a course that is no course address
// or no course folder. The viewer opens with them, instead of the course.
std::vector<SettingProblem> checkSettings(const Settings& settings, const CourseSetting& course);

// A programs folder that does not exist. The course runs all the same (a classroom without the
// simulators installed is no fault of the course); only an exercise cannot start its simulator,
// and the log says so.
std::optional<SettingProblem>
checkProgramsFolder(const Settings& settings,
                    const std::function<bool(const std::string&)>& isFolder);

// What the pages that explain why the course does not show say about the settings: the lines of
// the settings files that could not be read, and that no setting names the course when none does.
std::vector<std::string> settingsNotes(const Settings& settings);

} // namespace halcyra

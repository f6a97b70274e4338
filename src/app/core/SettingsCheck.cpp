#include "SettingsCheck.h"

namespace halcyra {

std::string SettingProblem::describe() const {
    return "The setting " + key + " (\"" + value + "\", read from " + source + "): " + reason + ".";
}

std::vector<SettingProblem> checkSettings(const Settings& settings, const CourseSetting& course,
                                          const std::function<bool(const std::string&)>& isFolder) {
    std::vector<SettingProblem> problems;
    if (course.kind == CourseSetting::Kind::Invalid) {
        const SettingValue v = settings.get(Setting::Course);
        problems.push_back({settingKey(Setting::Course), v.value, v.source, course.reason});
    }
    if (const SettingValue v = settings.get(Setting::Programs); v.isSet() && !isFolder(v.value))
        problems.push_back(
            {settingKey(Setting::Programs), v.value, v.source, "the folder does not exist"});
    return problems;
}

} // namespace halcyra

/*
 * Pairs each unusable setting with the place it was read from, and gathers notes that are no
 * problems in themselves.
 */
#include "SettingsCheck.h"

namespace halcyra {

std::string SettingProblem::describe() const {
    // The full stop is added here, so a reason is written without one.
    return "The setting " + key + " (\"" + value + "\", read from " + source + "): " + reason + ".";
}

std::vector<SettingProblem> checkSettings(const Settings& settings, const CourseSetting& course) {
    std::vector<SettingProblem> problems;
    if (course.kind == CourseSetting::Kind::Invalid) {
        // The settings are asked again because the parsed course does not carry the source of its
        // value.
        const SettingValue v = settings.get(Setting::Course);
        problems.push_back({settingKey(Setting::Course), v.value, v.source, course.reason});
    }
    return problems;
}

std::optional<SettingProblem>
checkProgramsFolder(const Settings& settings,
                    const std::function<bool(const std::string&)>& isFolder) {
    const SettingValue v = settings.get(Setting::Programs);
    // An unset folder is no problem, and isFolder is not called for it.
    if (!v.isSet() || isFolder(v.value))
        return std::nullopt;
    return SettingProblem{settingKey(Setting::Programs), v.value, v.source,
                          "the folder does not exist, so no exercise can start its simulator"};
}

std::vector<std::string> settingsNotes(const Settings& settings) {
    std::vector<std::string> notes;
    for (const UnreadableSettingsLine& line : settings.unreadableLines())
        notes.push_back(line.describe());
    // This note follows those on unreadable lines, one of which may explain why the course is
    // unset.
    if (!settings.get(Setting::Course).isSet())
        notes.push_back("No setting names the course, so the viewer tried its built-in address " +
                        kDefaultCourseAddress + ".");
    return notes;
}

} // namespace halcyra

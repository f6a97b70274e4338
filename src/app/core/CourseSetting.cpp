/*
 * Sorts the setting's text by its prefix, leaving the folder test to the function passed in.
 */
#include "CourseSetting.h"

#include <filesystem>

namespace halcyra {

CourseSetting parseCourseSetting(const std::string& value,
                                 const std::function<bool(const std::string&)>& isCourseFolder) {
    if (value.empty())
        return {CourseSetting::Kind::Remote, kDefaultCourseAddress, {}};
    if (value.starts_with("http://") || value.starts_with("https://")) {
        std::string address = value;
        // A value ending in /zr_cbt/zr gains its slash here, before the test below, which would
        // otherwise refuse it.
        if (address.ends_with("/zr_cbt/zr"))
            address += '/';
        if (!address.ends_with(kCoursePath))
            return {CourseSetting::Kind::Invalid, value,
                    "a course address must end in " + kCoursePath};
        return {CourseSetting::Kind::Remote, address, {}};
    }
    if (!isCourseFolder(value))
        return {CourseSetting::Kind::Invalid, value,
                "the folder does not hold zr_cbt/zr/, or is not a folder"};
    return {CourseSetting::Kind::LocalFolder, value, {}};
}

bool holdsCourseFolder(const std::string& folder) {
    // With the error code, a path that cannot be examined gives false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_directory(std::filesystem::path(folder) / "zr_cbt" / "zr", ec);
}

} // namespace halcyra

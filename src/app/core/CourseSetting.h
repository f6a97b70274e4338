#pragma once

#include <functional>
#include <string>

namespace halcyra {

// Where the course comes from, as the HALCYRA_COURSE setting names it.
struct CourseSetting {
    enum class Kind { Remote, LocalFolder, Invalid };
    Kind kind = Kind::Invalid;
    std::string value;  // the base address (Remote) or the folder that holds zr_cbt/zr/
    std::string reason; // why an Invalid setting cannot be used
};

// The course server's own address, used when nothing is set.
inline const std::string kDefaultCourseAddress = "https://course.example.com/zr_cbt/zr/";
// The path every course address ends with, so that page names follow "zr/".
inline const std::string kCoursePath = "/zr_cbt/zr/";

// An http(s) address must end in /zr_cbt/zr/ (the final slash may be left off); anything else is
// taken as a local folder, which must hold zr_cbt/zr/.
CourseSetting parseCourseSetting(const std::string& value,
                                 const std::function<bool(const std::string&)>& isCourseFolder);

// True when folder/zr_cbt/zr is a folder.
bool holdsCourseFolder(const std::string& folder);

} // namespace halcyra

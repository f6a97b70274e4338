/*
 * Joins names to a folder with the platform's separator.
 */
#include "PlatformNames.h"

namespace halcyra {

std::string pathIn(std::string folder, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
        // Without this test an empty folder would turn "a" into "/a", a path from the root.
        if (!folder.empty())
            folder += pathSeparator();
        folder += name;
    }
    return folder;
}

} // namespace halcyra

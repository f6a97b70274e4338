/*
 * Answers the existence question with stat, which follows symbolic links, so a dangling link
 * counts as Missing.
 */
#include "FolderThere.h"

#include <cerrno>
#include <sys/stat.h>

namespace halcyra {

ProbeResult probePath(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return ProbeResult::Found;
    // These errors settle that nothing is reachable under the name; others, such as EACCES, leave
    // the question open.
    if (errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG)
        return ProbeResult::Missing;
    return ProbeResult::Failed;
}

} // namespace halcyra

/*
 * Tells by stat whether a path is there, keeping a path that does not exist apart from one that
 * could not be looked at.
 */
#include "FolderExists.h"

#include <cerrno>
#include <sys/stat.h>

namespace halcyra {

namespace {

ProbeResult probe(const std::string& path, bool filesOnly) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return filesOnly && S_ISDIR(st.st_mode) ? ProbeResult::Missing : ProbeResult::Found;
    // Other errors, such as a folder that may not be searched, leave the answer open.
    if (errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG)
        return ProbeResult::Missing;
    return ProbeResult::Failed;
}

} // namespace

ProbeResult probePath(const std::string& path) {
    return probe(path, false);
}

ProbeResult probeFile(const std::string& path) {
    return probe(path, true);
}

} // namespace halcyra

#include "DurableWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace halcyra {
namespace {

// A new file opened by its name as the system keeps it (on Windows the wide name, so that a folder
// named outside the ANSI code page can be written).
std::FILE* openNew(const std::filesystem::path& path) {
#ifdef _WIN32
    return ::_wfopen(path.c_str(), L"wb");
#else
    return std::fopen(path.c_str(), "wb");
#endif
}

// Hands what the file holds to the disk.
int flushToDisk(std::FILE* file) {
#ifdef _WIN32
    return ::_commit(::_fileno(file));
#else
    const int result = ::fsync(::fileno(file));
    return result != 0 && errno == EINVAL ? 0 : result; // a file system that cannot sync
#endif
}

} // namespace

bool writeDurably(const std::filesystem::path& path, const std::string& bytes, std::string& why) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    std::FILE* file = openNew(path);
    if (!file) {
        why = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                         std::fflush(file) == 0 && flushToDisk(file) == 0;
    const int error = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        why = std::strerror(written ? errno : error);
        return false;
    }
    return true;
}

} // namespace halcyra

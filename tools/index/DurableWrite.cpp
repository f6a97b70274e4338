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

// Hands what the file holds to the disk: the one call that differs between the platforms.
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
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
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

/*
 * Reads whole files, replaces them by way of a neighbouring file, and takes exclusive locks that
 * other programs respect by locking the same file. A replacement is written, synced and closed
 * under a second name, renamed over the old one, and then its folder is synced; that order is what
 * keeps either the old or the new content. Reading and replacing take no lock themselves, so a
 * caller that reads, changes and replaces must hold one from lockFile throughout.
 */
#include "DurableFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace halcyra {
namespace {

// The error number is passed in, since cleanup calls such as close and unlink may change errno
// before the text is built.
std::string why(const char* step, const std::string& path, int error) {
    return std::string(step) + " " + path + ": " + std::strerror(error);
}

// "data/a.txt" gives "data", "/a.txt" gives "/", and a bare "a.txt" gives the current folder.
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, const std::string& content) {
    std::size_t done = 0;
    while (done < content.size()) {
        // A write may take only part: if 4 of 10 bytes go, the next call starts at byte 4 with 6
        // left.
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

class FlockFileLock final : public FileLock {
public:
    explicit FlockFileLock(int fd) : fd_(fd) {}
    ~FlockFileLock() override { ::close(fd_); }

private:
    int fd_;
};

} // namespace

WholeFile readWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A missing file gives a default-made WholeFile; other failures are Unreadable, with the
    // reason.
    if (fd < 0)
        return errno == ENOENT
                   ? WholeFile{}
                   : WholeFile{WholeFile::Outcome::Unreadable, {}, why("cannot open", path, errno)};
    WholeFile file{WholeFile::Outcome::Read, {}, {}};
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Bytes read before the failure are dropped, so a partial text is not returned as
            // content.
            file = {WholeFile::Outcome::Unreadable, {}, why("cannot read", path, errno)};
            break;
        }
        if (n == 0)
            break;
        file.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return file;
}

std::optional<std::string> replaceFileDurably(const std::string& path, const std::string& content) {
    const std::string next = path + ".new";
    const int fd =
        ::open(next.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return why("cannot create", next, errno);
    // The content reaches the disk before the name points at it: a power cut after the rename
    // finds the whole new content, never an empty or half-written file.
    const bool written = writeAll(fd, content);
    const int writeError = errno;
    const bool synced = written && ::fsync(fd) == 0;
    const int syncError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !synced || !closed) {
        // The first step that failed gives the reason; errno still belongs to close when both
        // earlier steps succeeded.
        const int error = !written ? writeError : !synced ? syncError : errno;
        ::unlink(next.c_str());
        return why(!written ? "cannot write" : "cannot save", next, error);
    }
    if (::rename(next.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(next.c_str());
        return why("cannot rename over", path, error);
    }
    // The rename itself is an entry of the folder, kept only once the folder is on the disk.
    const std::string folder = folderOf(path);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return why("cannot open the folder", folder, errno);
    const bool folderSynced = ::fsync(dir) == 0;
    const int folderError = errno;
    ::close(dir);
    // The rename has already happened here, so after this failure the path names the new content.
    if (!folderSynced)
        return why("cannot save the folder", folder, folderError);
    return std::nullopt;
}

LockAttempt lockFile(const std::string& lockPath, int waitMs) {
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return {nullptr, why("cannot open the lock", lockPath, errno)};
    using Clock = std::chrono::steady_clock;
    const auto giveUp = Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        // The lock belongs to this open descriptor, which FlockFileLock now owns and closes to
        // release it.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return {std::make_unique<FlockFileLock>(fd), {}};
        if (errno != EWOULDBLOCK && errno != EINTR) {
            const int error = errno;
            ::close(fd);
            return {nullptr, why("cannot take the lock", lockPath, error)};
        }
        // Checked after a try, so a wait of 0 still tries once; 25 ms allows tries at about 0, 10,
        // 20 and 30 ms.
        if (Clock::now() >= giveUp) {
            ::close(fd);
            return {nullptr, "another program holds " + lockPath};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace halcyra

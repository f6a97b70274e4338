/*
 * Tells whether another copy of the program runs, by holding an exclusive flock on a file in a
 * private folder. The first copy to ask takes the lock and keeps it until its lock object is
 * destroyed or its process ends.
 */
#include "InstanceLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace halcyra {
namespace {

// A folder only this user can enter, so nobody else can plant or hold the lock file.
std::string privateFolder(const std::string& runtimeDir) {
    if (!runtimeDir.empty())
        return runtimeDir;
    std::string dir = "/tmp/halcyra-" + std::to_string(::getuid());
    ::mkdir(dir.c_str(), 0700);
    struct stat st {};
    // The folder may exist already, so what counts is what is there now. lstat does not follow a
    // symbolic link, and a mode such as 0755 is refused, as 0755 & 0077 is not 0.
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & 0077) != 0)
        return {};
    return dir;
}

class FlockInstanceLock final : public InstanceLock {
public:
    explicit FlockInstanceLock(std::string path) : path_(std::move(path)) {}
    ~FlockInstanceLock() override {
        if (fd_ >= 0)
            ::close(fd_);
    }

    bool anotherCopyRunning() override {
        if (fd_ >= 0)
            return false;
        if (path_.empty())
            return false; // no safe place for a lock: behave as the only copy
        // Close-on-exec keeps the descriptor, and with it the lock, out of the programs started
        // from here.
        int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return false;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return errno == EWOULDBLOCK;
        }
        // The lock lives as long as this descriptor stays open.
        fd_ = fd;
        return false;
    }

private:
    std::string path_;
    int fd_ = -1;
};

} // namespace

std::unique_ptr<InstanceLock> makeSystemInstanceLock(const std::string& runtimeDir,
                                                     const std::string& scope) {
    std::string folder = privateFolder(runtimeDir);
    std::string path;
    if (!folder.empty())
        path = folder + "/halcyra-viewer" + (scope.empty() ? "" : "-" + scope) + ".lock";
    return std::make_unique<FlockInstanceLock>(path);
}

} // namespace halcyra

#include "SharedMemory.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace halcyra {
namespace {

// POSIX objects outlive their processes, while a Windows mapping on the paging file goes with its
// last handle. That lifetime is kept with file locks: every holder keeps a shared lock on the
// object. The holder that closes it last (its exclusive try succeeds) removes it; an opener that
// finds nobody holding it (the last holders were killed) clears what an ended session left in it.
// So no course session starts with another's requests, while a simulator that outlives the viewer
// keeps the channels as they are.
class PosixSharedMemory final : public SharedMemory {
public:
    explicit PosixSharedMemory(std::string scope) : scope_(std::move(scope)) {}

    RegionOpenResult openOrCreate(const std::string& name, std::size_t size) override {
        RegionOpenResult result;
        const std::string path = systemRegionName(::getuid(), scope_, name);
        int fd = openRegion(path, size, result.detail);
        if (fd < 0) {
            result.mapFailed = true;
            result.viewFailed = true;
            return result;
        }
        void* view = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        result.region.handle = fd;
        result.region.size = size;
        paths_[fd] = path;
        if (view == MAP_FAILED) {
            result.viewFailed = true;
            result.detail = path + ": " + std::strerror(errno);
            return result;
        }
        result.region.data = static_cast<std::uint8_t*>(view);
        return result;
    }

    void flush(const SharedRegion& region, std::size_t bytes) override {
        if (!region.usable() || bytes == 0)
            return;
        ::msync(region.data, bytes < region.size ? bytes : region.size, MS_SYNC);
    }

    void close(SharedRegion& region) override {
        if (region.data)
            ::munmap(region.data, region.size);
        if (region.handle >= 0) {
            const auto path = paths_.find(region.handle);
            if (path != paths_.end()) {
                if (::flock(region.handle, LOCK_EX | LOCK_NB) == 0)
                    ::shm_unlink(path->second.c_str()); // the last holder
                paths_.erase(path);
            }
            ::close(region.handle);
        }
        region = SharedRegion{};
    }

private:
    // Opens an existing block or creates a new one, and holds it; a block that belongs to another
    // user, or that is not a plain memory object, is refused so nothing is read from or written to
    // it.
    static int openRegion(const std::string& path, std::size_t size, std::string& detail) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            int fd = ::shm_open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0);
            bool created = false;
            if (fd < 0 && errno == ENOENT) {
                fd = ::shm_open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                created = fd >= 0;
                if (fd < 0 && errno == EEXIST)
                    continue; // another process created it in between: open that one
            }
            if (fd < 0) {
                detail = path + ": " + std::strerror(errno);
                return -1;
            }
            struct stat st {};
            if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
                detail = path + ": owned by another user, refused";
                ::close(fd);
                return -1;
            }
            const Hold hold =
                holdRegion(fd, size, created || static_cast<std::size_t>(st.st_size) < size);
            if (hold == Hold::Removed) {
                ::close(fd);
                continue; // its last holder removed it meanwhile: open or create it afresh
            }
            if (hold == Hold::Failed) {
                detail = path + ": " + std::strerror(errno);
                ::close(fd);
                return -1;
            }
            return fd;
        }
        detail = path + ": could not be opened";
        return -1;
    }

    enum class Hold { Held, Removed, Failed };

    // Takes the shared lock every holder keeps. With nobody else holding the block, what it holds
    // is left from an ended session, and it is cleared first. A block made smaller by a peer is
    // grown so the view never reaches past its end.
    static Hold holdRegion(int fd, std::size_t size, bool tooSmall) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (linkCount(fd) == 0)
                return Hold::Removed;
            if (::ftruncate(fd, 0) != 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0)
                return Hold::Failed;
        } else if (tooSmall && ::ftruncate(fd, static_cast<off_t>(size)) != 0) {
            return Hold::Failed;
        }
        while (::flock(fd, LOCK_SH) != 0)
            if (errno != EINTR)
                return Hold::Failed;
        return linkCount(fd) == 0 ? Hold::Removed : Hold::Held;
    }

    static nlink_t linkCount(int fd) {
        struct stat st {};
        return ::fstat(fd, &st) == 0 ? st.st_nlink : 0;
    }

    std::string scope_;
    std::map<int, std::string> paths_; // the name of each block held, by its handle
};

} // namespace

std::string systemRegionName(unsigned uid, const std::string& scope, const std::string& name) {
    std::string n = "/halcyra-" + std::to_string(uid) + "-";
    if (!scope.empty())
        n += scope + "-";
    return n + name;
}

std::unique_ptr<SharedMemory> makeSystemSharedMemory(const std::string& scope) {
    return std::make_unique<PosixSharedMemory>(scope);
}

} // namespace halcyra

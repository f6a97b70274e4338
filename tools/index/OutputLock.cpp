/*
 * Takes an exclusive lock tied to an output folder through the system's file locking, and lets go
 * of it when the owning object is destroyed. Both versions of take first try without blocking,
 * call `waiting` if that fails, and then block. The handle is owned by one object at a time, and
 * moving passes it on.
 */
#include "OutputLock.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include "windows/SystemMessage.h"
#include "windows/Wide.h"

#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace halcyra {

#ifdef _WIN32
std::optional<OutputLock> OutputLock::take(const std::filesystem::path& folder, std::string& why,
                                           const std::function<void()>& waiting) {
    const std::wstring name = (folder / "halcyra-index.lock").native();
    const HANDLE file =
        CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        why = narrow(systemMessage(GetLastError()));
        return std::nullopt;
    }
    OVERLAPPED whole{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
        waiting();
        if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole)) {
            why = narrow(systemMessage(GetLastError()));
            CloseHandle(file);
            return std::nullopt;
        }
    }
    return OutputLock(reinterpret_cast<std::intptr_t>(file));
}

// Closing the handle also gives up the lock.
OutputLock::~OutputLock() {
    if (handle_ != -1)
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
}
#else
std::optional<OutputLock> OutputLock::take(const std::filesystem::path& folder, std::string& why,
                                           const std::function<void()>& waiting) {
    // O_CLOEXEC keeps the descriptor out of programs started from this process, which would
    // otherwise hold the lock on.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        waiting();
        // A signal can interrupt the wait, which is then simply resumed; other errors give up.
        while (::flock(fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                why = std::strerror(errno);
                ::close(fd);
                return std::nullopt;
            }
        }
    }
    return OutputLock(fd);
}

OutputLock::~OutputLock() {
    if (handle_ != -1)
        ::close(static_cast<int>(handle_));
}
#endif

// The source gets -1 so that its destructor does not close, and thereby unlock, what the new
// object holds.
OutputLock::OutputLock(OutputLock&& other) noexcept : handle_(other.handle_) {
    other.handle_ = -1;
}

} // namespace halcyra

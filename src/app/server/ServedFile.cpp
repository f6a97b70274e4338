/*
 * Opens files for serving through the system's own calls, in one version for Windows and one for
 * Linux, and reads their size, times and bytes. ServedFolder turns a request's path into an open
 * ServedFile: on Linux by openat2 below the folder it holds open, otherwise by resolving the path
 * first and opening the result. A ServedFile alone owns its handle, and moving it leaves the
 * source closed. What openat2 opened may be a directory or a device, for which version() gives
 * nothing.
 */
#include "ServedFile.h"

#include "ServedPath.h"

#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace halcyra {

ServedFile::~ServedFile() {
    close();
}

std::optional<FileVersion> ServedFile::version() const {
    bool removed = false;
    return version(removed);
}

// The handle already has its closed value (null or -1) from the class when the assignment runs, so
// the close() in there finds nothing to close.
ServedFile::ServedFile(ServedFile&& other) noexcept {
    *this = std::move(other);
}

#ifdef _WIN32

ServedFile& ServedFile::operator=(ServedFile&& other) noexcept {
    // Without this check, moving a file onto itself would close it.
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

std::error_code ServedFile::open(const std::filesystem::path& path) {
    close();
    // Sharing for write and delete lets other programs save, rename or delete the file while it is
    // open here.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    // CreateFileW fails with INVALID_HANDLE_VALUE, not null; it must not reach handle_, where only
    // null means closed.
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION
                   ? std::make_error_code(std::errc::permission_denied)
                   : std::error_code(static_cast<int>(error), std::system_category());
    }
    handle_ = h;
    return {};
}

bool ServedFile::isOpen() const {
    return handle_ != nullptr;
}

std::optional<FileVersion> ServedFile::version(bool& removed) const {
    BY_HANDLE_FILE_INFORMATION info;
    // Set before the query, so that a file that cannot be looked at counts as gone.
    removed = true;
    if (!GetFileInformationByHandle(handle_, &info))
        return std::nullopt;
    removed = info.nNumberOfLinks == 0;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return std::nullopt;
    // Ticks of 100 ns since 1601, as the file system keeps them.
    constexpr std::int64_t kTicksTo1970 = 116444736000000000LL;
    FileVersion version;
    // The size comes in two 32-bit halves: 5 GiB is high 1 and low 1073741824.
    version.size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    version.modifiedTicks =
        static_cast<std::int64_t>((std::uint64_t(info.ftLastWriteTime.dwHighDateTime) << 32) |
                                  info.ftLastWriteTime.dwLowDateTime);
    // Ten million ticks make a second: 116444736010000000 ticks give 1.
    version.modifiedSeconds = (version.modifiedTicks - kTicksTo1970) / 10000000;
    return version;
}

std::size_t ServedFile::read(std::uint64_t offset, char* into, std::size_t size,
                             std::error_code& error) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    // With an offset given this way, a read at the end of the file fails with ERROR_HANDLE_EOF;
    // got is then 0, which is returned as the end and not as an error.
    if (!ReadFile(handle_, into, static_cast<DWORD>(size), &got, &at) &&
        GetLastError() != ERROR_HANDLE_EOF) {
        error = std::error_code(static_cast<int>(GetLastError()), std::system_category());
        return 0;
    }
    error.clear();
    return got;
}

void ServedFile::close() {
    if (handle_)
        CloseHandle(std::exchange(handle_, nullptr));
}

#else

ServedFile& ServedFile::operator=(ServedFile&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

std::error_code ServedFile::open(const std::filesystem::path& path) {
    close();
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // permission_denied is EACCES, which passes through unchanged; EPERM is turned into it so that
    // callers have one value to test.
    if (fd_ < 0)
        return errno == EPERM ? std::make_error_code(std::errc::permission_denied)
                              : std::error_code(errno, std::generic_category());
    return {};
}

std::optional<FileVersion> ServedFile::version(bool& removed) const {
    struct stat info;
    removed = true;
    if (::fstat(fd_, &info) != 0)
        return std::nullopt;
    // An open file outlives its last name; its link count is then 0.
    removed = info.st_nlink == 0;
    // A directory can be opened for reading without an error, so it is turned away here.
    if (!S_ISREG(info.st_mode))
        return std::nullopt;
    FileVersion version;
    version.size = static_cast<std::uint64_t>(info.st_size);
    version.modifiedSeconds = info.st_mtim.tv_sec;
    // Whole seconds would give two saves within one second the same ticks, and so the same entity
    // tag if the size did not change.
    version.modifiedTicks = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 +
                            info.st_mtim.tv_nsec; // nanoseconds
    return version;
}

bool ServedFile::isOpen() const {
    return fd_ >= 0;
}

std::size_t ServedFile::read(std::uint64_t offset, char* into, std::size_t size,
                             std::error_code& error) {
    // A signal can interrupt the call before anything is read; the same read is then made again.
    for (;;) {
        const ssize_t got = ::pread(fd_, into, size, static_cast<off_t>(offset));
        if (got >= 0) {
            error.clear();
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            error = std::error_code(errno, std::generic_category());
            return 0;
        }
    }
}

// A failure is not reported: this only brings bytes into memory early, and a later read or send
// still fetches what is not there.
void ServedFile::readAhead(std::uint64_t offset, std::uint64_t size) const {
    ::readahead(fd_, static_cast<off64_t>(offset), static_cast<std::size_t>(size));
}

long ServedFile::sendTo(int socket, std::uint64_t offset, std::size_t size) const {
    // sendfile moves this copy forward and leaves the descriptor's own position alone.
    auto at = static_cast<off_t>(offset);
    for (;;) {
        const ssize_t sent = ::sendfile(socket, fd_, &at, size);
        // Only an interrupted call is repeated; a full socket (EAGAIN) comes back as -1, for the
        // caller to wait.
        if (sent >= 0 || errno != EINTR)
            return static_cast<long>(sent);
    }
}

void ServedFile::close() {
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
}

#endif

#ifdef _WIN32

ServedFolder::ServedFolder(std::filesystem::path canonicalRoot) : root_(std::move(canonicalRoot)) {}

ServedFolder::~ServedFolder() = default;

std::error_code ServedFolder::open(std::string_view decodedPath, ServedFile& file) const {
    const auto resolved = resolveServedPathBelow(root_, decodedPath);
    return resolved ? file.open(*resolved)
                    : std::make_error_code(std::errc::no_such_file_or_directory);
}

#else

// root_ is declared before descriptor_ and so is already set when the folder is opened from it;
// the members must keep that order. A folder that cannot be opened leaves -1, and open() then
// resolves each path instead.
ServedFolder::ServedFolder(std::filesystem::path canonicalRoot)
    : root_(std::move(canonicalRoot)),
      descriptor_(::open(root_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}

ServedFolder::~ServedFolder() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

std::error_code ServedFolder::open(std::string_view decodedPath, ServedFile& file) const {
    const auto relative = servedRelativePath(decodedPath);
    if (!relative)
        return std::make_error_code(std::errc::no_such_file_or_directory);
    if (descriptor_ >= 0) {
        // Filled with zeros because the kernel refuses the call when a field not used here, such
        // as mode, holds anything else.
        open_how how{};
        // Not waiting on a named pipe or a device the folder may hold: those are no regular files
        // and get 404 once opened.
        how.flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
        // The kernel applies these while it walks the path, so no link can be swapped between a
        // check and the opening. A magic link, as /proc has them, is refused with ELOOP and goes
        // the slow way below.
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
        const long fd = ::syscall(SYS_openat2, descriptor_, relative->c_str(), &how, sizeof how);
        if (fd >= 0) {
            // The descriptor is set directly, without ServedFile::open, so a file held from before
            // has to be closed here.
            file.close();
            file.fd_ = static_cast<int>(fd);
            return {};
        }
        // EXDEV: a link leads out of the folder or is absolute; ENOSYS: a system without the
        // call. Anything else (not there, not allowed) is the answer.
        if (errno != EXDEV && errno != ENOSYS && errno != ELOOP)
            return errno == EPERM ? std::make_error_code(std::errc::permission_denied)
                                  : std::error_code(errno, std::generic_category());
    }
    const auto resolved = resolveServedPathBelow(root_, decodedPath);
    return resolved ? file.open(*resolved)
                    : std::make_error_code(std::errc::no_such_file_or_directory);
}

#endif

} // namespace halcyra

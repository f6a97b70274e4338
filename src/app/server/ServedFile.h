#pragma once

#include "FileAnswer.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

namespace halcyra {

// A served file, open for reading at any offset. Opened with the system's own calls, so that on
// Windows a name in any language opens and an author may still save the file while it is served,
// and on Linux no program the viewer starts inherits it.
class ServedFile {
public:
    ServedFile() = default;
    ~ServedFile();
    ServedFile(ServedFile&& other) noexcept;
    ServedFile& operator=(ServedFile&& other) noexcept;
    ServedFile(const ServedFile&) = delete;
    ServedFile& operator=(const ServedFile&) = delete;

    // Opens `path`; the error tells a file that may not be read (permission_denied) from others.
    std::error_code open(const std::filesystem::path& path);
    bool isOpen() const;
    // The open file's size and modification time; nothing when it is not a regular file.
    std::optional<FileVersion> version() const;
    // Up to `size` bytes from `offset`: how many were read, 0 at the end of the file.
    std::size_t read(std::uint64_t offset, char* into, std::size_t size, std::error_code& error);

private:
    void close();
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

} // namespace halcyra

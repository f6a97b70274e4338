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
    // The same, and whether the file has lost its name since it was opened (deleted, or replaced
    // by another), in one look.
    std::optional<FileVersion> version(bool& removed) const;
    // Up to `size` bytes from `offset`: how many were read, 0 at the end of the file.
    std::size_t read(std::uint64_t offset, char* into, std::size_t size, std::error_code& error);
#ifndef _WIN32
    // Has the system read `size` bytes from `offset` into memory, waiting for the disk or the
    // share.
    void readAhead(std::uint64_t offset, std::uint64_t size) const;
    // Sends up to `size` bytes from `offset` to a socket that does not wait (sendfile): how many
    // went, 0 when the file ended first; -1 with errno set when none could.
    long sendTo(int socket, std::uint64_t offset, std::size_t size) const;
#endif

private:
    friend class ServedFolder;
    void close();
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

// The served folder: its canonical path and, on Linux, the folder itself held open, below which a
// request's file opens in one system call that refuses every way out (a link that leads outside,
// an absolute link): the path need not be resolved a component at a time for each request.
class ServedFolder {
public:
    explicit ServedFolder(std::filesystem::path canonicalRoot);
    ~ServedFolder();
    ServedFolder(const ServedFolder&) = delete;
    ServedFolder& operator=(const ServedFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // Opens the file a request's decoded path names, by the rules of resolveServedPath (ENOENT for
    // a path they refuse). A link the quick way refuses (an absolute one) is resolved the slow way
    // and served when it stays inside. The caller checks that it is a regular file (version()).
    std::error_code open(std::string_view decodedPath, ServedFile& file) const;

private:
    std::filesystem::path root_;
    int descriptor_ = -1;
};

} // namespace halcyra

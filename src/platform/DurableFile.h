#pragma once

#include <memory>
#include <optional>
#include <string>

namespace halcyra {

// A file read whole: its bytes, no file at all, or why it could not be read.
struct WholeFile {
    enum class Outcome { Read, Missing, Unreadable };
    Outcome outcome = Outcome::Missing;
    std::string bytes;
    std::string problem;
};
WholeFile readWholeFile(const std::string& path);

// Replaces a file's content as a whole, so that a crash or a power cut at any moment leaves either
// the old content or the new, never a part of one: the new content is written to a file beside it
// ("<path>.new"), forced to the disk, renamed over the file, and the folder forced to the disk so
// that the rename holds. The file is the user's alone (mode 0600). Writers of one path take turns
// (see lockFile). The failure's description, or nothing.
std::optional<std::string> replaceFileDurably(const std::string& path, const std::string& content);

// A lock the user's processes take in turn, held while the object lives; the system lets it go when
// its process ends, however it ends.
class FileLock {
public:
    virtual ~FileLock() = default;
};
struct LockAttempt {
    std::unique_ptr<FileLock> lock; // none when it was not had
    std::string problem;
};
// The lock on a lock file of its own (made when absent), waiting at most `waitMs` for another
// process to let it go.
LockAttempt lockFile(const std::string& lockPath, int waitMs);

} // namespace halcyra

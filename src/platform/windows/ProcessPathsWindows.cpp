/*
 * Tells where the user's and the program's folders are on Windows, makes folders and checks
 * whether a path exists. Paths from callers are widened for the system calls, and the program's
 * folder is narrowed back. Both probes share one helper, which keeps "not there" apart from "could
 * not be told".
 */
#include "FolderExists.h"
#include "ProcessPaths.h"
#include "Wide.h"

#include <filesystem>
#include <windows.h>

namespace halcyra {

std::string currentHomeDir(const Environment& env) {
    return env.get("USERPROFILE");
}

std::string currentProgramDir() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return ".";
        // A count equal to the buffer's size means the path was cut off, so only a smaller one
        // ends the loop: a path of 300 characters fills the first 260, the buffer grows to 520,
        // and the second call returns 300.
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    return narrow(std::filesystem::path(path).parent_path().wstring());
}

bool makeFolderWithParents(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(widen(dir)), ec);
    // Looked up afresh, because create_directories also returns false for a folder that already
    // existed.
    return std::filesystem::is_directory(std::filesystem::path(widen(dir)), ec);
}

namespace {

ProbeResult probe(const std::string& path, bool filesOnly) {
    const DWORD attributes = GetFileAttributesW(widen(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return filesOnly && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? ProbeResult::Missing
                                                                    : ProbeResult::Found;
    // The codes listed mean that nothing is there; others, such as a denied access, leave the
    // question open and give Failed.
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
        return ProbeResult::Missing;
    default:
        return ProbeResult::Failed;
    }
}

} // namespace

ProbeResult probePath(const std::string& path) {
    return probe(path, false);
}

ProbeResult probeFile(const std::string& path) {
    return probe(path, true);
}

} // namespace halcyra

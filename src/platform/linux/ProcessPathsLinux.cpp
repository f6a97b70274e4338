/*
 * Finds the user's home folder and the running program's folder, and makes folders meant for their
 * owner alone.
 */
#include "ProcessPaths.h"

#include <filesystem>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace halcyra {

std::string currentHomeDir(const Environment& env) {
    if (auto home = env.get("HOME"); !home.empty())
        return home;
    // A result of -1 means the system names no size, and 16384 bytes are taken then.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd pw{};
    passwd* result = nullptr;
    // A user without an entry gives 0 with a null result, so both are tested.
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &result) == 0 && result &&
        result->pw_dir)
        return result->pw_dir;
    return {};
}

std::string currentProgramDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return ".";
    return exe.parent_path().string();
}

bool makeFolderWithParents(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The mode is replaced, so a folder that existed before becomes 0700 too.
    if (!ec)
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    return std::filesystem::is_directory(dir, ec);
}

} // namespace halcyra

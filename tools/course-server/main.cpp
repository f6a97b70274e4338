// Serves a course folder on 127.0.0.1 and prints the course address, until stopped. With --log,
// every request answered is told on standard error.

#include "CourseServer.h"

#include <iostream>
#include <mutex>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>

namespace {

// Created in main before the handler is registered, set by onStop, and waited on by main once the
// server runs.
HANDLE stopped = nullptr;

// Ctrl+C, Ctrl+Break, the console closed, the session ending.
BOOL WINAPI onStop(DWORD) {
    // Windows calls the handler on a thread of its own, so it only signals and leaves
    // server.stop() to the main thread.
    SetEvent(stopped);
    return TRUE;
}

// The first conversion measures the text with its terminator, the second fills the string, and the
// last resize drops the terminator: "é" measures 3 and leaves 2 bytes. When measuring fails, n is
// 0 and the result is an empty string.
std::string utf8(const wchar_t* wide) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(n > 0 ? n : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), n, nullptr, nullptr);
    text.resize(text.size() - 1);
    return text;
}

// The command line in UTF-8 (the narrow one holds only what the ANSI code page can write).
std::vector<std::string> arguments(int, char**) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    // Index 0 is the program's name.
    for (int i = 1; i < count; ++i)
        args.push_back(utf8(wide[i]));
    // The array and its strings are one block, so a single call frees both, after the copies are
    // made.
    LocalFree(wide);
    return args;
}

} // namespace
#else
#include <csignal>
#include <unistd.h>

namespace {

std::vector<std::string> arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

} // namespace
#endif

namespace {

constexpr const char* kUsage = "usage: halcyra-course-server [--log] FOLDER\n";
constexpr const char* kHelp =
    "Serves the course in FOLDER (which holds zr_cbt/zr/) on 127.0.0.1, on a port the system\n"
    "chooses, and prints the course's address; serves until Ctrl+C, SIGINT or SIGTERM.\n"
    "\n"
    "  --log   tell every request answered on standard error\n"
    "  --help  show this and end\n"
    "\n"
    "Exit status: 0 when stopped, 1 when the folder cannot be served, 2 for a wrong command "
    "line.\n";

} // namespace

int main(int argc, char** argv) {
    bool log = false, optionsEnd = false;
    std::vector<std::string> folders;
    for (const std::string& arg : arguments(argc, argv)) {
        if (!optionsEnd && (arg == "--help" || arg == "-h")) {
            std::cout << kUsage << kHelp;
            return 0;
        }
        if (!optionsEnd && arg == "--log") {
            log = true;
        } else if (!optionsEnd && arg == "--") {
            // From here on every argument is a folder, so "-- --log" serves a folder named --log.
            optionsEnd = true;
        } else if (!optionsEnd && arg.size() > 1 && arg[0] == '-') {
            // A lone "-" does not come here; the size check lets it through as a folder name.
            std::cerr << "halcyra-course-server: unknown option " << arg << "\n" << kUsage;
            return 2;
        } else {
            folders.push_back(arg);
        }
    }
    if (folders.size() != 1) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string& folder = folders.front();
#ifdef _WIN32
    // Manual reset: a Ctrl+C that comes while the server is still starting stays set until the
    // wait below sees it.
    stopped = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(onStop, TRUE);
#else
    // Blocked before the server threads start, so that only sigwait below receives them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    sigprocmask(SIG_BLOCK, &stop, nullptr);
#endif
    // Keeps lines logged from different threads whole; being static, it needs no capture. Without
    // --log the server gets an empty function.
    static std::mutex logLock;
    halcyra::CourseServer server(folder, log ? [](const std::string& line) {
        const std::lock_guard lock(logLock);
        std::cerr << line << '\n';
    } : std::function<void(const std::string&)>());
    if (!server.start()) {
        std::cerr << "halcyra-course-server: cannot serve " << folder << ": " << server.problem()
                  << "\n";
        return 1;
    }
    // endl flushes, so a program reading the address through a pipe gets it before the wait below.
    std::cout << server.courseAddress() << std::endl;
#ifdef _WIN32
    WaitForSingleObject(stopped, INFINITE);
#else
    int received = 0;
    sigwait(&stop, &received);
#endif
    server.stop();
    return 0;
}

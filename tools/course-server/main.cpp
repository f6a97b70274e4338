// Serves a course folder on 127.0.0.1 (or the address given) and prints the course address, until
// stopped. What an administrator should know is told on standard error, and with --log every
// request answered.

#include "CourseServer.h"

#include <algorithm>
#include <iostream>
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
#include <sys/resource.h>
#include <unistd.h>

namespace {

// As many descriptors as the system lets this user have, up to what the connections can use:
// each connection holds a socket and a file.
void raiseDescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    const rlim_t wanted = std::min<rlim_t>(limit.rlim_max, 2 * 16384 + 1024);
    if (limit.rlim_cur < wanted) {
        limit.rlim_cur = wanted;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

std::vector<std::string> arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

} // namespace
#endif

namespace {

constexpr const char* kUsage =
    "usage: halcyra-course-server [--port N] [--bind ADDRESS] [--log] FOLDER\n";
constexpr const char* kHelp =
    "Serves the course in FOLDER (which holds zr_cbt/zr/) on 127.0.0.1, on a port the system\n"
    "chooses, and prints the course's address; serves until Ctrl+C, SIGINT or SIGTERM.\n"
    "\n"
    "  --port N          serve on port N (1 to 65535), the same after every restart\n"
    "  --bind ADDRESS    serve on ADDRESS instead of 127.0.0.1: an address of this machine\n"
    "                    on the school's network, or 0.0.0.0 (or ::) for all of them\n"
    "  --log             tell every request answered on standard error\n"
    "  --help            show this and end\n"
    "\n"
    "Exit status: 0 when stopped, 1 when the folder cannot be served or the port cannot be\n"
    "had, 2 for a wrong command line.\n";

// A port as the command line gives it: digits alone, 1 to 65535.
int portNumber(const std::string& text) {
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    const int port = std::stoi(text);
    return port >= 1 && port <= 65535 ? port : -1;
}

} // namespace

int main(int argc, char** argv) {
    bool log = false, optionsEnd = false;
    int port = 0;
    std::string address = "127.0.0.1";
    std::vector<std::string> folders;
    const std::vector<std::string> args = arguments(argc, argv);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnd && (arg == "--help" || arg == "-h")) {
            std::cout << kUsage << kHelp;
            return 0;
        }
        // "--port N" or "--port=N", and so for --bind.
        std::string value;
        const bool takesValue =
            !optionsEnd && (arg == "--port" || arg == "--bind" || arg.starts_with("--port=") ||
                            arg.starts_with("--bind="));
        if (takesValue) {
            if (arg.find('=') != std::string::npos) {
                value = arg.substr(arg.find('=') + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                std::cerr << "halcyra-course-server: " << arg << " needs a value\n" << kUsage;
                return 2;
            }
        }
        if (takesValue && arg.starts_with("--port")) {
            port = portNumber(value);
            if (port < 0) {
                std::cerr << "halcyra-course-server: --port takes a number from 1 to 65535, not "
                          << value << "\n"
                          << kUsage;
                return 2;
            }
        } else if (takesValue) {
            address = value;
        } else if (!optionsEnd && arg == "--log") {
            log = true;
        } else if (!optionsEnd && arg == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && arg.size() > 1 && arg[0] == '-') {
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
    stopped = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(onStop, TRUE);
#else
    // Blocked before the server threads start, so that only sigwait below receives them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    raiseDescriptorLimit();
#endif
    // Both are called from the server's one log thread.
    halcyra::CourseServer server(
        folder,
        log ? [](const std::string& line) { std::cerr << line << '\n'; }
            : std::function<void(const std::string&)>(),
        [](const std::string& line) { std::cerr << "halcyra-course-server: " << line << '\n'; });
    if (!server.start(port, address)) {
        std::cerr << "halcyra-course-server: cannot serve " << folder << ": " << server.problem()
                  << "\n";
        return 1;
    }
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

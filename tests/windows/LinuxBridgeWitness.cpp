// The Linux half of the comparison of the two launchers: runs the Linux launcher with each command
// line of the bridge table as a second copy (this program holds the instance lock as the first
// copy would) against fresh channels and writes what each run left in the channels to a file.
// The Windows half runs the same table under Wine (WindowsProgramsTest.cpp).
//
// usage: halcyra_bridge_witness LAUNCHER REPORT_FILE

#include "BridgeTable.h"
#include "InstanceLock.h"
#include "TestSessionName.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using namespace halcyra;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s LAUNCHER REPORT_FILE\n", argv[0]);
        return 2;
    }
    const std::string id = std::to_string(::getpid());
    const fs::path root = fs::temp_directory_path() / ("halcyra-bridge-" + id);
    fs::remove_all(root);
    fs::create_directories(root / "program");
    fs::create_directories(root / "simulators");
    // A copy of the launcher in a program folder of its own, whose windowed program only ends: a
    // copy that would need windows (no simulator window here takes an exercise) stops there.
    const fs::path launcher = root / "program" / "halcyra-viewer";
    fs::copy_file(argv[1], launcher);
    std::ofstream(root / "program" / "halcyra-viewer-gui") << "#!/bin/sh\nexit 0\n";
    fs::permissions(root / "program" / "halcyra-viewer-gui", fs::perms::owner_all);

    // The names the simulators open where this runs in a namespace of its own without a session
    // name (tests/process/without-session.sh), else a session name of its own.
    const std::string scope = test::testSessionName("lbridge");
    if (!scope.empty())
        ::setenv("HALCYRA_SESSION", scope.c_str(), 1);
    ::setenv("HALCYRA_DATA", "data", 1); // relative: the same text on Windows
    ::setenv("HALCYRA_PROGRAMS", (root / "simulators").c_str(), 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    if (::chdir(root.c_str()) != 0)
        return 1;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    auto lock = makeSystemInstanceLock(runtime ? runtime : "", scope);
    if (lock->anotherCopyRunning()) {
        std::fprintf(stderr, "the session's lock is held already\n");
        return 1;
    }

    std::string report;
    int status = 0;
    for (const test::BridgeCase& c : test::bridgeCases()) {
        auto memory = makeSystemSharedMemory(scope);
        Channels channels(*memory, nullptr);
        channels.open(); // fresh: nobody else holds them
        std::vector<char*> args{const_cast<char*>(launcher.c_str())};
        for (const std::string& a : c.arguments)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        pid_t child = 0;
        int exited = -1;
        if (::posix_spawn(&child, launcher.c_str(), nullptr, nullptr, args.data(), environ) == 0)
            ::waitpid(child, &exited, 0);
        if (!WIFEXITED(exited) || WEXITSTATUS(exited) != 0) {
            std::fprintf(stderr, "%s: the launcher failed\n", c.name);
            status = 1;
        }
        report += test::bridgeCaseReport(c, *memory);
        channels.close();
    }
    std::ofstream(argv[2], std::ios::binary) << report;
    fs::remove_all(root);
    return status;
}

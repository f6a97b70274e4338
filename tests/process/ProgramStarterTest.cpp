/*
 * Starts real programs through the system starter and judges each try from outside: by the file
 * the started program leaves, or by an empty result.
 */
#include "ProgramStarter.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using namespace halcyra;
namespace fs = std::filesystem;

TEST(ProgramStarter, ArgumentsReachTheProgramUnchangedAndNoShellRuns) {
    const fs::path dir = fs::temp_directory_path() / ("start-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Were a shell to read this name, it would split it at the space and the semicolon and run a
    // second `touch`, leaving a file called `injected`.
    const fs::path target = dir / "a b; touch injected";
    auto starter = makeSystemProgramStarter();
    ASSERT_TRUE(
        starter->start("/usr/bin/touch", {target.string()}, WindowStyle::MaximizedWithFocus));
    // The file may appear only after `start` has returned, so this polls up to 200 times, 10 ms
    // apart: about two seconds.
    for (int i = 0; i < 200 && !fs::exists(target); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(target));
    EXPECT_FALSE(fs::exists("injected"));
    EXPECT_FALSE(fs::exists(dir / "injected"));
    fs::remove_all(dir);
}

TEST(ProgramStarter, MissingProgramIsReported) {
    auto starter = makeSystemProgramStarter();
    EXPECT_FALSE(starter->start("/no/such/program", {}, WindowStyle::NormalWithFocus));
    EXPECT_FALSE(starter->start("no-such-program-on-path", {}, WindowStyle::NormalWithFocus));
    EXPECT_FALSE(starter->start("", {}, WindowStyle::NormalWithFocus));
}

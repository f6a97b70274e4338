#include "InstanceLock.h"
#include "TestSessionName.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace halcyra;

namespace {

// Asks the lock from a fresh process: 1 when another copy holds it, 0 when the child got it.
int askFromChild(const std::string& dir, const std::string& scope) {
    pid_t pid = ::fork();
    if (pid == 0) {
        auto lock = makeSystemInstanceLock(dir, scope);
        ::_exit(lock->anotherCopyRunning() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WEXITSTATUS(status);
}

} // namespace

TEST(InstanceLock, FirstCopyHoldsItUntilItEnds) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("lock-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string scope = test::testSessionName("t");

    EXPECT_EQ(askFromChild(dir, scope), 0); // nobody holds it: the child was first, then ended
    {
        auto first = makeSystemInstanceLock(dir, scope);
        EXPECT_FALSE(first->anotherCopyRunning());
        EXPECT_EQ(askFromChild(dir, scope), 1);
        EXPECT_EQ(askFromChild(dir, "other"), 0); // another scope is another course
    }
    EXPECT_EQ(askFromChild(dir, scope), 0); // released when the first copy goes
    std::filesystem::remove_all(dir);
}

TEST(InstanceLock, PrivateFolderWhenNoRuntimeFolder) {
    auto first = makeSystemInstanceLock("", test::testSessionName("t"));
    EXPECT_FALSE(first->anotherCopyRunning());
    const std::string folder = "/tmp/halcyra-" + std::to_string(::getuid());
    EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

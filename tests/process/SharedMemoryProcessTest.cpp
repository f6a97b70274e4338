#include "Channels.h"
#include "SharedMemory.h"
#include "TestSessionName.h"

#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace halcyra;

namespace {

std::string uniqueScope(const char* what) {
    return test::testSessionName(std::string("t") + what);
}

void unlinkAll(const std::string& scope) {
    for (std::size_t i = 0; i < kChannelCount; ++i)
        ::shm_unlink(
            systemRegionName(::getuid(), scope, channelName(static_cast<Channel>(i))).c_str());
}

// Runs `body` in a child process and returns its exit status.
template <typename F> int inChild(F body) {
    pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(SharedMemoryAcrossProcesses, WhatASecondProcessWritesTheFirstReads) {
    const std::string scope = uniqueScope("rw");
    unlinkAll(scope);
    auto memory = makeSystemSharedMemory(scope);
    std::vector<std::string> reports;
    Channels first(*memory, [&](const std::string& m) { reports.push_back(m); });
    first.open();
    ASSERT_TRUE(reports.empty());
    for (std::size_t i = 0; i < kChannelCount; ++i)
        EXPECT_TRUE(first.isOpen(static_cast<Channel>(i)));
    EXPECT_FALSE(first.exerciseNamePresent());
    EXPECT_FALSE(first.takeNarrationRequest());

    ASSERT_EQ(inChild([&] {
                  auto own = makeSystemSharedMemory(scope);
                  Channels second(*own, nullptr);
                  second.open();
                  second.clearEndFlags();
                  second.putExerciseRequest("/home/t/Orvenco/Ampliscope/ZR_CKTS/lab1.ckt", 3);
                  second.raiseEndFlags();
              }),
              0);
    EXPECT_TRUE(first.exerciseNamePresent());
    EXPECT_TRUE(first.courseEndRaised());

    // the same names, seen through a plain mapping: name bytes and the code
    int fd = ::shm_open(systemRegionName(::getuid(), scope, "AmplisPrev").c_str(), O_RDONLY, 0);
    ASSERT_GE(fd, 0);
    unsigned char code = 0;
    ASSERT_EQ(::read(fd, &code, 1), 1);
    EXPECT_EQ(code, 3);
    struct stat st {};
    ::fstat(fd, &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ::close(fd);

    first.close();
    unlinkAll(scope);
}

TEST(SharedMemoryAcrossProcesses, AnObjectOfAnotherUserIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make an object owned by another user";
    const std::string scope = uniqueScope("foreign");
    unlinkAll(scope);
    const std::string name = systemRegionName(::getuid(), scope, "AmplisName");
    int fd = ::shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 255), 0);
    const unsigned char planted[4] = {'e', 'v', 'i', 'l'};
    ASSERT_EQ(::write(fd, planted, 4), 4);
    ASSERT_EQ(::fchown(fd, 65534, 65534), 0);
    ::close(fd);

    auto memory = makeSystemSharedMemory(scope);
    std::vector<std::string> reports;
    Channels channels(*memory, [&](const std::string& m) { reports.push_back(m); });
    channels.open();
    EXPECT_EQ(reports,
              (std::vector<std::string>{"Can't create file map", "Can't create map view"}));
    EXPECT_FALSE(channels.isOpen(Channel::AmplisName));
    EXPECT_FALSE(channels.exerciseNamePresent());
    channels.putExerciseRequest("/x.ckt", 3);
    channels.clearExerciseName();

    fd = ::shm_open(name.c_str(), O_RDONLY, 0);
    ASSERT_GE(fd, 0);
    unsigned char seen[4] = {};
    ASSERT_EQ(::read(fd, seen, 4), 4);
    EXPECT_EQ(std::memcmp(seen, planted, 4), 0);
    ::close(fd);
    channels.close();
    unlinkAll(scope);
}

namespace {

bool objectExists(const std::string& scope, const char* name) {
    const int fd = ::shm_open(systemRegionName(::getuid(), scope, name).c_str(), O_RDONLY, 0);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

// A holder in a process of its own: it opens the channels, writes a request, and then waits for a
// word on `stay` (ending normally when it comes) or to be killed.
struct Holder {
    pid_t pid = -1;
    int stay = -1;
};

Holder holdWithRequest(const std::string& scope, const std::string& exercise) {
    int ready[2], stay[2];
    if (::pipe(ready) != 0 || ::pipe(stay) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        ::close(stay[1]);
        auto own = makeSystemSharedMemory(scope);
        Channels channels(*own, nullptr);
        channels.open();
        if (!exercise.empty())
            channels.putExerciseRequest(exercise, 3);
        (void)!::write(ready[1], "r", 1);
        char word;
        (void)!::read(stay[0], &word, 1);
        channels.close();
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(stay[0]);
    char word;
    (void)!::read(ready[0], &word, 1);
    ::close(ready[0]);
    return {pid, stay[1]};
}

void endNormally(Holder& h) {
    (void)!::write(h.stay, "e", 1);
    ::close(h.stay);
    ::waitpid(h.pid, nullptr, 0);
}

void kill(Holder& h) {
    ::kill(h.pid, SIGKILL);
    ::waitpid(h.pid, nullptr, 0);
    ::close(h.stay);
}

} // namespace

// The channels live while a process of the course holds them, as mappings on the paging file do:
// the last holder removes them, and a session never starts with an ended session's requests.
TEST(ChannelLifetime, TheLastHolderRemovesThemAndAKilledSessionLeavesNothingBehind) {
    const std::string scope = uniqueScope("life");
    unlinkAll(scope);

    // A session that ends normally takes its channels with it.
    Holder viewer = holdWithRequest(scope, "/t/lab1.ckt");
    EXPECT_TRUE(objectExists(scope, "AmplisName"));
    endNormally(viewer);
    EXPECT_FALSE(objectExists(scope, "AmplisName"));

    // A simulator still running keeps them, contents and all, across the viewer's end; a new
    // session then joins them as they are.
    viewer = holdWithRequest(scope, "/t/lab2.ckt");
    Holder simulator = holdWithRequest(scope, "");
    endNormally(viewer);
    {
        auto memory = makeSystemSharedMemory(scope);
        Channels next(*memory, nullptr);
        next.open();
        EXPECT_TRUE(next.exerciseNamePresent());
        endNormally(simulator);
        EXPECT_TRUE(next.exerciseNamePresent()); // still held by this session
        next.close();
    }
    EXPECT_FALSE(objectExists(scope, "AmplisName"));

    // Killed outright, the last holders cannot remove them: the next opener finds nobody holding
    // them and starts from zeroed channels.
    viewer = holdWithRequest(scope, "/t/lab3.ckt");
    simulator = holdWithRequest(scope, "");
    kill(viewer);
    kill(simulator);
    EXPECT_TRUE(objectExists(scope, "AmplisName"));
    auto memory = makeSystemSharedMemory(scope);
    Channels next(*memory, nullptr);
    next.open();
    EXPECT_FALSE(next.exerciseNamePresent());
    for (std::size_t i = 0; i < kChannelCount; ++i)
        EXPECT_TRUE(next.isOpen(static_cast<Channel>(i)));
    next.close();
    EXPECT_FALSE(objectExists(scope, "AmplisName"));
}

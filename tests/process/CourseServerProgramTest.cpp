// halcyra-course-server as an administrator runs it: on a port and an address of their choosing,
// refused at start when the port is taken, and ended by SIGTERM.
#include "RawHttp.h"

#include <csignal>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

// Runs the server binary as a child process and checks its first output line, its replies over
// HTTP, its error text and its exit status. Program starts the child in its constructor with both
// output streams on pipes. A test then reads the first line, which blocks until the server has
// printed it and so also tells that it is up. Requests go over real sockets to the port under
// test. For a start that is refused, the test waits for the end first and reads the error text
// afterwards.
extern char** environ;

using namespace halcyra::test;

namespace {

// The program started with `args`; its first line of standard output and, once it ended, its
// standard error and exit status.
class Program {
public:
    explicit Program(const std::vector<std::string>& args) {
        int out[2], err[2];
        if (::pipe(out) != 0 || ::pipe(err) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        std::vector<std::string> all = {COURSE_SERVER_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        // These pointers lead into the strings of `all`, which must stay unchanged until the spawn
        // has returned. The closing null ends the list.
        std::vector<char*> argv;
        for (auto& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(err[1]);
        // With the parent's write ends closed, the child's exit brings end of file on these two,
        // which is what stops the read loops below.
        out_ = out[0], err_ = err[0];
    }
    ~Program() {
        // After end() or a failed spawn pid_ is -1, and kill() with -1 would signal every process
        // the user may signal.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL); // this test's own child
            end();
        }
        ::close(out_);
        ::close(err_);
    }

    std::string firstLine() {
        std::string line;
        // One byte at a time, so nothing after the line feed is consumed. If the program ends
        // without printing, the result is empty and port() gives -1.
        for (char c; line.find('\n') == std::string::npos && ::read(out_, &c, 1) == 1;)
            line += c;
        return line;
    }
    int port() {
        const std::string line = firstLine();
        const auto colon = line.rfind(':');
        return colon == std::string::npos ? -1 : std::atoi(line.c_str() + colon + 1);
    }
    // Waits for the end: the exit status, or -1 for an end by a signal.
    int end() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Reads until end of file, so it blocks while the program runs: call end() first.
    std::string errors() {
        std::string text;
        char piece[4096];
        for (ssize_t n; (n = ::read(err_, piece, sizeof piece)) > 0;)
            text.append(piece, static_cast<std::size_t>(n));
        return text;
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
};

// Binding with port 0 lets the system pick an unused port, which getsockname then reports. The
// socket is closed so that the program can take that port.
int freePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at);
    socklen_t size = sizeof at;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&at), &size);
    ::close(s);
    return ntohs(at.sin_port);
}

class CourseServerProgram : public ::testing::Test {
protected:
    void SetUp() override {
        base = fs::temp_directory_path() / ("server-program-" + std::to_string(::getpid()));
        fs::remove_all(base);
        course = makeCourse(base).string();
    }
    void TearDown() override { fs::remove_all(base); }
    fs::path base;
    std::string course;
};

TEST_F(CourseServerProgram, ServesOnThePortGivenAndIsRefusedWhenItIsTaken) {
    const int port = freePort();
    Program first({"--port", std::to_string(port), course});
    EXPECT_EQ(first.port(), port);
    const std::string request =
        "GET /zr_cbt/zr/zra.zr HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
        "\r\nConnection: close\r\n\r\n";
    EXPECT_EQ(parseReply(rawExchange(port, request)).status, 200);

    Program second({"--port=" + std::to_string(port), course});
    EXPECT_EQ(second.end(), 1);
    const std::string said = second.errors();
    EXPECT_NE(said.find("port " + std::to_string(port) + " on 127.0.0.1 is taken"),
              std::string::npos)
        << said;
    // The first serves on, alone.
    EXPECT_EQ(parseReply(rawExchange(port, request)).status, 200);
    ::kill(first.pid(), SIGTERM);
    // 0 shows that the program handled SIGTERM and exited by itself; killed by the signal, it
    // would give -1.
    EXPECT_EQ(first.end(), 0);
}

TEST_F(CourseServerProgram, ServesOnTheAddressGivenUnderItsOwnName) {
    Program server({"--bind", "127.0.0.2", course});
    const std::string address = server.firstLine();
    // An assertion that stops the test, because the port is read at offset 17, the length of this
    // prefix.
    ASSERT_EQ(address.rfind("http://127.0.0.2:", 0), 0u) << address;
    const int port = std::atoi(address.c_str() + 17);
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.2", &at.sin_addr);
    ASSERT_EQ(::connect(s, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    sendText(s, "GET /zr_cbt/zr/zra.zr HTTP/1.1\r\nHost: 127.0.0.2:" + std::to_string(port) +
                    "\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(parseReply(readToEnd(s)).status, 200);
    ::close(s);
    // Not on 127.0.0.1.
    EXPECT_LT(connectTo(port), 0);
}

TEST_F(CourseServerProgram, AWrongPortOrAddressIsRefusedAtStart) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* said;
    };
    // Status 2 goes with a malformed option, 1 with a well-formed one whose address cannot be
    // used. Cut to 16 bits, 70000 would pass as 4464, and a lenient parse of "8o80" would give 8.
    const Case cases[] = {
        {{"--port", "0", course}, 2, "--port takes a number from 1 to 65535"},
        {{"--port", "70000", course}, 2, "--port takes a number"},
        {{"--port", "8o80", course}, 2, "--port takes a number"},
        {{course, "--port"}, 2, "--port needs a value"},
        {{"--bind", "not-an-address", course}, 1, "not-an-address is no IPv4 or IPv6 address"},
        // An address of the documentation's range, never this machine's: nothing is sent to it.
        {{"--bind", "192.0.2.1", course}, 1, "192.0.2.1 is no address of this machine"},
    };
    for (const Case& c : cases) {
        Program program(c.args);
        EXPECT_EQ(program.end(), c.status) << c.said;
        EXPECT_NE(program.errors().find(c.said), std::string::npos) << c.said;
    }
}

} // namespace

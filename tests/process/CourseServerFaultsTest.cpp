// What a client meets when it or the server goes beyond the ordinary: a body framed so that the
// server cannot find its end, an HTTP version of another minor or major number, a server out of
// file descriptors or of connections, a client that takes its answer slowly, and an error inside
// one connection.
#include "CourseServer.h"
#include "FailingAllocation.h"
#include "RawHttp.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

using namespace halcyra;
using namespace halcyra::test;

namespace {

// Lines a server logs, gathered from its log thread.
struct Lines {
    std::mutex lock;
    std::vector<std::string> all;
    std::function<void(const std::string&)> sink() {
        return [this](const std::string& line) {
            const std::lock_guard hold(lock);
            all.push_back(line);
        };
    }
    std::size_t count(std::string_view part) {
        const std::lock_guard hold(lock);
        std::size_t n = 0;
        for (const auto& line : all)
            n += line.find(part) != std::string::npos;
        return n;
    }
};

class CourseServerFaults : public ::testing::Test {
protected:
    void SetUp() override {
        base = fs::temp_directory_path() / ("server-faults-" + std::to_string(::getpid()));
        fs::remove_all(base);
        makeCourse(base);
    }
    void TearDown() override { fs::remove_all(base); }

    void startServer(const CourseServer::Deadlines& deadlines = {}) {
        server = std::make_unique<CourseServer>(
            (base / "course").string(), std::function<void(const std::string&)>(), warnings.sink());
        server->setDeadlines(deadlines);
        ASSERT_TRUE(server->start()) << server->problem();
        host = "Host: 127.0.0.1:" + std::to_string(server->port()) + "\r\n";
    }

    fs::path base;
    Lines warnings;
    std::unique_ptr<CourseServer> server;
    std::string host;
};

// A body the server cannot find the end of would be read as the next request, and so smuggle one
// past a proxy: the request is refused and its connection closed, and what follows it is never
// answered.
TEST_F(CourseServerFaults, ABodyWhoseEndCannotBeFoundIsRefusedAndItsConnectionClosed) {
    startServer();
    struct Case {
        std::string framing;
        int status;
    };
    const Case cases[] = {
        {"Transfer-Encoding: gzip\r\n", 400},
        {"Transfer-Encoding: chunked, gzip\r\n", 400},
        {"Transfer-Encoding: chunked\r\nTransfer-Encoding: gzip\r\n", 400},
        {"Transfer-Encoding: chunked, chunked\r\n", 400},
        {"Transfer-Encoding: \r\n", 400},
        {"Transfer-Encoding: gzip, chunked\r\n", 501},
        {"Transfer-Encoding: identity, chunked\r\n", 501},
    };
    const std::string smuggled = "GET /zr_cbt/zr/zra.zr HTTP/1.1\r\n" + host + "\r\n";
    for (const Case& c : cases) {
        std::string replies =
            rawExchange(server->port(), "GET /zr_cbt/zr/c01/v01intro.wav HTTP/1.1\r\n" + host +
                                            c.framing + "\r\n" + smuggled);
        const Reply first = takeReply(replies);
        EXPECT_EQ(first.status, c.status) << c.framing;
        EXPECT_EQ(first.header("connection"), "close") << c.framing;
        // The connection closed after the one answer: the request in the body went unanswered.
        EXPECT_EQ(replies, "") << c.framing;
    }
    // A length beside a coding, or a coding in HTTP/1.0, is as unreadable.
    for (const std::string& head :
         {"GET /zr_cbt/zr/zra.zr HTTP/1.1\r\n" + host +
              "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n",
          "GET /zr_cbt/zr/zra.zr HTTP/1.0\r\n" + host + "Transfer-Encoding: chunked\r\n\r\n"}) {
        std::string replies = rawExchange(server->port(), head + "0\r\n\r\n" + smuggled);
        EXPECT_EQ(takeReply(replies).status, 400) << head;
        EXPECT_EQ(replies, "") << head;
    }
}

TEST_F(CourseServerFaults, EveryMinorVersionOfHttp1IsServedAndAnotherMajorOneIs505) {
    startServer();
    struct Case {
        const char* version;
        int status;
    };
    for (const Case c : {Case{"HTTP/1.0", 200}, Case{"HTTP/1.1", 200}, Case{"HTTP/1.2", 200},
                         Case{"HTTP/1.9", 200}, Case{"HTTP/2.0", 505}, Case{"HTTP/3.1", 505},
                         Case{"HTTP/0.9", 505}, Case{"HTTP/1.10", 400}, Case{"HTTP/1", 400}}) {
        const Reply r = parseReply(
            rawExchange(server->port(), std::string("GET /zr_cbt/zr/zra.zr ") + c.version + "\r\n" +
                                            host + "Connection: close\r\n\r\n"));
        EXPECT_EQ(r.status, c.status) << c.version;
        EXPECT_EQ(r.body.find("contents") != std::string::npos, c.status == 200) << c.version;
    }
    // Served as HTTP/1.1: the connection stays for the next request.
    const int s = connectTo(server->port());
    sendText(s, "GET /zr_cbt/zr/zra.zr HTTP/1.2\r\n" + host + "\r\n");
    EXPECT_EQ(readReply(s).status, 200);
    sendText(s, "GET /zr_cbt/zr/zra.zr HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n");
    EXPECT_EQ(readReply(s).status, 200);
    ::close(s);
    // An HTTP/1.0 client that asks to keep its connection is told that it is kept, and it is; one
    // that does not ask has it closed after the answer.
    const int kept = connectTo(server->port());
    sendText(kept, "GET /zr_cbt/zr/zra.zr HTTP/1.0\r\n" + host + "Connection: keep-alive\r\n\r\n");
    const Reply first = readReply(kept);
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.header("connection"), "keep-alive");
    sendText(kept, "GET /zr_cbt/zr/zra.zr HTTP/1.0\r\n" + host + "\r\n");
    const Reply second = readReply(kept);
    EXPECT_EQ(second.status, 200);
    EXPECT_EQ(second.header("connection"), "close");
    EXPECT_EQ(readToEnd(kept), "");
    ::close(kept);
}

// A client that reads its answer a little at a time holds a connection and a file: it has a
// deadline for the whole answer, however often it reads a little.
TEST_F(CourseServerFaults, AClientThatTakesItsAnswerSlowlyIsClosedAtTheAnswersDeadline) {
    CourseServer::Deadlines deadlines;
    deadlines.answer = std::chrono::seconds(1);
    deadlines.slowestRate = 1ull << 40; // the deadline is the second alone
    startServer(deadlines);
    const std::size_t size = 64 * 1024 * 1024;
    std::ofstream(base / "course/zr_cbt/zr/c01/long.avi", std::ios::binary)
        << std::string(size, 'v');
    const int s = connectTo(server->port());
    sendText(s, "GET /zr_cbt/zr/c01/long.avi HTTP/1.1\r\n" + host + "\r\n");
    // 32 KiB every 16 ms, so that the server's writes go on all the while: the whole would take
    // half a minute. At most that long.
    std::size_t got = 0;
    bool closed = false;
    std::vector<char> piece(32 * 1024);
    for (int round = 0; round < 1800 && !closed; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        const ssize_t n = ::recv(s, piece.data(), piece.size(), MSG_DONTWAIT);
        closed = n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
        got += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    ::close(s);
    EXPECT_TRUE(closed) << "still served after " << got << " bytes";
    EXPECT_LT(got, size);
}

// An error in one connection (here memory that cannot be had while it reads a large head) ends
// that connection alone: the server and its other connections go on.
TEST_F(CourseServerFaults, AnErrorInOneConnectionEndsThatConnectionAlone) {
    startServer();
    const int kept = connectTo(server->port());
    sendText(kept, "GET /zr_cbt/zr/zra.zr HTTP/1.1\r\n" + host + "\r\n");
    ASSERT_EQ(readReply(kept).status, 200);

    const std::string large = "GET /zr_cbt/zr/zra.zr HTTP/1.1\r\n" + host +
                              "X-Large: " + std::string(45000, 'x') +
                              "\r\nConnection: close\r\n\r\n";
    failedAllocations = 0;
    failAllocationFrom = 40000;
    const std::string failed = rawExchange(server->port(), large);
    failAllocationFrom = 0;
    EXPECT_EQ(failedAllocations, 1);
    EXPECT_EQ(parseReply(failed).status == 200, false) << failed.substr(0, 100);

    sendText(kept, "GET /zr_cbt/zr/zra.zr HTTP/1.1\r\n" + host + "\r\n");
    EXPECT_EQ(readReply(kept).status, 200);
    ::close(kept);
    EXPECT_EQ(parseReply(rawExchange(server->port(), large)).status, 200);
    server->stop();
    EXPECT_EQ(warnings.count("a connection ended by an error"), 1u);
}

// A server run in a child process, on one processor (one event loop), with `descriptors` file
// descriptors at most: it tells the parent its port and its bound of connections, forwards its
// warnings, and, on the parent's word, uses up or gives back every descriptor but one.
class ChildServer {
public:
    ChildServer(const fs::path& course, int descriptors) {
        int up[2], down[2], warn[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0 || ::pipe(warn) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(up[0]);
            ::close(down[1]);
            ::close(warn[0]);
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(sched_getcpu(), &one);
            sched_setaffinity(0, sizeof one, &one);
            rlimit limit{static_cast<rlim_t>(descriptors), static_cast<rlim_t>(descriptors)};
            ::setrlimit(RLIMIT_NOFILE, &limit);
            const int warnings = warn[1];
            CourseServer server(course.string(), {}, [warnings](const std::string& line) {
                const std::string text = line + "\n";
                (void)!::write(warnings, text.data(), text.size());
            });
            CourseServer::Deadlines patient;
            patient.idle = patient.head = std::chrono::seconds(60);
            server.setDeadlines(patient);
            const int said[2] = {server.start() ? server.port() : -1, server.mostConnections()};
            (void)!::write(up[1], said, sizeof said);
            std::vector<int> taken;
            for (char word; ::read(down[0], &word, 1) == 1;) {
                if (word == 'f') { // fill every descriptor but one
                    for (int fd; (fd = ::dup(down[0])) >= 0;)
                        taken.push_back(fd);
                    ::close(taken.back());
                    taken.pop_back();
                } else { // give them back
                    for (int fd : taken)
                        ::close(fd);
                    taken.clear();
                }
                (void)!::write(up[1], &word, 1);
            }
            server.stop();
            ::_exit(0);
        }
        ::close(up[1]);
        ::close(down[0]);
        ::close(warn[1]);
        up_ = up[0], down_ = down[1], warnings_ = warn[0];
        int said[2] = {-1, 0};
        if (::read(up_, said, sizeof said) == sizeof said)
            port = said[0], mostConnections = said[1];
    }
    ~ChildServer() {
        if (pid_ > 0) {
            ::close(down_);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        ::close(up_);
        ::close(warnings_);
    }

    void tell(char word) {
        (void)!::write(down_, &word, 1);
        (void)!::read(up_, &word, 1); // done
    }
    // The warnings logged so far, once the child has stopped.
    std::string warningsAtEnd() {
        ::close(down_);
        down_ = -1;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        std::string text;
        char piece[4096];
        for (ssize_t n; (n = ::read(warnings_, piece, sizeof piece)) > 0;)
            text.append(piece, static_cast<std::size_t>(n));
        return text;
    }

    int port = -1;
    int mostConnections = 0;

private:
    pid_t pid_ = -1;
    int up_ = -1, down_ = -1, warnings_ = -1;
};

// Out of file descriptors, a file that is there cannot be opened: that is the server's trouble,
// not a missing file, and is said once.
TEST_F(CourseServerFaults, OutOfDescriptorsAFileIsAnswered503AndTheLogSaysItOnce) {
    ChildServer child(base / "course", 512);
    ASSERT_GT(child.port, 0);
    const std::string request =
        "GET /zr_cbt/zr/zra.zr HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(child.port) +
        "\r\n\r\n";
    child.tell('f');
    for (int i = 0; i < 2; ++i) {
        const int s = connectTo(child.port);
        sendText(s, request);
        const Reply r = parseReply(readToEnd(s)); // ends when the server closes
        ::close(s);
        EXPECT_EQ(r.status, 503);
        EXPECT_EQ(r.header("connection"), "close");
    }
    child.tell('g');
    EXPECT_EQ(parseReply(rawExchange(child.port, request + "")).status, 200);
    const std::string warnings = child.warningsAtEnd();
    std::size_t said = 0;
    for (std::size_t at = 0;
         (at = warnings.find("out of file descriptors", at)) != std::string::npos; ++at)
        ++said;
    EXPECT_EQ(said, 1u) << warnings;
}

// The connections a server holds are bounded by its descriptors: beyond the bound, the oldest
// connection that waits idle makes room, and when none waits, the new client is told 503.
TEST_F(CourseServerFaults, BeyondTheBoundOfConnectionsIdleOnesMakeRoomElse503) {
    ChildServer child(base / "course", 300);
    ASSERT_GT(child.port, 0);
    ASSERT_EQ(child.mostConnections, 16);
    const std::string request =
        "GET /zr_cbt/zr/zra.zr HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(child.port) +
        "\r\n\r\n";
    std::vector<int> held;
    for (int i = 0; i < child.mostConnections; ++i) {
        held.push_back(connectTo(child.port));
        sendText(held.back(), request);
        ASSERT_EQ(readReply(held.back()).status, 200) << i;
    }
    // One more: the oldest idle connection is closed for it.
    const int newcomer = connectTo(child.port);
    sendText(newcomer, request);
    EXPECT_EQ(readReply(newcomer).status, 200);
    EXPECT_EQ(readToEnd(held.front()), "");
    ::close(held.front());
    held.front() = newcomer;
    // Every connection busy with a request head on its way: no room.
    for (int s : held)
        sendText(s, "GET /zr_cbt/zr/zra.zr HTTP/1.1\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // taken in by the server
    const Reply refused = parseReply(rawExchange(child.port, request));
    EXPECT_EQ(refused.status, 503);
    EXPECT_EQ(refused.header("connection"), "close");
    for (int s : held)
        ::close(s);
    const std::string warnings = child.warningsAtEnd();
    EXPECT_NE(warnings.find("16 connections"), std::string::npos) << warnings;
}

} // namespace

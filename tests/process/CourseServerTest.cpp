#include "CourseServer.h"
#include "FileAnswer.h"
#include "RawHttp.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace halcyra;
using namespace halcyra::test;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class CourseServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = fs::temp_directory_path() / ("server-" + std::to_string(::getpid()));
        fs::remove_all(base);
        makeCourse(base);
        server = std::make_unique<CourseServer>((base / "course").string());
        ASSERT_TRUE(server->start()) << server->problem();
    }
    void TearDown() override {
        server.reset();
        fs::remove_all(base);
    }

    std::string ownHost() const { return "127.0.0.1:" + std::to_string(server->port()); }
    std::string request(const std::string& path, const std::string& extra = "",
                        const std::string& method = "GET") const {
        return method + " " + path + " HTTP/1.1\r\nHost: " + ownHost() + "\r\n" + extra +
               "Connection: close\r\n\r\n";
    }
    std::string get(const std::string& path, const std::string& extra = "",
                    const std::string& method = "GET") const {
        return rawExchange(server->port(), request(path, extra, method));
    }
    Reply ask(const std::string& path, const std::string& extra = "",
              const std::string& method = "GET") const {
        return parseReply(get(path, extra, method), method == "HEAD");
    }

    fs::path base;
    std::unique_ptr<CourseServer> server;
};

TEST_F(CourseServerTest, ServesPagesAsHtmlOnTheLoopback) {
    EXPECT_EQ(server->courseAddress(),
              "http://127.0.0.1:" + std::to_string(server->port()) + "/zr_cbt/zr/");
    const std::string reply = get("/zr_cbt/zr/zra.zr");
    EXPECT_NE(reply.find("200 OK"), std::string::npos);
    EXPECT_NE(reply.find("Content-Type: text/html\r\n"), std::string::npos)
        << reply; // no charset forced
    EXPECT_NE(reply.find("<html>contents</html>"), std::string::npos);
    const Reply r = parseReply(reply);
    EXPECT_EQ(r.header("accept-ranges"), "bytes");
    EXPECT_TRUE(parseHttpDate(r.header("date"))) << r.header("date");
    EXPECT_TRUE(parseHttpDate(r.header("last-modified"))) << r.header("last-modified");
    EXPECT_EQ(r.header("etag").front(), '"');
}

TEST_F(CourseServerTest, TheCourseAddressLeadsToTheContentsPage) {
    for (const char* path : {"/zr_cbt/zr/", "/"}) {
        const Reply r = ask(path);
        EXPECT_EQ(r.status, 302) << path;
        EXPECT_EQ(r.header("location"), "/zr_cbt/zr/zra.zr") << path;
    }
}

TEST_F(CourseServerTest, NamesAreDecodedOnce) {
    struct Case {
        const char* file;
        const char* requested;
    };
    const Case cases[] = {{"100%.zr", "/zr_cbt/zr/100%25.zr"},
                          {"two words.zr", "/zr_cbt/zr/two%20words.zr"},
                          {"caf\xc3\xa9.zr", "/zr_cbt/zr/caf%C3%A9.zr"},
                          {"%41.zr", "/zr_cbt/zr/%2541.zr"}};
    for (const Case& c : cases) {
        std::ofstream(base / "course/zr_cbt/zr" / c.file) << "<p>" << c.file << "</p>";
        const std::string reply = get(c.requested);
        EXPECT_NE(reply.find("200 OK"), std::string::npos) << c.requested << "\n" << reply;
        EXPECT_NE(reply.find(std::string("<p>") + c.file + "</p>"), std::string::npos)
            << c.requested;
    }
    // "%2541" names the file "%41.zr", never "A.zr".
    std::ofstream(base / "course/zr_cbt/zr/A.zr") << "<p>A</p>";
    EXPECT_EQ(get("/zr_cbt/zr/%2541.zr").find("<p>A</p>"), std::string::npos);
}

TEST_F(CourseServerTest, OnlyRequestsWithOneHostNamingTheServerAreAnswered) {
    const std::string port = std::to_string(server->port());
    struct Case {
        std::string hostLines;
        int status;
    };
    const Case cases[] = {
        {"Host: 127.0.0.1:" + port + "\r\n", 200},
        {"Host: localhost:" + port + "\r\n", 200},
        {"Host: LOCALHOST:" + port + "\r\n", 200},
        {"Host: attacker.example:" + port + "\r\n", 403},
        {"Host: attacker.example\r\n", 403},
        {"Host: 127.0.0.1:1\r\n", 403},
        {"", 400},
        {"Host: 127.0.0.1:" + port + "\r\nHost: attacker.example\r\n", 400},
        {"Host: 127.0.0.1:" + port + "\r\nHost: 127.0.0.1:" + port + "\r\n", 400},
    };
    for (const Case& c : cases) {
        const Reply r =
            parseReply(rawExchange(server->port(), "GET /zr_cbt/zr/zra.zr HTTP/1.1\r\n" +
                                                       c.hostLines + "Connection: close\r\n\r\n"));
        EXPECT_EQ(r.status, c.status) << c.hostLines;
        EXPECT_EQ(r.body.find("contents") != std::string::npos, c.status == 200) << c.hostLines;
    }
}

TEST_F(CourseServerTest, ByteRangesForMedia) {
    const std::string reply = get("/zr_cbt/zr/c01/v01intro.wav", "Range: bytes=2-5\r\n");
    EXPECT_NE(reply.find("206 Partial Content"), std::string::npos) << reply;
    EXPECT_NE(reply.find("Content-Range: bytes 2-5/10"), std::string::npos) << reply;
    EXPECT_NE(reply.find("Content-Type: audio/wav"), std::string::npos);
    EXPECT_EQ(reply.substr(reply.size() - 4), "2345");
}

TEST_F(CourseServerTest, RangesOfALargeFile) {
    const std::uint64_t size = 10000000;
    {
        std::string bytes(size, '\0');
        for (std::uint64_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>('a' + i % 26);
        std::ofstream(base / "course/zr_cbt/zr/c01/big.avi", std::ios::binary) << bytes;
    }
    const std::string etag = ask("/zr_cbt/zr/c01/big.avi", "", "HEAD").header("etag");
    struct Case {
        std::string headers;
        int status;
        std::string contentRange; // "" when none
        std::uint64_t first = 0, count = 0;
    };
    const Case cases[] = {
        {"Range: bytes=2-5\r\n", 206, "bytes 2-5/10000000", 2, 4},
        {"Range: bytes=9999998-20000000\r\n", 206, "bytes 9999998-9999999/10000000", 9999998, 2},
        {"Range: bytes=-3\r\n", 206, "bytes 9999997-9999999/10000000", 9999997, 3},
        {"Range: bytes=20000000-30000000\r\n", 416, "bytes */10000000"},
        {"Range: bytes=10000000-\r\n", 416, "bytes */10000000"},
        {"Range: bytes=-0\r\n", 416, "bytes */10000000"},
        {"Range: items=0-5\r\n", 200, "", 0, size},
        {"Range: bytes=0-1,4-5\r\n", 200, "", 0, size},
        {"Range: bytes=0-5\r\nIf-Range: \"not-this-one\"\r\n", 200, "", 0, size},
        {"Range: bytes=0-5\r\nIf-Range: " + etag + "\r\n", 206, "bytes 0-5/10000000", 0, 6},
    };
    for (const Case& c : cases) {
        const Reply r = parseReply(get("/zr_cbt/zr/c01/big.avi", c.headers));
        EXPECT_EQ(r.status, c.status) << c.headers;
        EXPECT_EQ(r.header("content-range"), c.contentRange.empty() ? "<none>" : c.contentRange)
            << c.headers;
        if (c.status == 416)
            continue;
        EXPECT_TRUE(r.complete) << c.headers;
        ASSERT_EQ(r.body.size(), c.count) << c.headers;
        for (std::uint64_t i : {std::uint64_t(0), c.count - 1})
            EXPECT_EQ(r.body[i], static_cast<char>('a' + (c.first + i) % 26)) << c.headers;
    }
    // A HEAD is told about the whole file, whatever range it names.
    const Reply head = ask("/zr_cbt/zr/c01/big.avi", "Range: bytes=2-5\r\n", "HEAD");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.header("content-length"), "10000000");
}

TEST_F(CourseServerTest, UnchangedFilesAreNotSentAgain) {
    const std::string page = "/zr_cbt/zr/zra.zr";
    const Reply first = ask(page);
    const std::string etag = first.header("etag"), modified = first.header("last-modified");
    ASSERT_NE(etag, "<none>");
    ASSERT_NE(modified, "<none>");
    EXPECT_EQ(first.header("cache-control"), "no-cache");
    struct Case {
        std::string headers;
        int status;
    };
    const Case cases[] = {
        {"If-None-Match: " + etag + "\r\n", 304},
        {"If-None-Match: \"x\", W/" + etag + "\r\n", 304},
        {"If-None-Match: \"x\"\r\n", 200},
        {"If-Modified-Since: " + modified + "\r\n", 304},
        {"If-Modified-Since: Thu, 01 Jan 1970 00:00:00 GMT\r\n", 200},
        {"If-Modified-Since: garbage\r\n", 200},
        {"If-None-Match: \"x\"\r\nIf-Modified-Since: " + modified + "\r\n", 200},
    };
    for (const Case& c : cases) {
        const Reply r = ask(page, c.headers);
        EXPECT_EQ(r.status, c.status) << c.headers;
        EXPECT_EQ(r.header("etag"), etag) << c.headers;
        EXPECT_EQ(r.body.empty(), c.status == 304) << c.headers;
    }
    // The page changed on the share: the old tag fetches it again.
    std::ofstream(base / "course/zr_cbt/zr/zra.zr") << "<html>new contents</html>";
    fs::last_write_time(base / "course/zr_cbt/zr/zra.zr",
                        fs::last_write_time(base / "course/zr_cbt/zr/zra.zr") +
                            std::chrono::seconds(5));
    const Reply changed = ask(page, "If-None-Match: " + etag + "\r\n");
    EXPECT_EQ(changed.status, 200);
    EXPECT_EQ(changed.body, "<html>new contents</html>");
    EXPECT_EQ(ask(page, "If-Modified-Since: " + modified + "\r\n").status, 200);
}

TEST_F(CourseServerTest, AFileSavedOverOrDeletedIsServedAsItIsNow) {
    // One connection, so that every request meets the file its loop keeps open from the first.
    const fs::path file = base / "course/zr_cbt/zr/c01/saved.zr";
    std::ofstream(file) << "<html>first</html>";
    const int s = connectTo(server->port());
    ASSERT_GE(s, 0);
    const auto askKept = [&] {
        sendText(s, "GET /zr_cbt/zr/c01/saved.zr HTTP/1.1\r\nHost: " + ownHost() + "\r\n\r\n");
        return readReply(s);
    };
    EXPECT_EQ(askKept().body, "<html>first</html>");
    // Saved by writing a new file and renaming it over the old, as editors do.
    std::ofstream(base / "course/zr_cbt/zr/c01/saved.zr.new") << "<html>second</html>";
    fs::rename(base / "course/zr_cbt/zr/c01/saved.zr.new", file);
    EXPECT_EQ(askKept().body, "<html>second</html>");
    // Saved over in place, to a new length.
    std::ofstream(file, std::ios::trunc) << "<html>third, longer</html>";
    EXPECT_EQ(askKept().body, "<html>third, longer</html>");
    fs::remove(file);
    EXPECT_EQ(askKept().status, 404);
    ::close(s);
}

TEST_F(CourseServerTest, ItsSocketsAreNotInheritedByProgramsTheViewerStarts) {
    // A companion program the viewer starts holds neither the server's port nor a client's
    // connection: every socket of the server closes when a program is started.
    const int s = connectTo(server->port());
    ASSERT_GE(s, 0);
    sendText(s, "GET /zr_cbt/zr/zra.zr HTTP/1.1\r\nHost: " + ownHost() + "\r\n\r\n");
    ASSERT_EQ(readReply(s).status, 200); // the connection stays, answered
    int seen = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        const int fd = std::stoi(entry.path().filename().string());
        sockaddr_in local{};
        socklen_t size = sizeof local;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0 ||
            local.sin_family != AF_INET || ntohs(local.sin_port) != server->port())
            continue;
        ++seen;
        EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC) << "socket " << fd;
    }
    EXPECT_GE(seen, 2); // the listening sockets and the connection
    ::close(s);
}

TEST_F(CourseServerTest, HeadButNoOtherMethods) {
    const std::string head = get("/zr_cbt/zr/zra.zr", "", "HEAD");
    EXPECT_NE(head.find("200 OK"), std::string::npos);
    EXPECT_EQ(head.find("contents"), std::string::npos);
    struct Case {
        const char* method;
        int status;
    };
    for (const Case c : {Case{"POST", 405}, Case{"PUT", 405}, Case{"DELETE", 405},
                         Case{"OPTIONS", 405}, Case{"BREW", 501}, Case{"get", 501}}) {
        const Reply r = ask("/zr_cbt/zr/zra.zr", "Content-Length: 0\r\n", c.method);
        EXPECT_EQ(r.status, c.status) << c.method;
        if (c.status == 405) {
            EXPECT_EQ(r.header("allow"), "GET, HEAD");
        }
    }
}

// A request that announces a large body is answered from its head alone and its connection
// closed: the body is never held in memory, nor waited for.
TEST_F(CourseServerTest, RequestBodiesAreNeverRead) {
    const std::string host = "Host: " + ownHost() + "\r\n";
    struct Case {
        std::string head;
        int status;
    };
    const Case cases[] = {
        {"POST /zr_cbt/zr/zra.zr HTTP/1.1\r\n" + host + "Content-Length: 400000000\r\n\r\n", 405},
        {"POST /zr_cbt/zr/zra.zr HTTP/1.1\r\n" + host +
             "Content-Length: 400000000\r\nExpect: 100-continue\r\n\r\n",
         405},
        {"POST /zr_cbt/zr/zra.zr HTTP/1.1\r\nHost: attacker.example\r\n"
         "Content-Length: 400000000\r\n\r\n",
         403},
        {"GET /zr_cbt/zr/zra.zr HTTP/1.1\r\n" + host + "Content-Length: 400000000\r\n\r\n", 200},
        {"POST /zr_cbt/zr/zra.zr HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\n", 405},
    };
    const std::string someOfTheBody(64 * 1024, 'x');
    for (const Case& c : cases) {
        const int s = connectTo(server->port());
        ASSERT_GE(s, 0);
        sendText(s, c.head);
        sendText(s, someOfTheBody);
        const std::string reply = readToEnd(s); // ends only when the server closes
        ::close(s);
        const Reply r = parseReply(reply);
        EXPECT_EQ(r.status, c.status) << c.head << reply.substr(0, 200);
        EXPECT_EQ(r.header("connection"), "close") << c.head;
        EXPECT_EQ(reply.find("100 Continue"), std::string::npos) << c.head;
    }
    // A head that never ends is refused once it is larger than any real one.
    const int s = connectTo(server->port());
    sendText(s, "GET /" + std::string(200 * 1024, 'a'));
    EXPECT_EQ(parseReply(readToEnd(s)).status, 431);
    ::close(s);
}

TEST_F(CourseServerTest, PipelinedRequestsAreAllAnswered) {
    const std::string host = "Host: " + ownHost() + "\r\n";
    std::string replies =
        rawExchange(server->port(), "GET /zr_cbt/zr/zra.zr HTTP/1.1\r\n" + host + "\r\n" +
                                        "HEAD /zr_cbt/zr/c01/v01intro.wav HTTP/1.1\r\n" + host +
                                        "\r\n" + "GET /zr_cbt/zr/c01/v01intro.wav HTTP/1.1\r\n" +
                                        host + "Range: bytes=8-\r\nConnection: close\r\n\r\n");
    const Reply first = takeReply(replies);
    const Reply second = takeReply(replies, true);
    const Reply third = takeReply(replies);
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.body, "<html>contents</html>");
    EXPECT_EQ(second.status, 200);
    EXPECT_EQ(second.header("content-length"), "10");
    EXPECT_EQ(third.status, 206);
    EXPECT_EQ(third.body, "89");
    EXPECT_TRUE(replies.empty()) << replies;
}

TEST_F(CourseServerTest, PagesAClientTakesLateArriveWhole) {
    // A small page goes out with its head in one write; a client that reads nothing until it has
    // asked for ten megabytes, with a small receive buffer, has the socket fill up in the middle
    // of one, and the rest of it follows as the client reads.
    std::string page(10000, '\0');
    for (std::size_t i = 0; i < page.size(); ++i)
        page[i] = static_cast<char>('a' + i % 26);
    std::ofstream(base / "course/zr_cbt/zr/c01/page.zr", std::ios::binary) << page;
    constexpr int kRequests = 1000;
    std::string requests;
    for (int i = 1; i < kRequests; ++i)
        requests += "GET /zr_cbt/zr/c01/page.zr HTTP/1.1\r\nHost: " + ownHost() + "\r\n\r\n";
    requests += request("/zr_cbt/zr/c01/page.zr");
    const int s = connectTo(server->port(), 4096);
    ASSERT_GE(s, 0);
    sendText(s, requests);
    std::string replies = readToEnd(s);
    ::close(s);
    for (int i = 0; i < kRequests; ++i) {
        const Reply r = takeReply(replies);
        ASSERT_EQ(r.status, 200) << "answer " << i;
        ASSERT_EQ(r.body, page) << "answer " << i;
    }
    EXPECT_TRUE(replies.empty());
}

TEST_F(CourseServerTest, RequestsThatLeaveTheFolderAreRefused) {
    for (const char* path :
         {"/../secret.txt", "/zr_cbt/zr/../../../secret.txt", "/%2e%2e/secret.txt",
          "/zr_cbt/zr/%2e%2e%2f%2e%2e%2f%2e%2e%2fsecret.txt"}) {
        const std::string reply = get(path);
        EXPECT_EQ(reply.find("secret"), std::string::npos) << path;
        EXPECT_TRUE(reply.find("404") != std::string::npos ||
                    reply.find("400") != std::string::npos)
            << path << "\n"
            << reply;
    }
}

// Links in a course are followed while they stay inside the folder, whether written relative or
// absolute; a link out of it, a folder, or a named pipe (never waited on) is not found.
TEST_F(CourseServerTest, LinksAreFollowedOnlyWhileTheyStayInside) {
    const fs::path pages = base / "course/zr_cbt/zr";
    fs::create_symlink("zra.zr", pages / "relative.zr");
    fs::create_symlink(pages / "zra.zr", pages / "absolute.zr");
    fs::create_symlink("c01", pages / "folderlink");
    fs::create_symlink("../../../secret.txt", pages / "out.zr");
    fs::create_symlink(base / "secret.txt", pages / "outabsolute.zr");
    fs::create_symlink(base, pages / "up");
    ASSERT_EQ(::mkfifo((pages / "pipe.zr").c_str(), 0644), 0);
    struct Case {
        const char* path;
        int status;
        const char* body;
    };
    const Case cases[] = {
        {"/zr_cbt/zr/relative.zr", 200, "contents"},
        {"/zr_cbt/zr/absolute.zr", 200, "contents"},
        {"/zr_cbt/zr/folderlink/v01intro.wav", 200, "0123456789"},
        {"/zr_cbt/zr/out.zr", 404, nullptr},
        {"/zr_cbt/zr/outabsolute.zr", 404, nullptr},
        {"/zr_cbt/zr/up/secret.txt", 404, nullptr},
        {"/zr_cbt/zr/c01", 404, nullptr},
        {"/zr_cbt/zr/pipe.zr", 404, nullptr},
    };
    for (const Case& c : cases) {
        const Reply r = ask(c.path);
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_EQ(r.body.find("secret"), std::string::npos) << c.path;
        if (c.body) {
            EXPECT_NE(r.body.find(c.body), std::string::npos) << c.path;
        }
    }
}

// Clients that send a header line now and then, and clients that keep an answered connection
// open, are what a page of links, a player and a second copy's popup look like to the server
// (and what a hostile local program can open): however many there are, none of them may hold up a
// new request, nor the server's stop.
TEST_F(CourseServerTest, SlowAndIdleClientsHoldUpNobody) {
    const int port = server->port();
    std::vector<int> slow, idle;
    for (int i = 0; i < 100; ++i) {
        const int s = connectTo(port);
        ASSERT_GE(s, 0);
        sendText(s, "GET /zr_cbt/zr/zra.zr HTTP/1.1\r\nHost: " + ownHost() + "\r\n\r\n");
        ASSERT_EQ(readReply(s).status, 200);
        idle.push_back(s); // kept open, asking nothing more
    }
    for (int i = 0; i < 64; ++i) {
        const int s = connectTo(port);
        ASSERT_GE(s, 0);
        sendText(s, "GET /zr_cbt/zr/zra.zr HTTP/1.1\r\n");
        slow.push_back(s);
    }
    std::atomic<bool> done{false};
    std::thread dribble([&] {
        for (int round = 0; round < 40 && !done; ++round) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            for (int s : slow)
                sendText(s, "X-Slow: " + std::to_string(round) + "\r\n");
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // all taken in by the server

    const auto asked = Clock::now();
    const Reply fresh = parseReply(get("/zr_cbt/zr/zra.zr"));
    const auto answered = Clock::now();
    EXPECT_EQ(fresh.status, 200);
    // Answered while every one of the connections was still held: it waited for none of them.
    for (int s : slow)
        EXPECT_FALSE(serverHasSpoken(s));
    for (int s : idle)
        EXPECT_FALSE(serverHasSpoken(s));

    const auto stopping = Clock::now();
    server->stop();
    const auto stopped = Clock::now();
    done = true;
    dribble.join();
    auto ms = [](auto d) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    };
    std::cout << "new request answered in " << ms(answered - asked) << " ms, stopped in "
              << ms(stopped - stopping) << " ms, with 64 slow and 100 idle clients\n";
    // At once, and stopped at once: well under the idle and head times a held connection waits
    // out (hang guards, not speed tests).
    EXPECT_LT(answered - asked, std::chrono::milliseconds(500));
    EXPECT_LT(stopped - stopping, std::chrono::milliseconds(500));
    // Every connection was closed by the stop.
    for (int s : slow) {
        EXPECT_EQ(readToEnd(s), "");
        ::close(s);
    }
    for (int s : idle) {
        EXPECT_EQ(readToEnd(s), "");
        ::close(s);
    }
}

// Browsers, the web engine and players keep connections open for the next request: each answer
// after the first must leave at once, not wait for the client to acknowledge the one before
// (which a client delays by some tens of milliseconds): the server's end of the connection sends
// what is written without waiting (TCP_NODELAY), and every answer comes whole. How soon they come
// is measured in bench/serving.py.
TEST_F(CourseServerTest, AnswersOnAKeptConnectionLeaveAtOnce) {
    {
        std::string page(2100, 'p'); // a head and a body, each smaller than a segment
        std::ofstream(base / "course/zr_cbt/zr/small.zr") << page;
    }
    const std::string host = "Host: " + ownHost() + "\r\n";
    const std::pair<std::string, int> asked[] = {{"/zr_cbt/zr/small.zr", 200},
                                                 {"/zr_cbt/zr/small.zr", 200},
                                                 {"/zr_cbt/zr/zra.zr", 200},
                                                 {"/zr_cbt/zr/none.zr", 404}};
    const int s = connectTo(server->port());
    ASSERT_GE(s, 0);
    for (const auto& [path, status] : asked) {
        sendText(s, "GET " + path + " HTTP/1.1\r\n" + host + "\r\n");
        const Reply r = readReply(s);
        ASSERT_TRUE(r.complete) << path;
        EXPECT_EQ(r.status, status) << path;
    }
    // The server's end of this connection, found among this process's sockets by its peer.
    sockaddr_in client{};
    socklen_t length = sizeof client;
    ASSERT_EQ(::getsockname(s, reinterpret_cast<sockaddr*>(&client), &length), 0);
    int serverEnd = -1;
    for (int fd = 0; fd < 4096 && serverEnd < 0; ++fd) {
        sockaddr_in peer{};
        length = sizeof peer;
        if (fd != s && ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0 &&
            peer.sin_family == AF_INET && peer.sin_port == client.sin_port &&
            peer.sin_addr.s_addr == client.sin_addr.s_addr)
            serverEnd = fd;
    }
    ASSERT_GE(serverEnd, 0);
    int noDelay = 0;
    length = sizeof noDelay;
    ASSERT_EQ(::getsockopt(serverEnd, IPPROTO_TCP, TCP_NODELAY, &noDelay, &length), 0);
    EXPECT_NE(noDelay, 0);
    ::close(s);
}

// Heads as clients send them: bare line feeds, the absolute form; and a malformed head is
// answered and its connection closed at once when the client asked for that.
TEST_F(CourseServerTest, HeadsInEveryFormClientsSend) {
    const std::string port = std::to_string(server->port());
    struct Case {
        std::string request;
        int status;
        const char* body; // in the answer, or null
    };
    const Case cases[] = {
        {"GET /zr_cbt/zr/zra.zr HTTP/1.1\nHost: 127.0.0.1:" + port + "\nConnection: close\n\n", 200,
         "contents"},
        {"GET http://127.0.0.1:" + port + "/zr_cbt/zr/zra.zr HTTP/1.1\r\nHost: 127.0.0.1:" + port +
             "\r\nConnection: close\r\n\r\n",
         200, "contents"},
        {"GET http://attacker.example:" + port + "/zr_cbt/zr/zra.zr HTTP/1.1\r\nHost: 127.0.0.1:" +
             port + "\r\nConnection: close\r\n\r\n",
         403, nullptr},
        {"GET /zr_cbt/zr/zra.zr HTTP/1.1\r\nConnection: close\r\n\r\n", 400, nullptr},
        {"GET /zr_cbt/zr/zra.zr HTTP/1.1\r\nHost: 127.0.0.1:" + port +
             "\r\nBroken header line\r\nConnection: close\r\n\r\n",
         400, nullptr},
        {"GET * HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\nConnection: close\r\n\r\n", 400,
         nullptr},
    };
    for (const Case& c : cases) {
        const int s = connectTo(server->port());
        ASSERT_GE(s, 0);
        sendText(s, c.request);
        const auto start = Clock::now();
        pollfd fd{s, POLLIN, 0};
        ASSERT_EQ(::poll(&fd, 1, 1000), 1) << c.request; // answered within well under 2 s
        const std::string reply = readToEnd(s);          // ends when the server closes
        const auto took = Clock::now() - start;
        ::close(s);
        const Reply r = parseReply(reply);
        EXPECT_EQ(r.status, c.status) << c.request;
        if (c.body) {
            EXPECT_NE(r.body.find(c.body), std::string::npos) << c.request;
        }
        EXPECT_LT(took, std::chrono::seconds(1)) << c.request; // closed, not left to time out
    }
}

TEST_F(CourseServerTest, DribblingAndIdleConnectionsAreClosed) {
    const int dribbler = connectTo(server->port());
    const int idle = connectTo(server->port());
    ASSERT_GE(dribbler, 0);
    ASSERT_GE(idle, 0);
    sendText(dribbler, "GET /zr_cbt/zr/zra.zr HTTP/1.1\r\n");
    // A line every 200 ms for up to 20 s, a head that would never end.
    int lines = 0;
    for (; lines < 100 && !serverHasSpoken(dribbler); ++lines) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sendText(dribbler, "X-Slow: " + std::to_string(lines) + "\r\n");
    }
    EXPECT_LT(lines, 100);
    // Its deadline closed it: a head that never came gets no answer.
    EXPECT_EQ(readToEnd(dribbler), "");
    // The idle connection, opened with the other, is closed at the same time, without a word.
    pollfd fd{idle, POLLIN, 0};
    EXPECT_EQ(::poll(&fd, 1, 1500), 1);
    EXPECT_EQ(readToEnd(idle), "");
    ::close(dribbler);
    ::close(idle);
}

TEST(CourseServer, AFolderWithoutACourseIsRefusedAtStart) {
    const fs::path base =
        fs::temp_directory_path() / ("server-start-" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base / "empty");
    fs::create_directories(base / "half/zr_cbt");
    std::ofstream(base / "file") << "x";
    for (const char* folder : {"missing", "empty", "half", "file"}) {
        CourseServer server((base / folder).string());
        EXPECT_FALSE(server.start()) << folder;
        EXPECT_NE(server.problem().find((base / folder).string()), std::string::npos)
            << server.problem();
    }
    fs::remove_all(base);
}

// What `work` returns, run in a child process as an unprivileged user (the superuser enters every
// folder and reads every file).
std::string asUnprivileged(const std::function<std::string()>& work) {
    int out[2];
    if (::pipe(out) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        const std::string result = work();
        (void)!::write(out[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(out[1]);
    std::string result;
    char piece[256];
    for (ssize_t n; (n = ::read(out[0], piece, sizeof piece)) > 0;)
        result.append(piece, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : "the child failed";
}

// A course whose folders the server may not enter is named as such, not as missing.
TEST(CourseServer, AFolderThatCannotBeEnteredIsNamed) {
    const fs::path base =
        fs::temp_directory_path() / ("server-locked-" + std::to_string(::getpid()));
    fs::remove_all(base);
    const fs::path course = makeCourse(base);
    fs::permissions(course / "zr_cbt", fs::perms::none);
    const std::string problem = asUnprivileged([&] {
        CourseServer server(course.string());
        return server.start() ? std::string("served") : server.problem();
    });
    fs::permissions(course / "zr_cbt", fs::perms::owner_all);
    EXPECT_NE(problem.find("permission denied"), std::string::npos) << problem;
    EXPECT_NE(problem.find((course / "zr_cbt").string()), std::string::npos) << problem;
    fs::remove_all(base);
}

TEST(CourseServer, RequestsAreLoggedWhenAsked) {
    const fs::path base = fs::temp_directory_path() / ("server-log-" + std::to_string(::getpid()));
    fs::remove_all(base);
    std::mutex lock;
    std::vector<std::string> lines;
    CourseServer server(makeCourse(base).string(), [&](const std::string& line) {
        std::lock_guard hold(lock);
        lines.push_back(line);
    });
    ASSERT_TRUE(server.start());
    const std::string host = "Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\n";
    rawExchange(server.port(), "GET /zr_cbt/zr/zra.zr HTTP/1.1\r\n" + host + "\r\n" +
                                   "GET /zr_cbt/zr/none.zr HTTP/1.1\r\n" + host +
                                   "Connection: close\r\n\r\n");
    rawExchange(server.port(), "BREW /pot HTTP/1.1\r\n\r\n");
    // A path that would forge a line of its own, and colour the terminal that shows the log.
    rawExchange(server.port(), "GET /zr_cbt/zr/a%0D%0AGET%20/zr_cbt/zr/zra.zr%20200%1B[31m "
                               "HTTP/1.1\r\n" +
                                   host + "Connection: close\r\n\r\n");
    server.stop();
    EXPECT_EQ(lines,
              (std::vector<std::string>{"GET /zr_cbt/zr/zra.zr 200", "GET /zr_cbt/zr/none.zr 404",
                                        "BREW /pot HTTP/1.1 501",
                                        "GET /zr_cbt/zr/a\\x0D\\x0AGET /zr_cbt/zr/zra.zr "
                                        "200\\x1B[31m 404"}));
    fs::remove_all(base);
}

// A file the server may not read is refused before anything is sent. The server runs in a child
// process as an unprivileged user (the superuser reads every file).
TEST(CourseServer, AFileThatCannotBeReadIsForbidden) {
    const fs::path base =
        fs::temp_directory_path() / ("server-unreadable-" + std::to_string(::getpid()));
    fs::remove_all(base);
    const fs::path course = makeCourse(base);
    std::ofstream(course / "zr_cbt/zr/locked.zr") << "<p>locked</p>";
    fs::permissions(course / "zr_cbt/zr/locked.zr", fs::perms::none);
    int toParent[2], toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(toParent[0]);
        ::close(toChild[1]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        CourseServer server(course.string());
        int port = server.start() ? server.port() : -1;
        (void)!::write(toParent[1], &port, sizeof port);
        char end;
        (void)!::read(toChild[0], &end, 1); // until the parent closes its end
        server.stop();
        ::_exit(0);
    }
    ::close(toParent[1]);
    ::close(toChild[0]);
    int port = -1;
    ASSERT_EQ(::read(toParent[0], &port, sizeof port), static_cast<ssize_t>(sizeof port));
    ASSERT_GT(port, 0);
    const std::string host = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
    const Reply locked = parseReply(rawExchange(port, "GET /zr_cbt/zr/locked.zr HTTP/1.1\r\n" +
                                                          host + "Connection: close\r\n\r\n"));
    const Reply open = parseReply(rawExchange(port, "GET /zr_cbt/zr/zra.zr HTTP/1.1\r\n" + host +
                                                        "Connection: close\r\n\r\n"));
    ::close(toChild[1]);
    ::close(toParent[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(locked.status, 403);
    EXPECT_TRUE(locked.complete); // the whole answer its length announces
    EXPECT_EQ(locked.body.find("locked"), std::string::npos);
    EXPECT_EQ(open.status, 200);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    fs::remove_all(base);
}

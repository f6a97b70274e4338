#include "CourseServer.h"

#include <arpa/inet.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace halcyra;
namespace fs = std::filesystem;

namespace {

// Sends one raw request, so that no client library tidies the path first.
std::string rawExchange(int port, const std::string& request) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(s);
        return {};
    }
    (void)!::write(s, request.data(), request.size());
    std::string reply;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(s, buf, sizeof buf)) > 0)
        reply.append(buf, static_cast<std::size_t>(n));
    ::close(s);
    return reply;
}

std::string get(int port, const std::string& path, const std::string& extra = "",
                const std::string& method = "GET", const std::string& host = "") {
    const std::string hostHeader = host.empty() ? "127.0.0.1:" + std::to_string(port) : host;
    return rawExchange(port, method + " " + path + " HTTP/1.1\r\nHost: " + hostHeader + "\r\n" +
                                 extra + "Connection: close\r\n\r\n");
}

} // namespace

class CourseServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = fs::temp_directory_path() / ("server-" + std::to_string(::getpid()));
        fs::create_directories(base / "course/zr_cbt/zr/c01");
        std::ofstream(base / "course/zr_cbt/zr/zra.zr") << "<html>contents</html>";
        std::ofstream(base / "course/zr_cbt/zr/c01/v01intro.wav") << "0123456789";
        std::ofstream(base / "secret.txt") << "secret";
        server = std::make_unique<CourseServer>((base / "course").string());
        ASSERT_TRUE(server->start());
    }
    void TearDown() override {
        server.reset();
        fs::remove_all(base);
    }
    fs::path base;
    std::unique_ptr<CourseServer> server;
};

TEST_F(CourseServerTest, ServesPagesAsHtmlOnTheLoopback) {
    EXPECT_EQ(server->courseAddress(),
              "http://127.0.0.1:" + std::to_string(server->port()) + "/zr_cbt/zr/");
    const std::string reply = get(server->port(), "/zr_cbt/zr/zra.zr");
    EXPECT_NE(reply.find("200 OK"), std::string::npos);
    EXPECT_NE(reply.find("Content-Type: text/html\r\n"), std::string::npos)
        << reply; // no charset forced
    EXPECT_NE(reply.find("<html>contents</html>"), std::string::npos);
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
        const std::string reply = get(server->port(), c.requested);
        EXPECT_NE(reply.find("200 OK"), std::string::npos) << c.requested << "\n" << reply;
        EXPECT_NE(reply.find(std::string("<p>") + c.file + "</p>"), std::string::npos)
            << c.requested;
    }
    // "%2541" names the file "%41.zr", never "A.zr".
    std::ofstream(base / "course/zr_cbt/zr/A.zr") << "<p>A</p>";
    EXPECT_EQ(get(server->port(), "/zr_cbt/zr/%2541.zr").find("<p>A</p>"), std::string::npos);
}

TEST_F(CourseServerTest, ARequestForAnotherHostIsRefused) {
    const std::string port = std::to_string(server->port());
    for (const std::string& host : {"attacker.example:" + port, std::string("attacker.example"),
                                    std::string("127.0.0.1:1")}) {
        const std::string reply = get(server->port(), "/zr_cbt/zr/zra.zr", "", "GET", host);
        EXPECT_NE(reply.find("403"), std::string::npos) << host << "\n" << reply;
        EXPECT_EQ(reply.find("contents"), std::string::npos) << host;
    }
    EXPECT_NE(
        get(server->port(), "/zr_cbt/zr/zra.zr", "", "GET", "localhost:" + port).find("contents"),
        std::string::npos);
}

TEST_F(CourseServerTest, ByteRangesForMedia) {
    const std::string reply =
        get(server->port(), "/zr_cbt/zr/c01/v01intro.wav", "Range: bytes=2-5\r\n");
    EXPECT_NE(reply.find("206 Partial Content"), std::string::npos) << reply;
    EXPECT_NE(reply.find("Content-Range: bytes 2-5/10"), std::string::npos) << reply;
    EXPECT_NE(reply.find("Content-Type: audio/wav"), std::string::npos);
    EXPECT_EQ(reply.substr(reply.size() - 4), "2345");
}

TEST_F(CourseServerTest, HeadButNoOtherMethods) {
    const std::string head = get(server->port(), "/zr_cbt/zr/zra.zr", "", "HEAD");
    EXPECT_NE(head.find("200 OK"), std::string::npos);
    EXPECT_EQ(head.find("contents"), std::string::npos);
    const std::string post =
        get(server->port(), "/zr_cbt/zr/zra.zr", "Content-Length: 0\r\n", "POST");
    EXPECT_NE(post.find("405"), std::string::npos);
}

TEST_F(CourseServerTest, RequestsThatLeaveTheFolderAreRefused) {
    for (const char* path :
         {"/../secret.txt", "/zr_cbt/zr/../../../secret.txt", "/%2e%2e/secret.txt",
          "/zr_cbt/zr/%2e%2e%2f%2e%2e%2f%2e%2e%2fsecret.txt"}) {
        const std::string reply = get(server->port(), path);
        EXPECT_EQ(reply.find("secret"), std::string::npos) << path;
        EXPECT_TRUE(reply.find("404") != std::string::npos ||
                    reply.find("400") != std::string::npos)
            << path << "\n"
            << reply;
    }
}

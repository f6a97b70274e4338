#pragma once

// A client of the course server that sends and reads raw bytes, so that no client library tidies a
// request first: sockets on the loopback, replies taken apart, and a small course folder.

#include <arpa/inet.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

namespace halcyra::test {

namespace fs = std::filesystem;

// A client socket on the server's port; every read gives up after 10 s, so that a server that
// never answers fails the test instead of hanging it. A receive buffer given keeps the system from
// taking in more for a client that reads late.
inline int connectTo(int port, int receiveBuffer = 0) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (receiveBuffer > 0)
        ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    timeval guard{10, 0};
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &guard, sizeof guard);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

inline void sendText(int s, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::send(s, text.data(), text.size(), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

inline std::string readToEnd(int s) {
    std::string reply;
    char buf[65536];
    ssize_t n;
    while ((n = ::recv(s, buf, sizeof buf, 0)) > 0)
        reply.append(buf, static_cast<std::size_t>(n));
    return reply;
}

// Whether the server has closed the connection or answered on it: it can be read without waiting.
inline bool serverHasSpoken(int s) {
    pollfd fd{s, POLLIN, 0};
    return ::poll(&fd, 1, 0) > 0;
}

// Sends one raw request, so that no client library tidies it first, and reads until the server
// closes the connection.
inline std::string rawExchange(int port, const std::string& request) {
    const int s = connectTo(port);
    if (s < 0)
        return {};
    sendText(s, request);
    std::string reply = readToEnd(s);
    ::close(s);
    return reply;
}

struct Reply {
    int status = 0;
    std::map<std::string, std::string> headers; // names in lower case, the first of each
    std::string body;
    bool complete = false;

    std::string header(const std::string& name) const {
        const auto it = headers.find(name);
        return it == headers.end() ? std::string("<none>") : it->second;
    }
};

// The next answer in `bytes` (removed from it); a HEAD's and a 304's have no body.
inline Reply takeReply(std::string& bytes, bool head = false) {
    Reply r;
    const auto end = bytes.find("\r\n\r\n");
    if (bytes.compare(0, 9, "HTTP/1.1 ") != 0 || end == std::string::npos)
        return r;
    r.status = std::atoi(bytes.c_str() + 9);
    std::size_t at = bytes.find("\r\n") + 2;
    while (at < end) {
        const auto lineEnd = bytes.find("\r\n", at);
        const std::string line = bytes.substr(at, lineEnd - at);
        const auto colon = line.find(':');
        std::string name = line.substr(0, colon);
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        r.headers.emplace(name, line.substr(std::min(line.size(), colon + 2)));
        at = lineEnd + 2;
    }
    std::size_t length = bytes.size() - end - 4;
    if (head || r.status == 304)
        length = 0;
    else if (r.headers.count("content-length"))
        length = std::stoul(r.headers["content-length"]);
    r.complete = bytes.size() - end - 4 >= length;
    r.body = bytes.substr(end + 4, length);
    bytes.erase(0, std::min(bytes.size(), end + 4 + length));
    return r;
}

inline Reply parseReply(std::string bytes, bool head = false) {
    return takeReply(bytes, head);
}

// Reads one whole answer from a connection that stays open.
inline Reply readReply(int s) {
    std::string bytes;
    char buf[65536];
    for (;;) {
        std::string copy = bytes;
        Reply r = takeReply(copy);
        if (r.complete)
            return r;
        const ssize_t n = ::recv(s, buf, sizeof buf, 0);
        if (n <= 0)
            return r;
        bytes.append(buf, static_cast<std::size_t>(n));
    }
}

inline fs::path makeCourse(const fs::path& base) {
    fs::create_directories(base / "course/zr_cbt/zr/c01");
    std::ofstream(base / "course/zr_cbt/zr/zra.zr") << "<html>contents</html>";
    std::ofstream(base / "course/zr_cbt/zr/c01/v01intro.wav") << "0123456789";
    std::ofstream(base / "secret.txt") << "secret";
    return base / "course";
}

} // namespace halcyra::test

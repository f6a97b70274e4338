// The client of the course server benchmark, the same for the course server and the web server
// beside it: plain blocking sockets, a thread for each client, times from the steady clock. Each
// command prints its figure (the median of its rounds) on standard output.
//
// usage: bench-http-probe first-byte PORT PATH [trickle|idle] [CLIENTS]
//        bench-http-probe kept PORT PATH
//        bench-http-probe pictures PORT PAGE CONNECTIONS
//        bench-http-probe crowd PORT PATH CLIENTS REQUESTS
//        bench-http-probe download PORT PATH

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Works in fractional milliseconds, so spans below one millisecond keep their digits instead of
// being cut to whole ticks.
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes its own copy, so sorting leaves the caller's list in order. The list must not be empty.
// For an even count the upper of the two middle values is taken: 20 times give index 10, the
// eleventh smallest; 5 times give index 2, the true middle.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Set once in main before any client runs and only read afterwards, so the client threads share it
// without a lock.
int port = 0;

// Gives a connected blocking socket on the loopback address, which the caller must close.
int connectToServer() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A receive that gets nothing for 30 seconds fails, which readAnswer turns into an exception,
    // so a silent server ends the run instead of hanging it.
    timeval guard{30, 0};
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot connect");
    return s;
}

// One send may take only part of the text, so the loop goes on from the bytes already accepted.
// MSG_NOSIGNAL makes a closed peer show as an error return rather than a SIGPIPE that would kill
// the program. On the non-blocking sockets of crowd a full send buffer also counts as a failure.
void sendAll(int s, const std::string& text) {
    for (std::size_t sent = 0; sent < text.size();) {
        const ssize_t n = ::send(s, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            throw std::runtime_error("send failed");
        sent += static_cast<std::size_t>(n);
    }
}

// HTTP/1.1 keeps a connection open unless told otherwise, so only the closing case needs a header.
// The last empty line ends the head; without it the server would go on waiting for more header
// lines.
std::string request(const std::string& path, bool keepAlive = true) {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
           "\r\nUser-Agent: bench-http-probe\r\nAccept: */*\r\n" +
           (keepAlive ? "" : "Connection: close\r\n") + "\r\n";
}

// One whole answer from a kept connection: its body (kept only when asked), and when its first
// byte came.
struct Answer {
    std::string body;
    // The body's length as the Content-Length header gives it, set even when the body itself is
    // not kept.
    std::uint64_t length = 0;
    Clock::time_point firstByte;
};

// Reads the head up to its blank line, takes the body's length from it, then reads the rest of the
// body. It relies on one request at a time per connection: bytes of a following answer read
// together with the head would be counted into this body.
Answer readAnswer(int s, bool keepBody = true) {
    // One buffer for each thread, allocated at its first answer and reused, so the parallel
    // clients of pictures do not share it and later answers pay for no allocation.
    static thread_local std::vector<char> buffer(1 << 20);
    std::string head;
    Answer answer;
    std::size_t headEnd = std::string::npos;
    // The blank line may be split between two reads, so the search runs over all the bytes
    // gathered so far, not just the newest piece.
    while (headEnd == std::string::npos) {
        const ssize_t n = ::recv(s, buffer.data(), 64 * 1024, 0);
        if (n <= 0)
            throw std::runtime_error("the connection closed before an answer");
        // Still empty only at the first successful read, so the time is stamped once even when the
        // head comes in several pieces.
        if (head.empty())
            answer.firstByte = Clock::now();
        head.append(buffer.data(), static_cast<std::size_t>(n));
        headEnd = head.find("\r\n\r\n");
    }
    const auto at = head.find("\r\nContent-Length: ");
    if (at == std::string::npos)
        throw std::runtime_error("an answer without its length");
    // The searched text, with its leading line break, is 18 characters long; stoull then reads the
    // digits and stops at the carriage return.
    answer.length = std::stoull(head.substr(at + 18));
    // The last read of the head may already hold the start of the body, or all of it, so what
    // follows the four characters of the blank line counts as received.
    std::string bytes = head.substr(headEnd + 4);
    std::uint64_t got = bytes.size();
    if (keepBody)
        answer.body = std::move(bytes);
    // Each read asks for no more than is still missing, so the loop ends exactly at the body's
    // end. With a length of 100,000 and a 200-byte head in a first read of 65,536 bytes, 65,336
    // body bytes are there and the next read asks for 34,664.
    while (got < answer.length) {
        const auto want =
            static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), answer.length - got));
        const ssize_t n = ::recv(s, buffer.data(), want, 0);
        if (n <= 0)
            throw std::runtime_error("the connection closed within an answer");
        if (keepBody)
            answer.body.append(buffer.data(), static_cast<std::size_t>(n));
        got += static_cast<std::uint64_t>(n);
    }
    return answer;
}

// A new client's time from its connection to the first byte of its answer, 20 times, while
// CLIENTS others trickle their request heads (a header line every 100 ms) or hold kept-alive
// connections open, idle after one answer each.
double firstByte(const std::string& path, const std::string& load, int clients) {
    std::vector<int> held;
    for (int i = 0; i < clients; ++i) {
        const int s = connectToServer();
        // The answer is read to its end, so the held connection is truly idle and not stuck with
        // unread data.
        if (load == "idle") {
            sendAll(s, request(path));
            readAnswer(s, false);
        } else {
            // The request line goes out without the blank line that ends a head, so the server has
            // to keep this request open as unfinished.
            sendAll(s, "GET " + path + " HTTP/1.1\r\n");
        }
        held.push_back(s);
    }
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        // The load never changes, so for anything but "trickle" this thread ends at once and the
        // held connections stay silent.
        for (int line = 0; load == "trickle" && !done; ++line) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            for (int s : held)
                ::send(s, "X-Slow: 1\r\n", 11, MSG_NOSIGNAL);
        }
    });
    // Gives the held connections time to settle before the first measured round.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::vector<double> times;
    for (int round = 0; round < 20; ++round) {
        // The clock starts before the connection is made, so a server slow to accept shows in the
        // figure as well as one slow to answer.
        const auto start = Clock::now();
        const int s = connectToServer();
        sendAll(s, request(path, false));
        const Answer a = readAnswer(s, false);
        times.push_back(std::chrono::duration<double, std::milli>(a.firstByte - start).count());
        ::close(s);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    // The thread sees the flag after its current sleep and sends. It must be joined before the
    // held sockets are closed, since it still writes to them.
    done = true;
    trickle.join();
    for (int s : held)
        ::close(s);
    return median(times);
}

// An answer after the first on a kept-alive connection, from its request to its last byte: the
// median over 20 connections of three answers each after the first. An answer held back until the
// client has acknowledged the one before waits for the client's delayed acknowledgement (some tens
// of milliseconds) instead of a fraction of a millisecond.
double kept(const std::string& path) {
    std::vector<double> times;
    for (int round = 0; round < 20; ++round) {
        const int s = connectToServer();
        for (int answer = 0; answer < 4; ++answer) {
            const auto start = Clock::now();
            sendAll(s, request(path));
            readAnswer(s, false);
            if (answer > 0)
                times.push_back(msSince(start));
        }
        ::close(s);
    }
    return median(times);
}

// A page and its pictures, the pictures fetched over CONNECTIONS kept-alive connections as a
// browser does (one request at a time on each), 10 rounds.
double pictures(const std::string& page, int connections) {
    // The page's path up to and including its last slash: "/a/b.html" gives "/a/". Without a
    // slash, npos + 1 wraps to 0 and the folder is empty.
    const std::string folder = page.substr(0, page.rfind('/') + 1);
    std::vector<double> times;
    for (int round = 0; round < 10; ++round) {
        const auto start = Clock::now();
        const int first = connectToServer();
        sendAll(first, request(page));
        const std::string html = readAnswer(first).body;
        std::vector<std::string> wanted;
        // Takes what stands between the quotes of each src attribute, five being the length of the
        // searched text. A match at 10 with its closing quote at 22 gives the 7 characters from
        // 15. A picture named twice is fetched twice.
        for (std::size_t at = html.find("src=\""); at != std::string::npos;
             at = html.find("src=\"", at + 5))
            wanted.push_back(folder + html.substr(at + 5, html.find('"', at + 5) - at - 5));
        // Shared by the threads of this round: each increment hands out a different index, so
        // every picture is fetched once and a quick connection takes more of them.
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> clients;
        for (int c = 0; c < connections; ++c)
            clients.emplace_back([&, c] {
                // The first client goes on using the connection that brought the page; the others
                // connect within their threads, so their connection time counts too.
                const int s = c == 0 ? first : connectToServer();
                for (std::size_t i; (i = next++) < wanted.size();) {
                    sendAll(s, request(wanted[i]));
                    readAnswer(s, false);
                }
                ::close(s);
            });
        // The threads use this round's list and counter by reference, so all must end before
        // either goes out of scope or the round is timed.
        for (auto& t : clients)
            t.join();
        if (wanted.empty())
            throw std::runtime_error("the page names no picture");
        times.push_back(msSince(start));
    }
    return median(times);
}

// CLIENTS clients at once, each with REQUESTS / CLIENTS requests on a kept-alive connection of
// its own: the time until the last is answered, 5 rounds. The clients are driven by events from
// one thread, so that starting them costs nothing beside the server's work.
double crowd(const std::string& path, int clients, int requests) {
    // One connection's state: its socket, the answers it still waits for, and the bytes of the
    // current answer received so far.
    struct Client {
        int socket = -1;
        int left = 0;
        std::string bytes;
    };
    const std::string asked = request(path);
    std::vector<double> times;
    for (int round = 0; round < 5; ++round) {
        std::vector<Client> all(static_cast<std::size_t>(clients));
        const int events = ::epoll_create1(0);
        const auto start = Clock::now();
        for (std::size_t i = 0; i < all.size(); ++i) {
            Client& c = all[i];
            // Whole division: 1,005 requests by 10 clients makes 100 for each, 1,000 in all. With
            // fewer requests than clients this is 0, yet each client still sends the one request
            // that follows its connection.
            c.left = requests / clients;
            // Non-blocking, so connect returns before the handshake is done and all the clients
            // can be connecting at once.
            c.socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<std::uint16_t>(port));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ::connect(c.socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
            epoll_event e{};
            // A socket becomes writable when its connection is made, which is the sign to send the
            // first request.
            e.events = EPOLLOUT;
            // The event carries the client's index, by which the loop below finds its state again.
            e.data.u64 = i;
            ::epoll_ctl(events, EPOLL_CTL_ADD, c.socket, &e);
        }
        int open = clients;
        std::vector<epoll_event> ready(256);
        char buffer[65536];
        while (open > 0) {
            // Hands over at most 256 events a call; the others come with the next call. Thirty
            // seconds without any event return 0 and end the run.
            const int n = ::epoll_wait(events, ready.data(), static_cast<int>(ready.size()), 30000);
            if (n <= 0)
                throw std::runtime_error("the crowd's answers stopped coming");
            for (int k = 0; k < n; ++k) {
                Client& c = all[ready[k].data.u64];
                epoll_event e{};
                e.data.u64 = ready[k].data.u64;
                if (ready[k].events & EPOLLOUT) { // connected: ask
                    sendAll(c.socket, asked);
                    // From here only incoming data matters. Left on EPOLLOUT, the idle send buffer
                    // would wake the loop without end.
                    e.events = EPOLLIN;
                    ::epoll_ctl(events, EPOLL_CTL_MOD, c.socket, &e);
                    continue;
                }
                const ssize_t got = ::recv(c.socket, buffer, sizeof buffer, 0);
                if (got <= 0)
                    throw std::runtime_error("a crowd's connection closed");
                c.bytes.append(buffer, static_cast<std::size_t>(got));
                const auto headEnd = c.bytes.find("\r\n\r\n");
                const auto length = c.bytes.find("\r\nContent-Length: ");
                // The answer is whole once the bytes after the blank line reach the announced
                // length; until then the pieces pile up. With the blank line at 150 and a length
                // of 300, that is at 454 bytes.
                if (headEnd == std::string::npos || length == std::string::npos ||
                    c.bytes.size() - headEnd - 4 < std::stoull(c.bytes.substr(length + 18)))
                    continue;
                // Only one request is out at a time, so nothing of a next answer can be lost here.
                c.bytes.clear();
                // The first request went out on connecting, so a client with 3 to do asks again
                // after its first and second answers and closes after its third.
                if (--c.left > 0) {
                    sendAll(c.socket, asked);
                } else {
                    ::close(c.socket);
                    --open;
                }
            }
        }
        times.push_back(msSince(start));
        ::close(events);
    }
    return median(times);
}

// One large file read to its end, 3 rounds: seconds.
double download(const std::string& path) {
    std::vector<double> times;
    for (int round = 0; round < 3; ++round) {
        const auto start = Clock::now();
        const int s = connectToServer();
        sendAll(s, request(path, false));
        // The body is counted but not kept, so the figure has no cost of growing a string to the
        // file's size.
        readAnswer(s, false);
        ::close(s);
        times.push_back(msSince(start) / 1000);
    }
    return median(times);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() >= 3)
            port = std::stoi(args[1]);
        if (args.size() >= 3 && args[0] == "first-byte")
            std::printf("%.3f\n", firstByte(args[2], args.size() > 3 ? args[3] : "",
                                            args.size() > 4 ? std::stoi(args[4]) : 0));
        else if (args.size() == 3 && args[0] == "kept")
            std::printf("%.3f\n", kept(args[2]));
        else if (args.size() == 4 && args[0] == "pictures")
            std::printf("%.3f\n", pictures(args[2], std::stoi(args[3])));
        else if (args.size() == 5 && args[0] == "crowd")
            std::printf("%.3f\n", crowd(args[2], std::stoi(args[3]), std::stoi(args[4])));
        else if (args.size() == 3 && args[0] == "download")
            std::printf("%.3f\n", download(args[2]));
        else {
            std::fprintf(stderr, "usage: see the head of bench/http_probe.cpp\n");
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench-http-probe: %s\n", e.what());
        return 1;
    }
    return 0;
}

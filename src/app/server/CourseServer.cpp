#include "CourseServer.h"

#include "FileAnswer.h"
#include "ServedPath.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace halcyra {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// How soon a waiting connection notices that the server stops.
constexpr auto kSlice = std::chrono::milliseconds(50);
// How long an answer may stall because its client reads nothing; a paused player asks again.
constexpr auto kWriteStall = std::chrono::seconds(5);
// A request head larger than this is refused (431).
constexpr std::size_t kHeadLimit = 64 * 1024;
// What is read and dropped of a request's unwanted body before its connection closes, so that
// the client reads the answer instead of a reset connection.
constexpr std::size_t kDrainLimit = 1024 * 1024;
constexpr auto kDrainTime = std::chrono::milliseconds(500);

std::int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The socket calls, the same on both systems.
#ifdef _WIN32
using PollFd = WSAPOLLFD;
int pollSocket(PollFd* fd, int ms) {
    return ::WSAPoll(fd, 1, ms);
}
bool wouldBlock() {
    const int e = ::WSAGetLastError();
    return e == WSAEWOULDBLOCK || e == WSAEINTR;
}
void makeNonBlocking(socket_t s) {
    u_long on = 1;
    ::ioctlsocket(s, FIONBIO, &on);
}
constexpr int kSendFlags = 0;
constexpr int kShutWrite = SD_SEND;
constexpr int kShutBoth = SD_BOTH;
void closeSocket(socket_t s) {
    ::closesocket(s);
}
#else
using PollFd = pollfd;
int pollSocket(PollFd* fd, int ms) {
    return ::poll(fd, 1, ms);
}
bool wouldBlock() {
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}
void makeNonBlocking(socket_t s) {
    ::fcntl(s, F_SETFL, ::fcntl(s, F_GETFL, 0) | O_NONBLOCK);
}
#ifdef MSG_NOSIGNAL
constexpr int kSendFlags = MSG_NOSIGNAL;
#else
constexpr int kSendFlags = 0;
#endif
constexpr int kShutWrite = SHUT_WR;
constexpr int kShutBoth = SHUT_RDWR;
void closeSocket(socket_t s) {
    ::close(s);
}
#endif

// Workers started as connections come, kept for the next ones, at most `most` of them: a
// connection waits only when that many are open at once.
class GrowingPool : public httplib::TaskQueue {
public:
    explicit GrowingPool(std::size_t most) : most_(most) {}
    ~GrowingPool() override { shutdown(); }

    void enqueue(std::function<void()> fn) override {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(fn));
        if (jobs_.size() > idle_ && threads_.size() < most_) {
            try {
                threads_.emplace_back([this] { work(); });
                return;
            } catch (const std::system_error&) {
                // No thread to be had: the connection waits for a worker that has one.
            }
        }
        wake_.notify_one();
    }

    void shutdown() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_)
            if (t.joinable())
                t.join();
    }

private:
    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            ++idle_;
            wake_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
            --idle_;
            if (jobs_.empty())
                return; // stopping, and every connection handed over has been served
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    const std::size_t most_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

// One client connection: its socket, made non-blocking so that every wait is bounded and checks
// whether the server stops, and the bytes read but not yet handed over (pipelined requests).
class Connection {
public:
    enum class Head { Ok, Closed, TooLarge, TooSlow };

    Connection(socket_t socket, std::function<bool()> stopping)
        : socket_(socket), stopping_(std::move(stopping)) {
        makeNonBlocking(socket_);
    }

    socket_t socket() const { return socket_; }
    bool stopping() const { return stopping_(); }
    bool hasUnread() const { return !buffer_.empty(); }

    // The next request's head, up to and including its empty line. Closed: the client closed,
    // sent nothing for the idle time, or the server stops.
    Head readHead(std::string& head) {
        const auto idleDeadline = Clock::now() + std::chrono::seconds(CourseServer::kIdleSeconds);
        std::optional<Clock::time_point> headDeadline;
        for (;;) {
            // Empty lines before a request are skipped.
            const auto begin = buffer_.find_first_not_of("\r\n");
            buffer_.erase(0, begin == std::string::npos ? buffer_.size() : begin);
            if (!buffer_.empty() && !headDeadline)
                headDeadline = Clock::now() + std::chrono::seconds(CourseServer::kHeadSeconds);
            const auto end = buffer_.find("\r\n\r\n");
            if (end != std::string::npos && end + 4 <= kHeadLimit) {
                head = buffer_.substr(0, end + 4);
                buffer_.erase(0, end + 4);
                return Head::Ok;
            }
            if (buffer_.size() > kHeadLimit)
                return Head::TooLarge;
            switch (wait(POLLIN, headDeadline ? *headDeadline : idleDeadline)) {
            case Wait::Ready:
                break;
            case Wait::TimedOut:
                return headDeadline ? Head::TooSlow : Head::Closed;
            default:
                return Head::Closed;
            }
            std::array<char, 16 * 1024> chunk;
            const auto got = ::recv(socket_, chunk.data(), static_cast<int>(chunk.size()), 0);
            if (got == 0 || (got < 0 && !wouldBlock()))
                return Head::Closed;
            if (got > 0)
                buffer_.append(chunk.data(), static_cast<std::size_t>(got));
        }
    }

    bool writeAll(const char* data, std::size_t size) {
        auto lastProgress = Clock::now();
        while (size > 0) {
            if (stopping())
                return false;
            const auto sent = ::send(
                socket_, data, static_cast<int>(std::min<std::size_t>(size, 1 << 20)), kSendFlags);
            if (sent > 0) {
                data += sent;
                size -= static_cast<std::size_t>(sent);
                lastProgress = Clock::now();
            } else if (sent < 0 && wouldBlock()) {
                if (wait(POLLOUT, lastProgress + kWriteStall) != Wait::Ready)
                    return false;
            } else {
                return false;
            }
        }
        return true;
    }

    // Closes the connection; with `drain`, after reading and dropping what the client still
    // sends for a moment, so that closing with unread bytes does not reset the connection
    // before the client has read the answer.
    void close(bool drain) {
        if (drain) {
            ::shutdown(socket_, kShutWrite);
            const auto deadline = Clock::now() + kDrainTime;
            std::size_t dropped = 0;
            std::array<char, 16 * 1024> chunk;
            while (dropped < kDrainLimit && wait(POLLIN, deadline) == Wait::Ready) {
                const auto got = ::recv(socket_, chunk.data(), static_cast<int>(chunk.size()), 0);
                if (got == 0 || (got < 0 && !wouldBlock()))
                    break;
                if (got > 0)
                    dropped += static_cast<std::size_t>(got);
            }
        }
        ::shutdown(socket_, kShutBoth);
        closeSocket(socket_);
    }

private:
    enum class Wait { Ready, TimedOut, Stopped, Failed };

    Wait wait(short events, Clock::time_point deadline) const {
        for (;;) {
            if (stopping())
                return Wait::Stopped;
            const auto now = Clock::now();
            if (now >= deadline)
                return Wait::TimedOut;
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
            PollFd fd{};
            fd.fd = socket_;
            fd.events = events;
            const int ready = pollSocket(&fd, static_cast<int>(std::min(left, kSlice).count()));
            if (ready > 0)
                return Wait::Ready;
            if (ready < 0 && !wouldBlock())
                return Wait::Failed;
        }
    }

    socket_t socket_;
    std::function<bool()> stopping_;
    std::string buffer_;
};

// What the connection loop takes from a request head before handing it to the HTTP layer.
struct Exchange {
    std::string head;                 // as handed over: without Range and Expect
    std::optional<std::string> range; // given back to the request once parsed
    bool hasBody = false;
    bool knownMethod = true;
    std::string requestLine;
};

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The Range header is taken out because the HTTP layer answers a range it cannot parse with a
// 416 of its own before the request is seen; the answer to a range is the server's (see
// answerRange). Expect is taken out so that no client is invited to send a body: none is read.
Exchange prepare(std::string head) {
    Exchange ex;
    std::size_t lineStart = 0;
    bool first = true;
    while (lineStart < head.size()) {
        std::size_t lineEnd = head.find("\r\n", lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = head.size();
        const std::string_view line(head.data() + lineStart, lineEnd - lineStart);
        const std::size_t next = std::min(lineEnd + 2, head.size());
        bool keep = true;
        if (first) {
            ex.requestLine = std::string(line);
            const auto method = line.substr(0, line.find(' '));
            static constexpr std::array<std::string_view, 10> known = {
                "GET",     "HEAD",    "POST",  "PUT",   "DELETE",
                "CONNECT", "OPTIONS", "TRACE", "PATCH", "PRI"};
            ex.knownMethod = std::find(known.begin(), known.end(), method) != known.end();
            first = false;
        } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
            const auto name = line.substr(0, colon);
            const auto value = trimmed(line.substr(colon + 1));
            if (sameName(name, "Range")) {
                if (!ex.range)
                    ex.range = std::string(value);
                keep = false;
            } else if (sameName(name, "Expect")) {
                keep = false;
            } else if (sameName(name, "Transfer-Encoding") ||
                       (sameName(name, "Content-Length") && value != "0")) {
                ex.hasBody = true;
            }
        }
        if (keep)
            ex.head.append(head, lineStart, next - lineStart);
        lineStart = next;
    }
    return ex;
}

// The HTTP layer's view of one exchange: it reads exactly the request head, then the end of the
// stream (a body is never read), and writes through the connection.
class ExchangeStream : public httplib::Stream {
public:
    ExchangeStream(Connection& connection, const std::string& head)
        : connection_(connection), head_(head) {}

    bool is_readable() const override { return read_ < head_.size(); }
    bool is_writable() const override { return !connection_.stopping(); }
    ssize_t read(char* ptr, size_t size) override {
        const std::size_t n = std::min(size, head_.size() - read_);
        std::copy_n(head_.data() + read_, n, ptr);
        read_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        return connection_.writeAll(ptr, size) ? static_cast<ssize_t>(size) : -1;
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        address(::getpeername, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        address(::getsockname, ip, port);
    }
    socket_t socket() const override { return connection_.socket(); }

private:
    template <typename Query> void address(Query query, std::string& ip, int& port) const {
        sockaddr_storage addr{};
        socklen_t length = sizeof addr;
        if (query(connection_.socket(), reinterpret_cast<sockaddr*>(&addr), &length) != 0)
            return;
        char host[NI_MAXHOST], service[NI_MAXSERV];
        if (::getnameinfo(reinterpret_cast<sockaddr*>(&addr), length, host, sizeof host, service,
                          sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
            ip = host;
            port = std::atoi(service);
        }
    }

    Connection& connection_;
    const std::string& head_;
    std::size_t read_ = 0;
};

// The HTTP layer with a connection loop of the server's own: the layer's loop gives a
// connection's worker back only when the client stops sending, cannot be interrupted while it
// waits, and loses pipelined requests between its reads.
class LoopbackServer : public httplib::Server {
public:
    std::function<void(const std::string&)> log;

    bool stopping() const { return svr_sock_ == INVALID_SOCKET; }

    // The HTTP layer listens with a queue of 5 connections not yet taken in: a browser opening its
    // six at once while the accepting thread waits for a core has one dropped and retried by its
    // system a second later. Listening again sets the queue's length.
    void widenBacklog() { ::listen(svr_sock_, SOMAXCONN); }

private:
    bool process_and_close_socket(socket_t sock) override {
        Connection connection(sock, [this] { return stopping(); });
        bool drain = false;
        for (std::size_t served = 0; served < keep_alive_max_count_; ++served) {
            std::string head;
            const auto got = connection.readHead(head);
            if (got == Connection::Head::Closed)
                break;
            if (got != Connection::Head::Ok) {
                refuse(connection,
                       got == Connection::Head::TooLarge ? "431 Request Header Fields Too Large"
                                                         : "408 Request Timeout",
                       "(request head)");
                drain = true;
                break;
            }
            Exchange ex = prepare(std::move(head));
            if (!ex.knownMethod) {
                refuse(connection, "501 Not Implemented", ex.requestLine);
                drain = ex.hasBody || connection.hasUnread();
                break;
            }
            const bool last = ex.hasBody || served + 1 == keep_alive_max_count_;
            ExchangeStream stream(connection, ex.head);
            bool closed = false;
            const bool ok = process_request(stream, last, closed, [&ex](httplib::Request& req) {
                if (ex.range)
                    req.headers.emplace("Range", *ex.range);
            });
            if (!ok || closed || last) {
                drain = ex.hasBody || connection.hasUnread();
                break;
            }
        }
        connection.close(drain && !stopping());
        return true;
    }

    // An answer the HTTP layer cannot give: the connection closes after it.
    void refuse(Connection& connection, const std::string& status, const std::string& what) {
        const std::string answer = "HTTP/1.1 " + status + "\r\nDate: " + httpDate(nowSeconds()) +
                                   "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        connection.writeAll(answer.data(), answer.size());
        if (log)
            log(what + " " + status.substr(0, 3));
    }
};

using Request = httplib::Request;
using Response = httplib::Response;
using Handled = httplib::Server::HandlerResponse;

Handled answerText(Response& res, int status, const std::string& text) {
    res.status = status;
    res.set_content(text + "\n", "text/plain");
    return Handled::Handled;
}

std::optional<std::string_view> header(const Request& req, const char* name) {
    if (!req.has_header(name))
        return std::nullopt;
    const auto it = req.headers.find(name);
    return std::string_view(it->second);
}

std::optional<FileVersion> versionOf(const fs::path& file) {
    std::error_code ec;
    FileVersion version;
    version.size = fs::file_size(file, ec);
    if (ec)
        return std::nullopt;
    const auto modified = fs::last_write_time(file, ec);
    if (ec)
        return std::nullopt;
    version.modifiedTicks = static_cast<std::int64_t>(modified.time_since_epoch().count());
    version.modifiedSeconds = std::chrono::duration_cast<std::chrono::seconds>(
                                  std::chrono::file_clock::to_sys(modified).time_since_epoch())
                                  .count();
    return version;
}

// The address printed for a course, and the server's root, lead to the first contents page
// the course holds.
std::optional<std::string> contentsPage(const fs::path& root, const std::string& path) {
    if (path != "/" && path != "/zr_cbt/zr/" && path != "/zr_cbt/zr" && path != "/zr_cbt/" &&
        path != "/zr_cbt")
        return std::nullopt;
    for (char c = 'a'; c <= 'k'; ++c) {
        const std::string name = std::string("zr") + c + ".zr";
        std::error_code ec;
        if (fs::is_regular_file(root / "zr_cbt" / "zr" / name, ec))
            return "/zr_cbt/zr/" + name;
    }
    return std::nullopt;
}

void provideFile(Response& res, const std::shared_ptr<std::ifstream>& stream, std::uint64_t from,
                 std::uint64_t count, const std::string& type) {
    if (count == 0) {
        res.set_content("", type);
        return;
    }
    res.set_content_provider(
        static_cast<std::size_t>(count), type,
        [stream, from](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            std::array<char, 64 * 1024> buffer;
            stream->clear();
            stream->seekg(static_cast<std::streamoff>(from + offset));
            std::size_t left = length;
            while (left > 0 && *stream) {
                stream->read(buffer.data(),
                             static_cast<std::streamsize>(std::min(left, buffer.size())));
                const auto got = static_cast<std::size_t>(stream->gcount());
                if (got == 0 || !sink.write(buffer.data(), got))
                    return false;
                left -= got;
            }
            return left == 0;
        });
}

Handled answerFile(const fs::path& root, int port, const Request& req, Response& res) {
    // Exactly one Host, naming this server itself (see isOwnHost).
    if (req.get_header_value_count("Host") != 1)
        return answerText(res, 400, "Bad request: one Host header is needed");
    if (!isOwnHost(req.get_header_value("Host"), port))
        return answerText(res, 403, "Forbidden");
    if (req.method != "GET" && req.method != "HEAD") {
        res.set_header("Allow", "GET, HEAD");
        return answerText(res, 405, "Method not allowed");
    }
    if (const auto page = contentsPage(root, req.path)) {
        res.set_redirect(*page, 302);
        return Handled::Handled;
    }
    const auto file = resolveServedPath(root, req.path);
    if (!file)
        return answerText(res, 404, "Not found");
    // Opened before anything is answered, so that a file that cannot be read gets its status.
    errno = 0;
    auto stream = std::make_shared<std::ifstream>(*file, std::ios::binary);
    if (!stream->is_open())
        return errno == EACCES || errno == EPERM ? answerText(res, 403, "Forbidden")
                                                 : answerText(res, 404, "Not found");
    const auto version = versionOf(*file);
    if (!version)
        return answerText(res, 404, "Not found");

    res.set_header("ETag", entityTag(*version));
    res.set_header("Last-Modified", httpDate(version->modifiedSeconds));
    // Kept, but checked with the server each time: course folders change while they are served.
    res.set_header("Cache-Control", "no-cache");
    res.set_header("Accept-Ranges", "bytes");
    if (isNotModified(header(req, "If-None-Match"), header(req, "If-Modified-Since"), *version)) {
        res.status = 304;
        res.set_header("Content-Length", std::to_string(version->size));
        return Handled::Handled;
    }
    const std::string type = contentTypeFor(*file);
    // Ranges are defined for GET alone; a HEAD is told about the whole file.
    const auto range = req.method == "GET" ? header(req, "Range") : std::nullopt;
    const RangeAnswer answer =
        range ? answerRange(*range, header(req, "If-Range"), *version) : RangeAnswer{};
    const std::string size = std::to_string(version->size);
    switch (answer.kind) {
    case RangeAnswer::Kind::Unsatisfiable:
        res.set_header("Content-Range", "bytes */" + size);
        return answerText(res, 416, "Range not satisfiable");
    case RangeAnswer::Kind::Part:
        res.status = 206;
        res.set_header("Content-Range", "bytes " + std::to_string(answer.first) + "-" +
                                            std::to_string(answer.last) + "/" + size);
        provideFile(res, stream, answer.first, answer.last - answer.first + 1, type);
        return Handled::Handled;
    case RangeAnswer::Kind::Whole:
        break;
    }
    res.status = 200;
    provideFile(res, stream, 0, version->size, type);
    return Handled::Handled;
}

} // namespace

struct CourseServer::Impl {
    fs::path root;
    std::function<void(const std::string&)> log;
    LoopbackServer server;
    std::thread thread;
    int port = -1;
    std::string problem;
};

CourseServer::CourseServer(std::string folder, std::function<void(const std::string&)> log)
    : impl_(std::make_unique<Impl>()) {
    impl_->root = std::move(folder);
    impl_->log = std::move(log);
}

CourseServer::~CourseServer() {
    stop();
}

bool CourseServer::start(int port) {
    if (impl_->thread.joinable())
        return true;
    Impl& d = *impl_;
    std::error_code ec;
    if (!fs::is_directory(d.root, ec)) {
        d.problem = "the folder " + d.root.string() + " does not exist";
        return false;
    }
    if (!fs::is_directory(d.root / "zr_cbt" / "zr", ec)) {
        d.problem = "the folder " + d.root.string() + " holds no zr_cbt/zr/";
        return false;
    }
    LoopbackServer& server = d.server;
    server.new_task_queue = [] { return new GrowingPool(kMostWorkers); };
    server.set_keep_alive_timeout(kIdleSeconds);
    server.set_keep_alive_max_count(100);
    // Bodies are never read (every request is answered before routing reads one); the limit
    // stands should that change.
    server.set_payload_max_length(64 * 1024);
    server.log = d.log;
    server.set_pre_routing_handler([this](const Request& req, Response& res) {
        return answerFile(impl_->root, impl_->port, req, res);
    });
    server.set_post_routing_handler(
        [](const Request&, Response& res) { res.set_header("Date", httpDate(nowSeconds())); });
    if (d.log)
        server.set_logger([log = d.log](const Request& req, const Response& res) {
            log(req.method + " " + req.path + " " + std::to_string(res.status));
        });
    if (port > 0)
        d.port = server.bind_to_port("127.0.0.1", port) ? port : -1;
    else
        d.port = server.bind_to_any_port("127.0.0.1");
    if (d.port <= 0) {
        d.problem = "no local port could be opened to serve it";
        return false;
    }
    server.widenBacklog();
    d.thread = std::thread([&server] { server.listen_after_bind(); });
    // Running before start returns, so that a stop at once finds a server to stop.
    for (int i = 0; i < 5000 && !server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void CourseServer::stop() {
    if (impl_->thread.joinable()) {
        impl_->server.stop();
        impl_->thread.join();
    }
}

int CourseServer::port() const {
    return impl_->port;
}

const std::string& CourseServer::problem() const {
    return impl_->problem;
}

std::string CourseServer::courseAddress() const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + "/zr_cbt/zr/";
}

} // namespace halcyra

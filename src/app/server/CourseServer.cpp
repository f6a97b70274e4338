#include "CourseServer.h"

#include "CourseAnswer.h"
#include "RequestHead.h"
#include "ServedPath.h"

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/serializer.hpp>
#include <boost/beast/http/write.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

namespace halcyra {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
namespace fs = std::filesystem;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using boost::system::error_code;

// How long an answer may stall because its client reads nothing; a paused player asks again.
constexpr auto kWriteStall = std::chrono::seconds(5);
// A request head larger than this is refused (431).
constexpr std::size_t kHeadLimit = 64 * 1024;
// What is read and dropped of a request's unwanted body before its connection closes, so that
// the client reads the answer instead of a reset connection.
constexpr std::size_t kDrainLimit = 1024 * 1024;
constexpr auto kDrainTime = std::chrono::milliseconds(500);
// Requests answered on one connection before it is closed.
constexpr int kMostPerConnection = 100;
// What a connection reads at a time, and keeps while it waits for a request.
constexpr std::size_t kReadPiece = 4096;

// What every connection of one server shares.
struct Site {
    explicit Site(fs::path root) : folder(std::move(root)) {}
    ServedFolder folder;
    int port = 0;
    std::function<void(const std::string&)> log;
};

// One client connection, from its first byte to its close: it reads request heads (never
// bodies), answers them in order and waits for the next, every wait bounded by its timer. Its
// handlers run one at a time on its thread's event loop; it lives as long as one of them is
// pending.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket socket, std::shared_ptr<const Site> site)
        : socket_(std::move(socket)), timer_(socket_.get_executor()), site_(std::move(site)) {}

    tcp::socket::executor_type executor() { return socket_.get_executor(); }

    void start() {
        error_code ignored;
        // Every answer leaves whole at once: a head and a small body are one write, and nothing
        // waits for the client's acknowledgement of what went before.
        socket_.set_option(tcp::no_delay(true), ignored);
        nextRequest();
    }

private:
    enum class Waiting { Nothing, Request, Head, Write, Drain };

    // Waits for the next request: for kIdleSeconds until its first byte, then kHeadSeconds for
    // the rest of its head.
    void nextRequest() {
        if (buffer_.empty() && buffer_.capacity() > 4 * kReadPiece)
            buffer_.shrink_to_fit(); // an idle connection keeps a small buffer
        waitUntil(Waiting::Request,
                  Clock::now() + std::chrono::seconds(CourseServer::kIdleSeconds));
        scanned_ = 0;
        takeHead();
    }

    void takeHead() {
        buffer_.erase(0, emptyLinesBefore(buffer_));
        if (!buffer_.empty() && waiting_ == Waiting::Request)
            waitUntil(Waiting::Head,
                      Clock::now() + std::chrono::seconds(CourseServer::kHeadSeconds));
        const std::size_t end = headEnd(buffer_, scanned_);
        scanned_ = buffer_.size();
        if (end != std::string::npos && end <= kHeadLimit) {
            const std::string head = withCrlfLineEnds(std::string_view(buffer_).substr(0, end));
            buffer_.erase(0, end);
            return answer(head);
        }
        if (buffer_.size() > kHeadLimit)
            return refuse(http::status::request_header_fields_too_large);
        readMore();
    }

    void readMore() {
        const std::size_t had = buffer_.size();
        buffer_.resize(had + kReadPiece);
        socket_.async_read_some(
            asio::buffer(buffer_.data() + had, kReadPiece),
            [self = shared_from_this(), had](error_code error, std::size_t got) {
                self->buffer_.resize(had + got);
                if (self->timedOut_)
                    return self->waiting_ == Waiting::Head
                               ? self->refuse(http::status::request_timeout)
                               : self->close(false);
                if (error)
                    return self->close(false);
                self->takeHead();
            });
    }

    void answer(const std::string& head) {
        http::request_parser<http::empty_body> parser;
        // Line ends made CRLF can make a head longer than it came; its body is never read.
        parser.header_limit(static_cast<std::uint32_t>(2 * kHeadLimit));
        parser.body_limit(std::numeric_limits<std::uint64_t>::max());
        error_code error;
        parser.put(asio::buffer(head), error);
        if (!parser.is_header_done() || (error && error != http::error::need_more))
            return refuse(http::status::bad_request);
        const RequestHead& request = parser.get().base();
        const bool hasBody =
            parser.chunked() || (parser.content_length() && *parser.content_length() > 0);
        std::string logged;
        answer_.emplace(answerRequest(site_->folder, site_->port, request, logged));
        ++served_;
        const bool last = hasBody || !parser.get().keep_alive() || !answer_->keep_alive() ||
                          served_ == kMostPerConnection;
        answer_->keep_alive(!last);
        if (!last && request.version() < 11)
            answer_->set(http::field::connection, "keep-alive");
        if (site_->log)
            site_->log(escapedForLog(logged) + " " + std::to_string(answer_->result_int()));
        drainAfter_ = hasBody;
        send(last);
    }

    // An answer for a head that cannot be taken further; the connection closes after it.
    void refuse(http::status status) {
        answer_.emplace(refusal(status));
        if (site_->log)
            site_->log("(request head) " + std::to_string(answer_->result_int()));
        drainAfter_ = true;
        send(true);
    }

    void send(bool last) {
        last_ = last;
        serializer_.emplace(*answer_);
        writeSome();
    }

    void writeSome() {
        waitUntil(Waiting::Write, Clock::now() + kWriteStall);
        http::async_write_some(
            socket_, *serializer_, [self = shared_from_this()](error_code error, std::size_t) {
                if (error || self->timedOut_)
                    return self->close(false);
                if (!self->serializer_->is_done())
                    return self->writeSome();
                self->serializer_.reset();
                self->answer_.reset();
                if (self->last_)
                    return self->close(self->drainAfter_ || !self->buffer_.empty());
                self->nextRequest();
            });
    }

    // Closes the connection; with `drain`, after reading and dropping what the client still
    // sends for a moment, so that closing with unread bytes does not reset the connection
    // before the client has read the answer.
    void close(bool drain) {
        error_code ignored;
        if (!drain || !socket_.is_open()) {
            waiting_ = Waiting::Nothing;
            timer_.cancel();
            socket_.shutdown(tcp::socket::shutdown_both, ignored);
            socket_.close(ignored);
            return;
        }
        socket_.shutdown(tcp::socket::shutdown_send, ignored);
        waitUntil(Waiting::Drain, Clock::now() + kDrainTime);
        buffer_.clear();
        dropSome();
    }

    void dropSome() {
        buffer_.resize(kReadPiece);
        socket_.async_read_some(asio::buffer(buffer_),
                                [self = shared_from_this()](error_code error, std::size_t got) {
                                    self->dropped_ += got;
                                    if (error || self->timedOut_ || self->dropped_ >= kDrainLimit)
                                        return self->close(false);
                                    self->dropSome();
                                });
    }

    // Bounds what the connection waits for: when the time comes, the pending read or write ends
    // and its handler finds timedOut_ set. The timer is set again only for an earlier deadline;
    // one that fires early is set for the deadline then in force, so that a connection answering
    // request after request seldom touches it.
    void waitUntil(Waiting what, Clock::time_point deadline) {
        waiting_ = what;
        deadline_ = deadline;
        timedOut_ = false;
        if (timerSet_ && timer_.expiry() <= deadline)
            return;
        timerSet_ = true;
        timer_.expires_at(deadline);
        timer_.async_wait([self = shared_from_this()](error_code error) {
            if (error == asio::error::operation_aborted)
                return; // set for another deadline, which has its own wait
            self->timerSet_ = false;
            if (!self->socket_.is_open() || self->waiting_ == Waiting::Nothing)
                return;
            if (self->deadline_ > Clock::now())
                return self->waitUntil(self->waiting_, self->deadline_);
            self->timedOut_ = true;
            error_code ignored;
            self->socket_.cancel(ignored);
        });
    }

    tcp::socket socket_;
    asio::steady_timer timer_;
    std::shared_ptr<const Site> site_;
    std::string buffer_; // bytes read and not yet used: the head coming in, pipelined requests
    std::size_t scanned_ = 0;
    Waiting waiting_ = Waiting::Nothing;
    Clock::time_point deadline_;
    bool timerSet_ = false;
    bool timedOut_ = false;
    int served_ = 0;
    bool last_ = false;
    bool drainAfter_ = false;
    std::size_t dropped_ = 0;
    std::optional<Answer> answer_;
    std::optional<http::response_serializer<AnswerBody>> serializer_;
};

// Takes in connections and hands them to the I/O threads in turn; each thread has an event loop
// of its own, so that a connection's handlers never wait for another thread.
class Listener : public std::enable_shared_from_this<Listener> {
public:
    Listener(std::vector<asio::io_context*> loops, tcp::acceptor acceptor,
             std::shared_ptr<const Site> site)
        : loops_(std::move(loops)), acceptor_(std::move(acceptor)),
          pause_(acceptor_.get_executor()), site_(std::move(site)) {}

    void accept() {
        asio::io_context& loop = *loops_[next_++ % loops_.size()];
        acceptor_.async_accept(loop, [self = shared_from_this()](error_code error, tcp::socket s) {
            if (!error) {
                // Started on its own loop's thread, which runs all its handlers from then on.
                auto connection = std::make_shared<Connection>(std::move(s), self->site_);
                asio::post(connection->executor(), [connection] { connection->start(); });
                return self->accept();
            }
            if (error == asio::error::operation_aborted)
                return;
            // Out of sockets or memory for a moment: try again soon, without spinning.
            self->pause_.expires_after(std::chrono::milliseconds(50));
            self->pause_.async_wait([self](error_code) { self->accept(); });
        });
    }

private:
    std::vector<asio::io_context*> loops_;
    std::size_t next_ = 0;
    tcp::acceptor acceptor_;
    asio::steady_timer pause_;
    std::shared_ptr<const Site> site_;
};

} // namespace

struct CourseServer::Impl {
    std::string folder;
    std::function<void(const std::string&)> log;
    std::vector<std::unique_ptr<asio::io_context>> loops; // one per thread
    std::vector<std::thread> threads;
    int port = -1;
    std::string problem;
};

CourseServer::CourseServer(std::string folder, std::function<void(const std::string&)> log)
    : impl_(std::make_unique<Impl>()) {
    impl_->folder = std::move(folder);
    impl_->log = std::move(log);
}

CourseServer::~CourseServer() {
    stop();
}

bool CourseServer::start(int port) {
    Impl& d = *impl_;
    if (!d.loops.empty())
        return true;
    const auto root = pathFromUtf8(d.folder);
    std::error_code ec;
    if (!root || !fs::is_directory(*root, ec)) {
        d.problem = "the folder " + d.folder + " does not exist";
        return false;
    }
    const fs::path pages = *root / "zr_cbt" / "zr";
    // Each folder down to the pages must let the server in; one that does not is named.
    for (const fs::path& folder : {*root, *root / "zr_cbt", pages}) {
        (void)fs::status(folder / ".", ec);
        if (ec == std::errc::permission_denied) {
            d.problem = "the folder " + utf8Of(folder) + " cannot be entered (permission denied)";
            return false;
        }
    }
    if (!fs::is_directory(pages, ec)) {
        d.problem = "the folder " + d.folder + " holds no zr_cbt/zr/";
        return false;
    }
    const fs::path canonicalRoot = fs::canonical(*root, ec);
    if (ec) {
        d.problem = "the folder " + d.folder + " cannot be resolved: " + ec.message();
        return false;
    }
    // One thread per core: a connection costs a socket and its buffers, never a thread.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::unique_ptr<asio::io_context>> loops;
    std::vector<asio::io_context*> loopPointers;
    for (unsigned i = 0; i < threads; ++i) {
        loops.push_back(std::make_unique<asio::io_context>(1));
        loopPointers.push_back(loops.back().get());
    }
    tcp::acceptor acceptor(*loops.front());
    error_code error;
    const tcp::endpoint at(asio::ip::address_v4::loopback(), static_cast<unsigned short>(port));
    acceptor.open(at.protocol(), error);
#ifndef _WIN32
    if (!error)
        acceptor.set_option(tcp::acceptor::reuse_address(true), error);
#endif
    if (!error)
        acceptor.bind(at, error);
    // As long a queue of connections not yet taken in as the system allows: a browser opening
    // six at once while the server waits for a core has none dropped and retried a second later.
    if (!error)
        acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
        d.problem = "no local port could be opened to serve it";
        return false;
    }
    d.port = acceptor.local_endpoint().port();
    auto site = std::make_shared<Site>(canonicalRoot);
    site->port = d.port;
    site->log = d.log;
    std::make_shared<Listener>(loopPointers, std::move(acceptor), std::move(site))->accept();
    d.loops = std::move(loops);
    for (auto& loop : d.loops)
        d.threads.emplace_back([loop = loop.get()] {
            // Kept running while it has no connection yet.
            auto busy = asio::make_work_guard(*loop);
            loop->run();
        });
    return true;
}

void CourseServer::stop() {
    Impl& d = *impl_;
    if (d.loops.empty())
        return;
    for (auto& loop : d.loops)
        loop->stop();
    for (auto& thread : d.threads)
        thread.join();
    d.threads.clear();
    // Every connection and the listener go with their pending handlers: their sockets close. The
    // listener's loop first, while the sockets its pending accept made for the others can still
    // be closed by theirs.
    for (auto& loop : d.loops)
        loop.reset();
    d.loops.clear();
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

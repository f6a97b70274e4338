#include "Connection.h"

#include "RequestHead.h"

#include <boost/asio/post.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>

#include <limits>

#ifndef _WIN32
#include <cerrno>
#include <sys/socket.h>
#include <sys/uio.h>
#endif

namespace halcyra {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using boost::system::error_code;
using tcp = asio::ip::tcp;

// A request head larger than this is refused (431).
constexpr std::size_t kHeadLimit = 64 * 1024;
// What a connection reads while it waits for a request (most heads fit), and at a time after that.
constexpr std::size_t kFirstRead = 1024;
constexpr std::size_t kReadPiece = 8 * 1024;
// What is read and dropped of a request's unwanted body before its connection closes, so that
// the client reads the answer instead of a reset connection.
constexpr std::size_t kDrainLimit = 1024 * 1024;
constexpr auto kDrainTime = std::chrono::milliseconds(500);
// How much of a file a file thread reads ahead at a time.
constexpr std::uint64_t kReadAhead = 2 * 1024 * 1024;
// What one sendfile call sends at most: each call ends where the answer, its head included, reaches
// a multiple of this. Measured over the loopback, a 1 GB file sent so took 0.54 of the CPU time of
// calls of 1 MiB begun where the head ended; calls of 256 KiB so placed 0.6, of 128 KiB or 1 MiB
// 0.8.
constexpr std::uint64_t kSendAtOnce = 512 * 1024;
// What a client's answer is copied through where the file cannot go to the socket by itself: on
// Linux only the few bytes that wait, within the answer's deadline, for a socket that takes no
// more (then the file goes on by itself), so that a slow client holds next to nothing.
#ifdef _WIN32
constexpr std::size_t kPiece = 64 * 1024;
#else
constexpr std::size_t kPiece = 1024;
#endif

// Said to a client whose connection ends by an error of the server before its answer began.
constexpr std::string_view kServerError = "HTTP/1.1 500 Internal Server Error\r\n"
                                          "Content-Length: 0\r\nConnection: close\r\n\r\n";

} // namespace

Connection::Connection(LoopSocket socket, std::shared_ptr<Site> site, Loop& loop)
    : stream_(std::move(socket)), site_(std::move(site)), loop_(loop) {
    ++site_->connections;
}

Connection::~Connection() {
    --site_->connections;
}

template <class Work> void Connection::safely(Work&& work) noexcept {
    try {
        work();
    } catch (const std::exception& e) {
        failed(e.what());
    } catch (...) {
        failed("an unknown error");
    }
}

void Connection::failed(const char* what) noexcept {
    try {
        site_->log.warn(std::string("a connection ended by an error: ") + what);
    } catch (...) {
    }
    error_code ignored;
    auto& socket = stream_.socket();
    if (answering_ && headSent_ == 0 && socket.is_open()) {
        socket.non_blocking(true, ignored);
        socket.send(asio::buffer(kServerError.data(), kServerError.size()), 0, ignored);
    }
    leaveIdle();
    closed_ = true;
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
}

void Connection::start() {
    safely([&] {
        error_code ignored;
#ifdef _WIN32
        // Every answer leaves at once: nothing waits for the client's acknowledgement of what went
        // before (elsewhere the connection has it from its listening socket).
        stream_.socket().set_option(tcp::no_delay(true), ignored);
#endif
        stream_.socket().non_blocking(true, ignored);
        nextRequest();
    });
}

void Connection::closeIdle() {
    leaveIdle();
    closed_ = true;
    stream_.close(); // its pending read ends, and with it the connection
}

void Connection::leaveIdle() {
    if (is_linked())
        unlink();
}

void Connection::nextRequest() {
    answering_ = false;
    if (buffer_.size() == 0) {
        buffer_.clear();
        if (buffer_.capacity() > 2 * kReadPiece)
            buffer_.shrink_to_fit(); // an idle connection keeps a small buffer
        if (served_ > 0)
            loop_.idle.push_back(*this);
    }
    headStarted_ = false;
    scanned_ = 0;
    stream_.expires_after(site_->deadlines.idle);
    takeHead();
}

void Connection::takeHead() {
    const auto bytes = [&] {
        return std::string_view(static_cast<const char*>(buffer_.data().data()), buffer_.size());
    };
    buffer_.consume(emptyLinesBefore(bytes()));
    if (buffer_.size() > 0 && !headStarted_) {
        headStarted_ = true;
        leaveIdle();
        stream_.expires_after(site_->deadlines.head);
    }
    const std::size_t end = headEnd(bytes(), scanned_);
    scanned_ = buffer_.size();
    if (end != std::string::npos && end <= kHeadLimit) {
        std::string head = withCrlfLineEnds(bytes().substr(0, end));
        buffer_.consume(end);
        return answer(std::move(head));
    }
    if (buffer_.size() > kHeadLimit)
        return refuse(http::status::request_header_fields_too_large);
    readMore();
}

void Connection::readMore() {
    const auto room = buffer_.prepare(buffer_.size() == 0 ? kFirstRead : kReadPiece);
    stream_.async_read_some(room, [self = shared_from_this()](error_code error, std::size_t got) {
        self->safely([&] {
            self->buffer_.commit(got);
            self->leaveIdle();
            // A time-out has closed the socket: a client whose head never came gets no answer.
            if (error || self->closed_)
                return self->close(false);
            self->takeHead();
        });
    });
}

void Connection::answer(std::string head) {
    answering_ = true;
    headSent_ = 0;
    if (takeRequestVersion(head) == RequestVersion::Unsupported)
        return refuse(http::status::http_version_not_supported);
    http::request_parser<http::empty_body> parser;
    // Line ends made CRLF can make a head longer than it came; its body is never read.
    parser.header_limit(static_cast<std::uint32_t>(2 * kHeadLimit));
    parser.body_limit(std::numeric_limits<std::uint64_t>::max());
    error_code error;
    parser.put(asio::buffer(head), error);
    if (!parser.is_header_done() || (error && error != http::error::need_more))
        return refuse(http::status::bad_request);
    const RequestHead& request = parser.get().base();
    const BodyFraming framing = bodyFraming(request);
    if (framing == BodyFraming::Unreadable)
        return refuse(http::status::bad_request);
    if (framing == BodyFraming::UnknownCoding)
        return refuse(http::status::not_implemented);
    const bool hasBody = framing != BodyFraming::None;
    const bool keepAlive = parser.get().keep_alive();
    requestVersion_ = request.version();
    const auto target =
        parseRequestTarget(std::string_view(request.target().data(), request.target().size()));
    const auto kept = target ? loop_.files.find(target->path, OpenFiles::Clock::now())
                             : std::optional<OpenFiles::Found>();
    if (target && !kept)
        return answerFromFileThread(request, *target, keepAlive, hasBody);
    // A file kept open, or a target no file is opened for: answered here at once.
    std::string logged;
    Answer answer = answerRequest(site_->folder, site_->names, request, target,
                                  site_->log.wanted() ? &logged : nullptr,
                                  [&](const std::string&, std::shared_ptr<ServedFile>& file,
                                      std::optional<FileVersion>& version) {
                                      file = kept->file;
                                      version = kept->version;
                                      return std::error_code();
                                  });
    // The file's start was read ahead when it was opened; bytes further on are read ahead by a
    // file thread before they are sent.
    const auto& body = answer.body();
    const std::uint64_t ready =
        body.first < kReadAhead ? std::min(body.first + body.count, kReadAhead) : body.first;
    decided(std::move(answer), logged, keepAlive, hasBody, ready);
}

// Opening a file (and the folders' look-ups before it) can wait on a slow disk or file share: a
// file thread does it, reads the start of the file and of the answer ahead, and hands the answer
// back to the loop, which keeps the file open for the next requests.
void Connection::answerFromFileThread(RequestHead request, RequestTarget target, bool keepAlive,
                                      bool hasBody) {
    asio::post(site_->fileThreads, [self = shared_from_this(), request = std::move(request),
                                    target = std::move(target), keepAlive, hasBody]() mutable {
        Site& site = *self->site_;
        const std::string& path = target.path;
        std::string logged;
        std::shared_ptr<ServedFile> opened;
        std::optional<Answer> answer;
        std::uint64_t ready = 0;
        bool keep = false;
        try {
            answer.emplace(answerRequest(
                site.folder, site.names, request, std::optional<RequestTarget>(target),
                site.log.wanted() ? &logged : nullptr,
                [&](const std::string& asked, std::shared_ptr<ServedFile>& file,
                    std::optional<FileVersion>&) {
                    file = std::make_shared<ServedFile>();
                    const auto error = site.folder.open(asked, *file);
                    if (!error)
                        opened = file;
                    return error;
                }));
            auto& body = answer->body();
            ready = body.first + std::min(body.count, kReadAhead);
            keep = opened && opened->version();
            if (body.file && body.count > 0 && body.count <= Loop::kWithHead) {
                // Read here, it goes with the head.
                std::string bytes(static_cast<std::size_t>(body.count), '\0');
                std::error_code error;
                if (body.file->read(body.first, bytes.data(), bytes.size(), error) ==
                    bytes.size()) {
                    body.text = std::move(bytes);
                    body.file.reset();
                }
            }
#ifndef _WIN32
            // The file's start, which the loop sends at once while it keeps the file.
            if (keep)
                opened->readAhead(0, kReadAhead);
            if (body.file && body.count > 0) {
                const std::uint64_t from = keep ? std::max(body.first, kReadAhead) : body.first;
                if (ready > from)
                    body.file->readAhead(from, ready - from);
            }
#endif
        } catch (...) {
            answer.reset(); // the loop ends the connection
        }
        asio::post(self->stream_.get_executor(),
                   [self, answer = std::move(answer), logged = std::move(logged),
                    opened = std::move(opened), path, keepAlive, hasBody, ready, keep]() mutable {
                       self->safely([&] {
                           if (self->closed_)
                               return;
                           if (!answer)
                               throw std::runtime_error("the answer could not be made");
                           if (keep)
                               self->loop_.files.keep(path, std::move(opened),
                                                      OpenFiles::Clock::now());
                           self->decided(std::move(*answer), logged, keepAlive, hasBody, ready);
                       });
                   });
    });
}

void Connection::decided(Answer answer, const std::string& logged, bool keepAlive, bool hasBody,
                         std::uint64_t readyUntil) {
    ++served_;
    last_ = hasBody || !keepAlive || !answer.keep_alive() || served_ >= kMostPerConnection;
    answer.keep_alive(!last_);
    // Every answer is HTTP/1.1; an HTTP/1.0 client keeps its connection only when told so.
    if (!last_ && requestVersion_ < 11)
        answer.set(http::field::connection, "keep-alive");
    if (site_->log.wanted())
        site_->log.say(escapedForLog(logged) + " " + std::to_string(answer.result_int()));
    if (answer.result() == http::status::service_unavailable) {
        if (!site_->outOfDescriptorsSaid.exchange(true))
            site_->log.warn("out of file descriptors: requests are answered 503 until some are "
                            "free (the limit: ulimit -n)");
    } else if (answer.body().file) {
        site_->outOfDescriptorsSaid = false;
    }
    drainAfter_ = hasBody;
    auto& body = answer.body();
    answer.writeHead(head_);
    head_ += body.text;
    headSent_ = 0;
    file_ = std::move(body.file);
    offset_ = bodyFirst_ = body.first;
    end_ = file_ ? body.first + body.count : 0;
    readyUntil_ = readyUntil;
    deadlineSet_ = false;
#ifndef _WIN32
    if (file_ && end_ - offset_ <= Loop::kWithHead && end_ <= readyUntil_)
        return sendWithBody();
#endif
    send();
}

void Connection::refuse(http::status status) {
    answering_ = true;
    Answer answer = refusal(status);
    if (site_->log.wanted())
        site_->log.say("(request head) " + std::to_string(answer.result_int()));
    decided(std::move(answer), {}, false, true, 0);
}

#ifndef _WIN32

// Sends what the socket takes at once: the head, then the file's bytes by sendfile, straight from
// the file to the socket. What it does not take is sent as it can (sendLater).
void Connection::send() {
    const int socket = stream_.socket().native_handle();
    for (;;) {
        if (headSent_ < head_.size()) {
            const bool more = file_ && offset_ < end_;
            const ssize_t sent = ::send(socket, head_.data() + headSent_, head_.size() - headSent_,
                                        MSG_NOSIGNAL | (more ? MSG_MORE : 0));
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent < 0)
                return errno == EAGAIN || errno == EWOULDBLOCK ? sendLater() : close(false);
            headSent_ += static_cast<std::size_t>(sent);
            continue;
        }
        if (file_ && offset_ < end_) {
            if (offset_ >= readyUntil_) {
                waitingForReadAhead_ = true;
                return readAhead();
            }
            if (readyUntil_ < end_ && readyUntil_ - offset_ < kReadAhead / 2)
                readAhead(); // the next part, while this one goes
            const std::uint64_t sentOfAnswer = head_.size() + (offset_ - bodyFirst_);
            const long sent = file_->sendTo(
                socket, offset_,
                static_cast<std::size_t>(
                    std::min(readyUntil_ - offset_, kSendAtOnce - sentOfAnswer % kSendAtOnce)));
            if (sent < 0)
                return errno == EAGAIN || errno == EWOULDBLOCK ? sendLater() : close(false);
            if (sent == 0)
                return close(false); // the file shrank since its length was sent
            offset_ += static_cast<std::uint64_t>(sent);
            continue;
        }
        return answered();
    }
}

// Sends the head and a small body (read into the loop's buffer) in one write; what the socket does
// not take at once is kept with the head and sent as it can.
void Connection::sendWithBody() {
    const auto size = static_cast<std::size_t>(end_ - offset_);
    char* body = loop_.bodyBuffer.get();
    std::error_code error;
    if (file_->read(offset_, body, size, error) != size)
        return close(false); // a read that failed, or a file that shrank: no whole answer
    file_.reset();
    offset_ = end_ = 0;
    iovec parts[2] = {{head_.data(), head_.size()}, {body, size}};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = 2;
    ssize_t sent = 0;
    do
        sent = ::sendmsg(stream_.socket().native_handle(), &message, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
        return close(false);
    headSent_ = sent < 0 ? 0 : static_cast<std::size_t>(sent);
    if (headSent_ == head_.size() + size)
        return answered();
    head_.append(body, size);
    sendLater();
}

#else

// The system's sockets are driven through the event loop alone: the head, then the file a piece at
// a time.
void Connection::send() {
    sendLater();
}

#endif

// The client does not take its answer at once: it is sent as the socket takes it, within its
// deadline, and the file a piece at a time through a small buffer, so that a slow client holds
// no more than that.
void Connection::sendLater() {
    if (!deadlineSet_) {
        const std::uint64_t size = head_.size() + (end_ - offset_);
        const auto& deadlines = site_->deadlines;
        answerDeadline_ =
            std::chrono::steady_clock::now() + deadlines.answer +
            std::chrono::seconds(size / std::max<std::uint64_t>(deadlines.slowestRate, 1));
        stream_.expires_at(answerDeadline_);
        deadlineSet_ = true;
        // A connection closed at the deadline is reset, so that what the system still holds of
        // the answer is dropped with it instead of trickling on.
        error_code ignored;
        stream_.socket().set_option(asio::socket_base::linger(true, 0), ignored);
    } else if (std::chrono::steady_clock::now() >= answerDeadline_) {
        // The stream's deadline bounds a wait; a client that takes a little now and then never
        // lets one last, so the deadline is looked at here too.
        return close(false);
    }
    if (headSent_ < head_.size())
        return writeHead();
    if (!file_ || offset_ >= end_)
        return answered();
#ifndef _WIN32
    if (offset_ >= readyUntil_) {
        waitingForReadAhead_ = true;
        return readAhead();
    }
    const std::uint64_t ready = readyUntil_;
#else
    const std::uint64_t ready = end_;
#endif
    if (!piece_)
        piece_ = std::make_unique<char[]>(kPiece);
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(ready - offset_, kPiece));
    std::error_code error;
    const std::size_t got = file_->read(offset_, piece_.get(), wanted, error);
    if (error || got == 0)
        return close(false); // a read that failed, or a file that shrank: no whole answer
    writePiece(0, got);
}

void Connection::writeHead() {
    stream_.async_write_some(asio::buffer(head_.data() + headSent_, head_.size() - headSent_),
                             [self = shared_from_this()](error_code error, std::size_t sent) {
                                 self->safely([&] {
                                     if (error || self->closed_)
                                         return self->close(false);
                                     self->headSent_ += sent;
                                     self->send();
                                 });
                             });
}

void Connection::writePiece(std::size_t at, std::size_t size) {
    stream_.async_write_some(
        asio::buffer(piece_.get() + at, size - at),
        [self = shared_from_this(), at, size](error_code error, std::size_t sent) {
            self->safely([&] {
                if (error || self->closed_)
                    return self->close(false);
                self->offset_ += sent;
                if (at + sent < size)
                    return self->writePiece(at + sent, size);
                self->send();
            });
        });
}

// Has a file thread read the next part of the file ahead, so that sending it does not wait for
// the disk; sending goes on when it is done, if it waits for it.
void Connection::readAhead() {
#ifndef _WIN32
    if (readingAhead_)
        return;
    readingAhead_ = true;
    const std::uint64_t from = readyUntil_, size = std::min(kReadAhead, end_ - readyUntil_);
    asio::post(site_->fileThreads, [self = shared_from_this(), file = file_, from, size] {
        file->readAhead(from, size);
        asio::post(self->stream_.get_executor(), [self, from, size] {
            self->safely([&] {
                self->readingAhead_ = false;
                if (self->closed_ || self->readyUntil_ != from)
                    return;
                self->readyUntil_ = from + size;
                if (std::exchange(self->waitingForReadAhead_, false))
                    self->send();
            });
        });
    });
#endif
}

void Connection::answered() {
    if (deadlineSet_) {
        error_code ignored;
        stream_.socket().set_option(asio::socket_base::linger(false, 0), ignored);
    }
    file_.reset();
    piece_.reset();
    head_.clear();
    if (head_.capacity() > 4096)
        head_.shrink_to_fit();
    if (last_)
        return close(drainAfter_ || buffer_.size() > 0);
    nextRequest();
}

// Closes the connection; with `drain`, after reading and dropping what the client still sends for
// a moment, so that closing with unread bytes does not reset the connection before the client has
// read the answer.
void Connection::close(bool drain) {
    leaveIdle();
    error_code ignored;
    auto& socket = stream_.socket();
    if (!drain || !socket.is_open()) {
        closed_ = true;
        file_.reset();
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();
        return;
    }
    socket.shutdown(tcp::socket::shutdown_send, ignored);
    stream_.expires_after(kDrainTime);
    dropSome();
}

void Connection::dropSome() {
    buffer_.clear();
    stream_.async_read_some(buffer_.prepare(kReadPiece),
                            [self = shared_from_this()](error_code error, std::size_t got) {
                                self->safely([&] {
                                    self->dropped_ += got;
                                    if (error || self->dropped_ >= kDrainLimit)
                                        return self->close(false);
                                    self->dropSome();
                                });
                            });
}

} // namespace halcyra

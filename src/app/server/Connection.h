#pragma once

#include "CourseAnswer.h"
#include "CourseServer.h"
#include "OpenFiles.h"
#include "ServedPath.h"
#include "ServerLog.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/basic_stream.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/intrusive/list.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

namespace halcyra {

// What every connection of one server shares.
struct Site {
    Site(std::filesystem::path root, ServerNames serverNames, int connectionBound,
         boost::asio::thread_pool& files, std::function<void(const std::string&)> requests,
         std::function<void(const std::string&)> warnings)
        : folder(std::move(root)), names(std::move(serverNames)), mostConnections(connectionBound),
          log(std::move(requests), std::move(warnings)), fileThreads(files) {}

    ServedFolder folder;
    ServerNames names;
    CourseServer::Deadlines deadlines;
    const int mostConnections;
    std::atomic<int> connections{0};
    // Said once until it is over: the log tells a lack once, not for every request.
    std::atomic<bool> outOfDescriptorsSaid{false};
    std::atomic<bool> fullSaid{false};
    ServerLog log;
    // Where files are opened and read ahead: a slow disk or file share waits there, never on a
    // loop.
    boost::asio::thread_pool& fileThreads;
};

// A connection's socket and stream, on the executor of the loop's own context (no type-erased
// executor between every operation and its handler); the stream bounds each wait by its deadline.
using LoopSocket =
    boost::asio::basic_stream_socket<boost::asio::ip::tcp, boost::asio::io_context::executor_type>;
using LoopStream =
    boost::beast::basic_stream<boost::asio::ip::tcp, boost::asio::io_context::executor_type,
                               boost::beast::unlimited_rate_policy>;

class Connection;
using IdleHook =
    boost::intrusive::list_base_hook<boost::intrusive::link_mode<boost::intrusive::auto_unlink>>;

// One event loop, run by a thread of its own, with the files it served last and its connections
// that wait, answered, for a next request (the oldest first): when the server holds as many
// connections as it may, the oldest of those makes room for a new client.
struct Loop {
    // A body this small goes out in one write with its head, read from the file through the loop's
    // buffer: cheaper than the head's write and a sendfile call.
    static constexpr std::size_t kWithHead = 16 * 1024;

    Loop(std::size_t keptFiles, int onProcessor) : processor(onProcessor), files(keptFiles) {}
    const int processor; // the one whose new connections it takes first, or -1
    boost::asio::io_context context{1};
    OpenFiles files;
    std::unique_ptr<char[]> bodyBuffer = std::make_unique<char[]>(kWithHead);
    boost::intrusive::list<Connection, boost::intrusive::base_hook<IdleHook>,
                           boost::intrusive::constant_time_size<false>>
        idle;
};

// One client connection, from its first byte to its close: it reads request heads (never
// bodies), answers them in order and waits for the next, every wait bounded by the stream's
// deadline, which closes it (CourseServer::Deadlines: for a request's first byte, from there for
// the rest of its head, and for the whole of an answer the client does not take at once). Its
// handlers run one at a time on its loop's thread; it lives as long as one of them is pending. An
// exception in any of them ends this connection alone.
class Connection : public std::enable_shared_from_this<Connection>, public IdleHook {
public:
    // Requests answered on one connection before it is closed, as web servers commonly have it.
    static constexpr int kMostPerConnection = 1000;

    Connection(LoopSocket socket, std::shared_ptr<Site> site, Loop& loop);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void start();
    // Closes a connection that waits for its next request, to make room for a new client.
    void closeIdle();

private:
    template <class Work> void safely(Work&& work) noexcept;
    void failed(const char* what) noexcept;

    void nextRequest();
    void takeHead();
    void readMore();
    void answer(std::string head);
    void answerFromFileThread(RequestHead request, RequestTarget target, bool keepAlive,
                              bool hasBody);
    void decided(Answer answer, const std::string& logged, bool keepAlive, bool hasBody,
                 std::uint64_t readyUntil);
    void refuse(boost::beast::http::status status);
    void send();
    void sendWithBody();
    void sendLater();
    void writeHead();
    void writePiece(std::size_t at, std::size_t size);
    void readAhead();
    void answered();
    void close(bool drain);
    void dropSome();
    void leaveIdle();

    LoopStream stream_;
    std::shared_ptr<Site> site_;
    Loop& loop_;
    boost::beast::flat_buffer buffer_; // bytes read and not yet used: a head coming in, pipelined
    std::size_t scanned_ = 0;
    bool headStarted_ = false;
    int served_ = 0;
    bool closed_ = false;

    // The answer on its way: its head (with any short body), then bytes of a file.
    std::string head_;
    std::size_t headSent_ = 0;
    std::shared_ptr<ServedFile> file_;
    std::uint64_t bodyFirst_ = 0, offset_ = 0, end_ = 0;
    // Bytes up to here were read ahead by a file thread; one read ahead is on its way.
    std::uint64_t readyUntil_ = 0;
    bool readingAhead_ = false;
    bool waitingForReadAhead_ = false;
    // What a client that takes its answer slowly is sent from, only while it is that slow.
    std::unique_ptr<char[]> piece_;
    bool deadlineSet_ = false;
    std::chrono::steady_clock::time_point answerDeadline_;
    bool answering_ = false; // a request was taken and its answer not yet all sent
    unsigned requestVersion_ = 11;
    bool last_ = false;
    bool drainAfter_ = false;
    std::size_t dropped_ = 0;
};

} // namespace halcyra

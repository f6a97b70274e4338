#include "CourseServer.h"

#include "AsciiText.h"
#include "Connection.h"
#include "ServedPath.h"

#include <boost/asio/ip/host_name.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include <algorithm>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#endif

namespace halcyra {
namespace {

namespace asio = boost::asio;
namespace fs = std::filesystem;
using tcp = asio::ip::tcp;
using boost::system::error_code;

// Descriptors kept for everything else of the process (the viewer's own files, its web engine).
constexpr int kReservedDescriptors = 256;

// Said to a client beyond the bound of connections, when no idle connection can make room.
constexpr std::string_view kFull = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n"
                                   "Retry-After: 1\r\nConnection: close\r\n\r\n";

// The processors this process may run on (taskset, a container's share), not the machine's, by
// their numbers (-1 where the system does not tell them).
std::vector<int> processorsToRunOn() {
    std::vector<int> processors;
#ifndef _WIN32
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &set))
                processors.push_back(cpu);
#endif
    if (processors.empty())
        processors.assign(std::max(1u, std::thread::hardware_concurrency()), -1);
    return processors;
}

int descriptorLimit() {
#ifndef _WIN32
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 1 << 20));
#endif
    return 1 << 20; // sockets and files are not counted against one limit there
}

bool isOutOfDescriptors(const error_code& error) {
    return error == asio::error::no_descriptors || error == asio::error::no_buffer_space ||
           error == boost::system::errc::too_many_files_open_in_system;
}

// Takes in the connections of one listening socket and starts each on the loop given; beyond the
// bound of connections, the loop's oldest idle connection makes room, or else the client is told
// 503 and closed.
class Acceptor : public std::enable_shared_from_this<Acceptor> {
public:
    Acceptor(tcp::acceptor acceptor, std::vector<Loop*> loops, std::shared_ptr<Site> site)
        : acceptor_(std::move(acceptor)), loops_(std::move(loops)),
          pause_(acceptor_.get_executor()), site_(std::move(site)) {}

#ifndef _WIN32
    // Waits until connections wait, then takes them in, each not blocking and never inherited by
    // a program the viewer starts (accept4); one loop's listening socket.
    void accept() {
        acceptor_.async_wait(tcp::acceptor::wait_read,
                             [self = shared_from_this()](error_code error) {
                                 if (error != asio::error::operation_aborted)
                                     self->takeWaiting();
                             });
    }

    void takeWaiting() {
        Loop& loop = *loops_.front();
        // A few at a time, so that a crowd arriving at once leaves the loop's clients answered.
        for (int taken = 0; taken < kTakenAtOnce; ++taken) {
            const int descriptor = ::accept4(acceptor_.native_handle(), nullptr, nullptr,
                                             SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (descriptor < 0 && (errno == EINTR || errno == ECONNABORTED))
                continue;
            if (descriptor < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return accept();
            if (descriptor < 0)
                return paused(error_code(errno, asio::error::get_system_category()));
            bool held = false;
            try {
                LoopSocket socket(loop.context);
                error_code error;
                if (socket.assign(protocol_, descriptor, error)) {
                    ::close(descriptor);
                    return paused(error);
                }
                held = true;
                admit(loop, std::move(socket));
            } catch (...) {
                // Out of memory for this one: the next may fare better.
                if (!held)
                    ::close(descriptor);
            }
        }
        asio::post(acceptor_.get_executor(), [self = shared_from_this()] { self->takeWaiting(); });
    }

    // Out of descriptors or memory for a moment: tried again soon, without spinning.
    void paused(const error_code& error) {
        if (isOutOfDescriptors(error) && !site_->outOfDescriptorsSaid.exchange(true))
            site_->log.warn("out of file descriptors: new connections wait until some are "
                            "free (the limit: ulimit -n)");
        pause_.expires_after(std::chrono::milliseconds(50));
        pause_.async_wait([self = shared_from_this()](error_code error) {
            if (error != asio::error::operation_aborted)
                self->takeWaiting();
        });
    }

private:
    static constexpr int kTakenAtOnce = 64;
#else
    void accept() {
        Loop& loop = *loops_[next_++ % loops_.size()];
        acceptor_.async_accept(loop.context,
                               [self = shared_from_this(), &loop](error_code error, LoopSocket s) {
                                   try {
                                       self->accepted(loop, error, std::move(s));
                                   } catch (...) {
                                       // Out of memory for this one: the next may fare better.
                                       self->again();
                                   }
                               });
    }

private:
    void accepted(Loop& loop, const error_code& error, LoopSocket socket) {
        if (error == asio::error::operation_aborted)
            return;
        if (error) {
            if (isOutOfDescriptors(error) && !site_->outOfDescriptorsSaid.exchange(true))
                site_->log.warn("out of file descriptors: new connections wait until some are "
                                "free (the limit: ulimit -n)");
            // Out of sockets or memory for a moment: try again soon, without spinning.
            pause_.expires_after(std::chrono::milliseconds(50));
            pause_.async_wait([self = shared_from_this()](error_code) { self->accept(); });
            return;
        }
        if (loops_.size() == 1)
            admit(loop, std::move(socket));
        else // another loop's connection (one socket for every loop): started on its thread
            asio::post(loop.context, [site = site_, &loop, s = std::move(socket)]() mutable {
                try {
                    admit(site, loop, std::move(s));
                } catch (...) {
                }
            });
        again();
    }

    void again() {
        accept();
    }
#endif

    void admit(Loop& loop, LoopSocket socket) {
        admit(site_, loop, std::move(socket));
    }

    static void admit(const std::shared_ptr<Site>& site, Loop& loop, LoopSocket socket) {
        if (site->connections >= site->mostConnections) {
            if (!site->fullSaid.exchange(true))
                site->log.warn("the server holds " + std::to_string(site->mostConnections) +
                               " connections, as many as it may: idle ones are closed to make "
                               "room, and clients beyond them get 503");
            if (loop.idle.empty()) {
                error_code ignored;
                socket.non_blocking(true, ignored);
                socket.send(asio::buffer(kFull.data(), kFull.size()), 0, ignored);
                socket.shutdown(tcp::socket::shutdown_send, ignored);
                return;
            }
            loop.idle.front().closeIdle();
        } else if (site->connections < site->mostConnections * 9 / 10) {
            site->fullSaid = false;
        }
        std::make_shared<Connection>(std::move(socket), site, loop)->start();
    }

    tcp::acceptor acceptor_;
#ifndef _WIN32
    const tcp protocol_ = acceptor_.local_endpoint().protocol();
#endif
    std::vector<Loop*> loops_;
#ifdef _WIN32
    std::size_t next_ = 0; // the loop the next connection goes to
#endif
    asio::steady_timer pause_;
    std::shared_ptr<Site> site_;
};

// A listening socket on `at`, one of several on the same port when `shared` (the system hands
// each new connection to one of them).
error_code listenOn(tcp::acceptor& acceptor, const tcp::endpoint& at, bool shared) {
    error_code error;
#ifdef _WIN32
    acceptor.open(at.protocol(), error);
#else
    // Never inherited by a program the viewer starts, which would hold the port after the viewer.
    const int descriptor =
        ::socket(at.protocol().family(), SOCK_STREAM | SOCK_CLOEXEC, at.protocol().protocol());
    if (descriptor < 0)
        error = error_code(errno, asio::error::get_system_category());
    else if (acceptor.assign(at.protocol(), descriptor, error))
        ::close(descriptor);
    // The connections it takes in have it from the listening socket.
    if (!error)
        acceptor.set_option(tcp::no_delay(true), error);
#endif
#ifdef _WIN32
    // No other program may take the port while it is served.
    if (!error) {
        BOOL exclusive = TRUE;
        if (::setsockopt(acceptor.native_handle(), SOL_SOCKET, SO_EXCLUSIVEADDRUSE,
                         reinterpret_cast<const char*>(&exclusive), sizeof exclusive) != 0)
            error = error_code(::WSAGetLastError(), asio::error::get_system_category());
    }
    (void)shared;
#else
    // Bound again at once after a restart, though connections of the last run linger.
    if (!error)
        acceptor.set_option(tcp::acceptor::reuse_address(true), error);
    if (!error && shared) {
        const int on = 1;
        if (::setsockopt(acceptor.native_handle(), SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0)
            error = error_code(errno, asio::error::get_system_category());
    }
#endif
    if (!error && at.protocol() == tcp::v6())
        acceptor.set_option(asio::ip::v6_only(!at.address().is_unspecified()), error);
    if (!error)
        acceptor.bind(at, error);
    // As long a queue of connections not yet taken in as the system allows: a browser opening
    // six at once while the server waits for a core has none dropped and retried a second later.
    if (!error && shared)
        return error; // listens once all are bound
    if (!error)
        acceptor.listen(asio::socket_base::max_listen_connections, error);
    return error;
}

std::string portProblem(const error_code& error, const tcp::endpoint& at) {
    const std::string where =
        "port " + std::to_string(at.port()) + " on " + at.address().to_string();
    if (error == asio::error::address_in_use)
        return "the " + where + " is taken by another program";
    if (error == boost::system::errc::address_not_available)
        return at.address().to_string() + " is no address of this machine";
    if (error == asio::error::access_denied)
        return "the " + where + " needs privileges this user does not have";
    return "the " + where + " cannot be opened: " + error.message();
}

std::string bracketed(const asio::ip::address& address) {
    return address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
}

} // namespace

struct CourseServer::Impl {
    std::string folder;
    std::function<void(const std::string&)> log, warn;
    std::vector<std::unique_ptr<Loop>> loops; // one per thread
    std::vector<std::thread> threads;
    std::unique_ptr<asio::thread_pool> fileThreads;
    std::shared_ptr<Site> site;
    asio::ip::address address;
    int port = -1;
    int mostConnections = 0;
    Deadlines deadlines;
    std::string problem;

    bool listen(const asio::ip::address& at, int wanted);
};

CourseServer::CourseServer(std::string folder, std::function<void(const std::string&)> log,
                           std::function<void(const std::string&)> warn)
    : impl_(std::make_unique<Impl>()) {
    impl_->folder = std::move(folder);
    impl_->log = std::move(log);
    impl_->warn = std::move(warn);
}

CourseServer::~CourseServer() {
    stop();
}

// Binds the port: one listening socket for each loop where the system shares a port among them
// (each loop takes its own connections), else one that hands them to the loops in turn.
bool CourseServer::Impl::listen(const asio::ip::address& at, int wanted) {
    std::vector<Loop*> all;
    for (auto& loop : loops)
        all.push_back(loop.get());
#ifdef _WIN32
    tcp::acceptor acceptor(loops.front()->context);
    const tcp::endpoint endpoint(at, static_cast<unsigned short>(wanted));
    if (const error_code error = listenOn(acceptor, endpoint, false)) {
        problem = portProblem(error, endpoint);
        return false;
    }
    port = acceptor.local_endpoint().port();
    std::make_shared<Acceptor>(std::move(acceptor), all, site)->accept();
    return true;
#else
    // A socket of another program of the same user may share a port too: the port is first bound
    // alone, which fails while anyone listens on it, and then at once by the loops together.
    for (int attempt = 0;; ++attempt) {
        tcp::endpoint endpoint(at, static_cast<unsigned short>(wanted));
        {
            tcp::acceptor alone(loops.front()->context);
            if (const error_code error = listenOn(alone, endpoint, false)) {
                problem = portProblem(error, endpoint);
                return false;
            }
            endpoint.port(alone.local_endpoint().port());
        }
        std::vector<tcp::acceptor> acceptors;
        error_code error;
        for (auto& loop : loops) {
            acceptors.emplace_back(loop->context);
            if ((error = listenOn(acceptors.back(), endpoint, true)))
                break;
            // A new connection goes to the loop of the processor on which the system took it in,
            // where its packets already are; to one the system picks when no loop's is that.
            if (loop->processor >= 0)
                ::setsockopt(acceptors.back().native_handle(), SOL_SOCKET, SO_INCOMING_CPU,
                             &loop->processor, sizeof loop->processor);
        }
        for (auto& acceptor : acceptors)
            if (!error)
                acceptor.listen(asio::socket_base::max_listen_connections, error);
        if (error) {
            // Another program took the port chosen for us in the moment between: choose again.
            if (wanted == 0 && error == asio::error::address_in_use && attempt < 5)
                continue;
            problem = portProblem(error, endpoint);
            return false;
        }
        port = endpoint.port();
        for (std::size_t i = 0; i < acceptors.size(); ++i)
            std::make_shared<Acceptor>(std::move(acceptors[i]), std::vector<Loop*>{all[i]}, site)
                ->accept();
        return true;
    }
#endif
}

void CourseServer::setDeadlines(const Deadlines& deadlines) {
    impl_->deadlines = deadlines;
}

bool CourseServer::start(int port, const std::string& address) {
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
    error_code badAddress;
    const asio::ip::address at = asio::ip::make_address(address, badAddress);
    if (badAddress) {
        d.problem = address + " is no IPv4 or IPv6 address";
        return false;
    }
    if (port < 0 || port > 65535) {
        d.problem = "no port is numbered " + std::to_string(port);
        return false;
    }

    // One loop per processor: a connection costs a socket and its buffers, never a thread. Each
    // loop keeps a few files open, and each connection may hold its socket and a file.
    const std::vector<int> runOn = processorsToRunOn();
    const auto processors = static_cast<unsigned>(runOn.size());
    const int descriptors = descriptorLimit();
    const auto keptFiles = static_cast<std::size_t>(
        std::clamp(descriptors / 16 / static_cast<int>(processors), 0, 64));
    d.mostConnections = std::clamp(
        (descriptors - kReservedDescriptors - static_cast<int>(keptFiles * processors)) / 2, 16,
        kMostConnections);
    for (const int processor : runOn)
        d.loops.push_back(std::make_unique<Loop>(keptFiles, processor));

    ServerNames names;
    if (!at.is_unspecified())
        names.names.push_back(bracketed(at));
    if (!at.is_loopback()) {
        // A classroom server: any address, and the machine's name in any domain.
        names.anyNumericAddress = true;
        error_code noName;
        if (std::string own = asio::ip::host_name(noName); !noName && !own.empty())
            names.names.push_back(lowerAsciiCopy(own.substr(0, own.find('.'))));
    }
    d.fileThreads = std::make_unique<asio::thread_pool>(std::max(4u, processors));
    d.site = std::make_shared<Site>(canonicalRoot, names, d.mostConnections, *d.fileThreads, d.log,
                                    d.warn);
    d.site->deadlines = d.deadlines;
    if (!d.listen(at, port)) {
        d.loops.clear();
        d.site.reset();
        d.fileThreads.reset();
        return false;
    }
    d.address = at;
    d.site->names.port = d.port;
    for (auto& loop : d.loops)
        d.threads.emplace_back([loop = loop.get(), site = d.site.get()] {
            // Kept running while it has no connection yet; an exception that escapes a
            // connection's handler has ended that connection alone, and the loop goes on.
            auto busy = asio::make_work_guard(loop->context);
            for (;;) {
                try {
                    loop->context.run();
                    return;
                } catch (const std::exception& e) {
                    try {
                        site->log.warn(std::string("a connection ended by an error: ") + e.what());
                    } catch (...) {
                    }
                }
            }
        });
    return true;
}

void CourseServer::stop() {
    Impl& d = *impl_;
    if (d.loops.empty())
        return;
    for (auto& loop : d.loops)
        loop->context.stop();
    for (auto& thread : d.threads)
        thread.join();
    d.threads.clear();
    // The file threads' work holds connections: it goes first, while their loops stand.
    d.fileThreads->stop();
    d.fileThreads->join();
    d.fileThreads.reset();
    // Every connection and listening socket goes with its pending handlers: their sockets close.
    // The first loop first, while the sockets its pending accept made for the others can still be
    // closed by theirs.
    for (auto& loop : d.loops)
        loop.reset();
    d.loops.clear();
    d.site.reset(); // its log written to the end
}

int CourseServer::port() const {
    return impl_->port;
}

const std::string& CourseServer::problem() const {
    return impl_->problem;
}

int CourseServer::mostConnections() const {
    return impl_->mostConnections;
}

std::string CourseServer::courseAddress() const {
    std::string host = bracketed(impl_->address);
    if (impl_->address.is_unspecified()) {
        error_code noName;
        host = asio::ip::host_name(noName);
    }
    return "http://" + host + ":" + std::to_string(impl_->port) + "/zr_cbt/zr/";
}

} // namespace halcyra

#include "EndSignals.h"

#include "LogTime.h"

#include <QDateTime>
#include <QFile>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace halcyra {
namespace {

struct SignalInfo {
    int number;
    const char* name;
    const char* what; // a crash's cause, as the log says it
};

constexpr SignalInfo kAskingTheEnd[] = {
    {SIGTERM, "SIGTERM", ""},
    {SIGINT, "SIGINT", ""},
    {SIGHUP, "SIGHUP", ""},
};

constexpr SignalInfo kCrashes[] = {
    {SIGSEGV, "SIGSEGV", "an invalid memory access"},
    {SIGBUS, "SIGBUS", "a bus error"},
    {SIGFPE, "SIGFPE", "an arithmetic fault"},
    {SIGILL, "SIGILL", "an illegal instruction"},
    {SIGABRT, "SIGABRT", "the program aborted itself"},
};

// Everything the handlers read is made before they are installed, and never changed after.
struct Prepared {
    int wake[2] = {-1, -1};
    pid_t process = 0;
    char runFile[PATH_MAX] = {};
    char logFile[PATH_MAX] = {};
    char logPrefix[128] = {};   // " [4711] fatal halcyra.run: ", after the time
    char stderrPrefix[96] = {}; // "halcyra.run: "
    std::int64_t utcOffset = 0; // seconds, as the log's times are local
};
Prepared prepared;
std::atomic<bool> endAsked{false};
std::atomic<bool> crashing{false};
// A crash from an overflowing stack of the main thread is still handled, on this stack.
alignas(16) char alternateStack[64 * 1024];

struct Asked {
    int number;
    pid_t sender;
};

const SignalInfo* crashInfo(int number) {
    for (const SignalInfo& s : kCrashes)
        if (s.number == number)
            return &s;
    return nullptr;
}

// A bounded text built in place, for the handlers; always ends in a zero.
struct Text {
    char data[PATH_MAX + 512] = {};
    std::size_t used = 0;
    void add(const char* text) {
        while (*text && used + 1 < sizeof data)
            data[used++] = *text++;
        data[used] = 0;
    }
};

void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void appendTo(const char* path, const Text& text) {
    if (!*path)
        return;
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return;
    writeAll(fd, text.data, text.used);
    ::close(fd);
}

void setHandling(int number, void (*handler)(int, siginfo_t*, void*), int flags) {
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    if (handler) {
        action.sa_sigaction = handler;
        action.sa_flags = SA_SIGINFO | flags;
    } else {
        action.sa_handler = SIG_DFL;
    }
    ::sigaction(number, &action, nullptr);
}

void onCrash(int number, siginfo_t*, void*) {
    const int savedErrno = errno;
    // A child between its fork and its program's start is not the course.
    if (::getpid() == prepared.process && !crashing.exchange(true)) {
        const SignalInfo* s = crashInfo(number);
        Text mark;
        mark.add("crashed ");
        mark.add(s->name);
        mark.add(" (");
        mark.add(s->what);
        mark.add(")\n");
        appendTo(prepared.runFile, mark);

        Text message;
        message.add("crashed on the signal ");
        message.add(s->name);
        message.add(" (");
        message.add(s->what);
        message.add(")\n");

        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        Text line;
        writeLogTime(line.data,
                     static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000,
                     prepared.utcOffset);
        line.used = kLogTimeLength;
        line.add(prepared.logPrefix);
        line.add(message.data);
        appendTo(prepared.logFile, line);
        Text said;
        said.add(prepared.stderrPrefix);
        said.add(message.data);
        writeAll(STDERR_FILENO, said.data, said.used);
    }
    // The handling went back to the default as the handler began (SA_RESETHAND): the signal
    // raised now is delivered as the handler returns, and ends the process as the crash would.
    ::raise(number);
    errno = savedErrno;
}

void onEndAsked(int number, siginfo_t* info, void*) {
    const int savedErrno = errno;
    if (endAsked.exchange(true)) {
        // Asked again before the event loop could end the course: at once, by the signal.
        setHandling(number, nullptr, 0);
        ::raise(number);
    } else {
        // A signal sent by a process carries it (si_code at most 0); the system's do not.
        const Asked asked{number, info && info->si_code <= 0 ? info->si_pid : 0};
        writeAll(prepared.wake[1], reinterpret_cast<const char*>(&asked), sizeof asked);
    }
    errno = savedErrno;
}

void copyInto(char* out, std::size_t size, const std::string& text) {
    if (text.size() < size)
        std::memcpy(out, text.c_str(), text.size() + 1);
}

std::string programOf(pid_t process) {
    QFile comm(QString("/proc/%1/comm").arg(process));
    return comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed().toStdString() : std::string();
}

void hear(const std::function<void(const EndSignal&)>& asked) {
    Asked a{};
    if (::read(prepared.wake[0], &a, sizeof a) != static_cast<ssize_t>(sizeof a))
        return;
    EndSignal signal{.number = a.number, .name = {}, .sender = a.sender, .senderName = {}};
    for (const SignalInfo& s : kAskingTheEnd)
        if (s.number == a.number)
            signal.name = s.name;
    if (a.sender != 0)
        signal.senderName = programOf(a.sender);
    asked(signal);
}

} // namespace

std::string EndSignal::describe() const {
    std::string text = "the signal " + name;
    if (sender == 0)
        return text + ", raised by the system";
    text += ", sent by process " + std::to_string(sender);
    return senderName.empty() ? text : text + " (" + senderName + ")";
}

void catchEndSignals(QObject* context, std::function<void(const EndSignal&)> asked,
                     const CrashRecord& crash) {
    if (prepared.process != 0 || ::pipe2(prepared.wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    prepared.process = ::getpid();
    copyInto(prepared.runFile, sizeof prepared.runFile, crash.runFile);
    copyInto(prepared.logFile, sizeof prepared.logFile, crash.logFile);
    std::snprintf(prepared.logPrefix, sizeof prepared.logPrefix,
                  " [%lld] fatal %s: ", static_cast<long long>(prepared.process),
                  crash.category.c_str());
    std::snprintf(prepared.stderrPrefix, sizeof prepared.stderrPrefix,
                  "%s: ", crash.category.c_str());
    prepared.utcOffset = QDateTime::currentDateTime().offsetFromUtc();

    auto* notifier = new QSocketNotifier(prepared.wake[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context,
                     [asked = std::move(asked)] { hear(asked); });

    stack_t stack = {};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);
    for (const SignalInfo& s : kAskingTheEnd)
        setHandling(s.number, onEndAsked, SA_RESTART);
    for (const SignalInfo& s : kCrashes)
        setHandling(s.number, onCrash, SA_RESETHAND | SA_ONSTACK);
}

void endBySignal(int number) {
    std::fflush(nullptr);
    setHandling(number, nullptr, 0);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(number);
    ::_exit(128 + number);
}

} // namespace halcyra

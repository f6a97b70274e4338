#pragma once

#include <QObject>
#include <functional>
#include <string>

namespace halcyra {

// A signal that asked the process to end (SIGTERM, SIGINT, SIGHUP), as the event loop hears it.
struct EndSignal {
    int number = 0;
    std::string name;       // "SIGTERM"
    long long sender = 0;   // the process that sent it; 0 when the system raised it
    std::string senderName; // that process's program, when it could be read
    // "the signal SIGTERM, sent by process 812 (systemd)"
    std::string describe() const;
};

// Where a crash is told: the run file gets the line "crashed " + the signal's description, and
// the log and the standard error a line in the log's form with the category given.
struct CrashRecord {
    std::string runFile;
    std::string logFile;
    std::string category;
};

// How the process meets the signals that end it, from now on (a second call changes nothing);
// the toolkit's application object is made already.
// - A signal that asks the end is handed to `asked`, on the event loop of `context`'s thread,
//   which ends the process its own way. A second one before that ends the process at once, by
//   that signal, so that a process whose event loop no longer turns still ends.
// - A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) is written down where `crash` says, with
//   nothing but what a signal handler may do, and raised again: the crash stays a crash (its core
//   dump, the exit status that names the signal).
void catchEndSignals(QObject* context, std::function<void(const EndSignal&)> asked,
                     const CrashRecord& crash);

// Ends the process by the signal, as if it had not been caught: whoever sent it sees it so.
[[noreturn]] void endBySignal(int number);

} // namespace halcyra

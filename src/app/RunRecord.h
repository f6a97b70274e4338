#pragma once

#include "EndSignals.h"
#include "RunLines.h"

#include <QObject>
#include <functional>
#include <string>

namespace halcyra {

// The log's account of the course's runs, kept by its first copy (which holds the instance lock,
// so that no other run of the session has the run file meanwhile): at the start the run before
// named when it ended without a word, then the start line; at the end the end line. The run file
// is kept in between, and a crash writes its signal there.
class RunRecord {
public:
    // Nothing is kept in a file when `runFile` is empty (no folder for the log is known).
    RunRecord(std::string runFile, std::string logFile);
    RunRecord(const RunRecord&) = delete;
    RunRecord& operator=(const RunRecord&) = delete;

    // The run before named when it left its run file behind, and this run's begun.
    void begin();
    // The start line, once the course's window has measured its screen.
    void started(const RunStart& start);
    // From now on a signal that asks the end is handed to `asked` on `context`'s event loop, and a
    // crash is written down (see EndSignals.h).
    void watchSignals(QObject* context, std::function<void(const EndSignal&)> asked);
    // The end line written and the run file removed.
    void ended(const std::string& how);

private:
    std::string runFile_;
    std::string logFile_;
};

} // namespace halcyra

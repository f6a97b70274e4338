#pragma once

#include <optional>
#include <string>

namespace halcyra {

// What the log says of each run of the course (its first copy): one line when it starts, one
// when it ends and how, and at the next start what became of a run that ended without its line,
// so that the log tells a crash from a quit.

// What the start line names.
struct RunStart {
    std::string version;
    std::string course;       // as its setting names it
    std::string courseSource; // where that setting was read; empty: no setting, the built-in one
    std::string servedAt;     // the address a course folder is served at; empty for an address
    std::string dataFolder;
    std::string screen; // the monitor's name
    int screenWidth = 0, screenHeight = 0;
    double scale = 1; // device pixels to a pixel of the toolkit
    int screenClass = 0;
    std::string desktop;       // as the session names it ($XDG_CURRENT_DESKTOP)
    std::string sessionType;   // as the session names it ($XDG_SESSION_TYPE)
    std::string windowManager; // as the window manager names itself
    std::string display;       // where the windows are: "X11 display :0", ...
};
std::string startLine(const RunStart& start);

// The end line: "ended: " + how.
std::string endLine(const std::string& how);

// The run file is kept while the course runs and removed at its end: when the run began and its
// process, and, after a crash, the signal it crashed on, which the crash itself adds as a line
// "crashed " + the signal's description.
std::string runFileText(const std::string& startedAt, long long process);
struct EarlierRun {
    std::string startedAt;
    long long process = 0;
    std::string crash; // what crashed it, "SIGSEGV (an invalid memory access)"; empty: not known
};
// Nothing when the text is no run file.
std::optional<EarlierRun> readRunFile(const std::string& text);
// What the next start says of a run that left its run file behind.
std::string earlierRunLine(const EarlierRun& run);

// The run file beside the log: "viewer.running", or "viewer-" + session + ".running" for an
// independent course of the user's (a session's name keeps letters, digits, '.', '_' and '-').
std::string runFileBeside(const std::string& logFile, const std::string& session);

} // namespace halcyra

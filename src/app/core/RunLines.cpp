/*
 * Builds the log's sentences about a run, and writes and reads back the short text that marks a
 * run in progress. runFileText and readRunFile share the prefixes below, so what one writes the
 * other accepts, and the EarlierRun that comes out goes on to earlierRunLine. The functions only
 * turn values into text and back: none of them opens a file, so reading and writing are left to
 * the caller.
 */
#include "RunLines.h"

#include <cmath>
#include <sstream>

namespace halcyra {
namespace {

constexpr const char* kStarted = "started ";
constexpr const char* kProcess = " process ";
constexpr const char* kCrashed = "crashed ";

// 1, 1.25, 2: the scale as a person writes it.
std::string scaleText(double scale) {
    // Rounding to whole hundredths first keeps binary fractions out of the text: 1.25 gives 125,
    // then "1", '.', '2' and '5'; 1.5 gives 150 and stops at "1.5", while 1.05 keeps its zero.
    const long long hundredths = std::llround(scale * 100);
    std::string text = std::to_string(hundredths / 100);
    if (const long long rest = hundredths % 100; rest != 0) {
        text += '.';
        text += static_cast<char>('0' + rest / 10);
        if (rest % 10 != 0)
            text += static_cast<char>('0' + rest % 10);
    }
    return text;
}

std::string orNone(const std::string& text, const char* none) {
    return text.empty() ? std::string(none) : text;
}

} // namespace

std::string startLine(const RunStart& s) {
    std::string line = "started HalcyraViewer " + s.version + "; course " + s.course + " (" +
                       (s.courseSource.empty() ? "no setting names one: the built-in address"
                                               : "set by " + s.courseSource) +
                       ")";
    if (!s.servedAt.empty())
        line += ", served at " + s.servedAt;
    line += "; data folder " + s.dataFolder;
    line += "; screen " + orNone(s.screen, "without a name") + ", " +
            std::to_string(s.screenWidth) + " x " + std::to_string(s.screenHeight) + " at scale " +
            scaleText(s.scale) + ", class " +
            (s.screenClass == 0 ? std::string("none") : std::to_string(s.screenClass));
    line += "; desktop " + orNone(s.desktop, "not named") + ", session " +
            orNone(s.sessionType, "type not named") + ", window manager " +
            orNone(s.windowManager, "not named") + ", on " + s.display;
    return line;
}

std::string endLine(const std::string& how) {
    return "ended: " + how;
}

std::string runFileText(const std::string& startedAt, long long process) {
    return kStarted + startedAt + kProcess + std::to_string(process) + "\n";
}

std::optional<EarlierRun> readRunFile(const std::string& text) {
    std::istringstream in(text);
    std::string first;
    if (!std::getline(in, first) || !first.starts_with(kStarted))
        return std::nullopt;
    const auto process = first.rfind(kProcess);
    // The space that ends "started " can also begin " process ": "started process 5" matches at 7,
    // inside the prefix of 8 characters, and the subtraction below would then wrap round.
    if (process == std::string::npos || process < std::char_traits<char>::length(kStarted))
        return std::nullopt;
    EarlierRun run;
    run.startedAt = first.substr(std::char_traits<char>::length(kStarted),
                                 process - std::char_traits<char>::length(kStarted));
    // stoll throws when there are no digits or the number is out of range, but stops quietly at
    // the first other character: "12x" is refused because used is 2 and the size 3.
    try {
        std::size_t used = 0;
        const std::string digits = first.substr(process + std::char_traits<char>::length(kProcess));
        run.process = std::stoll(digits, &used);
        if (used != digits.size())
            return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // The first crash line with a description is kept; other lines are passed over.
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(kCrashed) && run.crash.empty())
            run.crash = line.substr(std::char_traits<char>::length(kCrashed));
    return run;
}

std::string earlierRunLine(const EarlierRun& run) {
    const std::string before = "the run before, started at " + run.startedAt + " (process " +
                               std::to_string(run.process) + "), ";
    if (!run.crash.empty())
        return before + "crashed on the signal " + run.crash;
    return before + "ended without a word: it was ended or it crashed";
}

std::string runFileBeside(const std::string& logFile, const std::string& session) {
    std::string name = "viewer";
    if (!session.empty()) {
        name += '-';
        for (char c : session) {
            // The test is made on bytes, so a UTF-8 letter outside ASCII becomes one '_' for each
            // of its bytes.
            const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                              (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
            name += kept ? c : '_';
        }
    }
    // The separator is kept: "logs/a.log" gives "logs/viewer.running", and a log name without a
    // folder gives a bare file name.
    const auto slash = logFile.find_last_of("/\\");
    return (slash == std::string::npos ? std::string() : logFile.substr(0, slash + 1)) + name +
           ".running";
}

} // namespace halcyra

#pragma once

#include <cstdint>
#include <string>

namespace halcyra {

// The program's log: every message it writes on the standard error (which a start from the
// desktop's menu loses) is also kept in a file, a line each with the time, the process and the
// category. The file is bounded: a line that would take it past kLogFileLimit bytes first puts it
// aside as path + ".1" (replacing the one put aside before), so the two hold at most twice that.
// The copies of the program running at once write to the same file, a whole line at a time.
inline constexpr std::int64_t kLogFileLimit = 1024 * 1024;

// From now on, for the rest of the process; its folder is made when it is not there. Nothing is
// kept when the path is empty or the file cannot be written.
void keepLogIn(const std::string& path);

// The web engine tells at every start how it was started, in some 25 lines of its category
// qt.webenginecontext at the info level. They are taken for what they are, debug output: shown only
// where debug output is asked for that category (QT_LOGGING_RULES="qt.webenginecontext.debug=true",
// or "*.debug=true").
void keepWebEngineStartForDebug();

} // namespace halcyra

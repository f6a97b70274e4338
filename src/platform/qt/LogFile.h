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

// Debug output is written only where it is asked for (QT_LOGGING_RULES, "halcyra.viewer.debug=true"
// or "*.debug=true"): the program's own categories', and the web engine's account of how it was
// started, which it writes at every start in some 25 lines of its category qt.webenginecontext at
// the info level, and which is taken for the debug output it is
// ("qt.webenginecontext.debug=true").
void keepDebugOutputForWhenAsked();

} // namespace halcyra

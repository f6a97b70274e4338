/*
 * Checks the texts a run leaves behind: the time stamp of a log line, the line written at the
 * start, and the small file that tells the next start how the run before ended. writeLogTime is
 * compared with std::chrono's calendar over many moments. The run file goes full circle:
 * runFileText makes its text, crash lines are added at the end, readRunFile reads it and
 * earlierRunLine puts the result into words.
 */
#include "RunLines.h"
#include "LogTime.h"

#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>

using namespace halcyra;

namespace {

// The same moment as the standard library's calendar writes it.
std::string calendarTime(std::int64_t unixMs, std::int64_t offsetSeconds) {
    using namespace std::chrono;
    // The offset is added before the split into day and time, so that the date moves with it: at
    // 14 hours east, 10:00 UTC is already midnight of the next day.
    const sys_time<milliseconds> at{milliseconds(unixMs + offsetSeconds * 1000)};
    // floor rounds towards the past, which moments before 1970 need: -1 ms falls on 1969-12-31 and
    // leaves 23:59:59.999. Rounding towards zero would give 1970-01-01 and a negative time.
    const sys_days day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss time{at - day};
    char text[64];
    std::snprintf(
        text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ld.%03ld", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
        static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
        static_cast<long>(time.seconds().count()), static_cast<long>(time.subseconds().count()));
    return text;
}

std::string logTime(std::int64_t unixMs, std::int64_t offsetSeconds) {
    char out[kLogTimeLength];
    writeLogTime(out, unixMs, offsetSeconds);
    // The length is given because the buffer has no extra place for a closing NUL.
    return std::string(out, kLogTimeLength);
}

RunStart aStart() {
    // The case with all fields filled in; the tests change single fields of a copy to see what the
    // line makes of them.
    return {.version = "0.2.0",
            .course = "/srv/courses/hvac",
            .courseSource = "the settings file /etc/xdg/halcyra/viewer.conf, line 2",
            .servedAt = "http://127.0.0.1:43993/zr_cbt/zr/",
            .dataFolder = "/home/t/.local/share/Orvenco/ZR/",
            .screen = "HDMI-1",
            .screenWidth = 1920,
            .screenHeight = 1080,
            .scale = 1,
            .screenClass = 7,
            .desktop = "GNOME",
            .sessionType = "wayland",
            .windowManager = "GNOME Shell",
            .display = "X11 display :0 (Xwayland)"};
}

} // namespace

// The time a crash writes into the log, where nothing but the handler's own arithmetic may run:
// the calendar's, across leap days, the turns of years and centuries, moments before 1970, and
// offsets that move the day.
TEST(LogTime, WritesTheCalendarsLocalTime) {
    EXPECT_EQ(logTime(0, 0), "1970-01-01T00:00:00.000");
    EXPECT_EQ(logTime(1797498843512, 3600), "2026-12-17T10:14:03.512");
    // About 1,200 moments from 1960 up to 2100 for each offset, from 5 hours west to 14 hours
    // east. The step is nearly 43 days and no whole number of seconds, so the time of day and the
    // milliseconds vary along with the date.
    for (const std::int64_t offset : {0, 3600, -18000, 19800, 50400})
        for (std::int64_t ms = -315619200000; ms < 4102444800000; ms += 3700007423)
            ASSERT_EQ(logTime(ms, offset), calendarTime(ms, offset)) << ms << " " << offset;
    // Both sides of the midnight that ends 29 February 2000, the last millisecond of 29 February
    // 2024 and the last one before 1970.
    for (const std::int64_t ms : {951868799999LL, 951868800000LL, 1709251199999LL, -1LL})
        EXPECT_EQ(logTime(ms, 0), calendarTime(ms, 0)) << ms;
}

// The start line names everything an administrator asks first, in words where a value is missing.
TEST(RunLines, TheStartLineNamesTheCourseItsSourceTheScreenAndTheDesktop) {
    EXPECT_EQ(startLine(aStart()),
              "started HalcyraViewer 0.2.0; course /srv/courses/hvac (set by the settings file "
              "/etc/xdg/halcyra/viewer.conf, line 2), served at "
              "http://127.0.0.1:43993/zr_cbt/zr/; data folder /home/t/.local/share/Orvenco/ZR/; "
              "screen HDMI-1, 1920 x 1080 at scale 1, class 7; desktop GNOME, session wayland, "
              "window manager GNOME Shell, on X11 display :0 (Xwayland)");

    RunStart bare = aStart();
    bare.course = "https://course.example.com/zr_cbt/zr/";
    bare.courseSource.clear();
    // An empty servedAt leaves its part out altogether, so the data folder follows the course
    // directly.
    bare.servedAt.clear();
    bare.screen.clear();
    bare.screenClass = 0;
    bare.desktop.clear();
    bare.sessionType.clear();
    bare.windowManager.clear();
    const std::string line = startLine(bare);
    for (const char* said :
         {"course https://course.example.com/zr_cbt/zr/ (no setting names one: the built-in "
          "address); data folder",
          "screen without a name, 1920 x 1080 at scale 1, class none;",
          "desktop not named, session type not named, window manager not named, on X11"})
        EXPECT_NE(line.find(said), std::string::npos) << said << "\n" << line;

    // The scale is written without trailing zeros; the comma in the expected text shows that no
    // digit follows.
    for (const auto& [scale, written] : {std::pair{2.0, "at scale 2,"}, std::pair{1.25, "1.25,"},
                                         std::pair{1.5, "at scale 1.5,"}}) {
        RunStart scaled = aStart();
        scaled.scale = scale;
        EXPECT_NE(startLine(scaled).find(written), std::string::npos) << startLine(scaled);
    }
}

// The run file as the start writes it and a crash adds to it, read at the next start; a file that
// is no run file names no run.
TEST(RunLines, TheRunFileTellsTheNextStartWhatBecameOfTheRun) {
    const std::string begun = runFileText("2026-12-17T09:14:03.512", 4711);
    const auto quiet = readRunFile(begun);
    ASSERT_TRUE(quiet);
    EXPECT_EQ(quiet->startedAt, "2026-12-17T09:14:03.512");
    EXPECT_EQ(quiet->process, 4711);
    EXPECT_EQ(earlierRunLine(*quiet),
              "the run before, started at 2026-12-17T09:14:03.512 (process 4711), ended without "
              "a word: it was ended or it crashed");

    // With two crash lines the first one counts: SIGSEGV is told, and the later SIGABRT does not
    // replace it.
    const auto crashed = readRunFile(begun + "crashed SIGSEGV (an invalid memory access)\n" +
                                     "crashed SIGABRT (the program aborted itself)\n");
    ASSERT_TRUE(crashed);
    EXPECT_EQ(earlierRunLine(*crashed),
              "the run before, started at 2026-12-17T09:14:03.512 (process 4711), crashed on "
              "the signal SIGSEGV (an invalid memory access)");

    // The start line must be whole, with the time, the word "process" and a number of digits
    // alone. A crash line without it names no run.
    for (const char* text : {"", "started", "started 2026-12-17T09:14:03.512", "crashed SIGSEGV\n",
                             "started 2026-12-17T09:14:03.512 process\n",
                             "started 2026-12-17T09:14:03.512 process 47x1\n"})
        EXPECT_FALSE(readRunFile(text)) << text;
}

TEST(RunLines, TheRunFileLiesBesideTheLogOnePerSession) {
    EXPECT_EQ(runFileBeside("/home/t/.local/state/halcyra/viewer.log", ""),
              "/home/t/.local/state/halcyra/viewer.running");
    EXPECT_EQ(runFileBeside("/s/halcyra/viewer.log", "lab-2"), "/s/halcyra/viewer-lab-2.running");
    // The slash and the space become underscores while the dots stay, so a session's name cannot
    // lead out of the log's folder.
    EXPECT_EQ(runFileBeside("/s/halcyra/viewer.log", "../x y"), "/s/halcyra/viewer-.._x_y.running");
}

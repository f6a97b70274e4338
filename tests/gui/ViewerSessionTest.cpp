#include "ChannelLayout.h"
#include "OnEveryDesktop.h"
#include "ProgramRunFixture.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace halcyra;
using halcyra::test::waitUntil;

// The real program as a trainee starts it, with keys through the X server.
class ViewerSessionTest : public test::ProgramRunFixture {
protected:
    ViewerSessionTest() : ProgramRunFixture("vs") {}

    std::string history() const {
        QFile log(home.path() + "/appdata/Orvenco/ZR/history.zr");
        return log.open(QIODevice::ReadOnly) ? log.readAll().toStdString() : "";
    }
    // What the program says until it says that its first showing is over.
    static bool firstShowingOver(QProcess& viewer, QByteArray& said) {
        return waitUntil(
            [&] {
                said += viewer.readAll();
                return said.contains("first showing over:");
            },
            30000);
    }
};

// The trainee moves on the moment the contents page appears: the layout of the first showing,
// which comes once the window has settled, reloads nothing and logs nothing of its own.
TEST_F(ViewerSessionTest, APageOpenedRightAwayIsLoggedOnce) {
    QProcess& viewer = start({});
    QByteArray said;
    ASSERT_TRUE(waitUntil(
        [&] {
            said += viewer.readAll();
            return said.contains("viewer shown with its first page");
        },
        30000));
    ASSERT_NE(activeViewer(viewer), 0u);
    QProcess::execute("xdotool", {"key", "Prior"}); // Page Up: the contents page's previous page
    ASSERT_TRUE(
        waitUntil([&] { return !windowsOf(viewer, "Halcyra - Module 14").empty(); }, 10000));
    ASSERT_TRUE(firstShowingOver(viewer, said)) << said.toStdString();
    EXPECT_TRUE(said.contains("first showing over: nothing loads again")) << said.toStdString();
    EXPECT_TRUE(waitUntil([&] { return history() == "\"zrg.zr\"\r\n\"zr140007.zr\"\r\n"; }, 10000))
        << history();
}

// Left alone, the contents page is logged once: the window, shown once that page has loaded, does
// not load it again when it settles.
TEST_F(ViewerSessionTest, TheFirstPageIsLoadedAndLoggedOnce) {
    QProcess& viewer = start({});
    ASSERT_NE(activeViewer(viewer), 0u);
    QByteArray said;
    ASSERT_TRUE(firstShowingOver(viewer, said)) << said.toStdString();
    EXPECT_TRUE(said.contains("first showing over: nothing loads again")) << said.toStdString();
    EXPECT_TRUE(waitUntil([&] { return history() == "\"zrg.zr\"\r\n"; }, 10000)) << history();
}

// A narration asked for on its channel plays in the real program, by the player program it starts
// from its program folder.
TEST_F(ViewerSessionTest, ANarrationPlaysThroughThePlayerProgram) {
    QProcess& viewer = start({});
    ASSERT_TRUE(showsTheCourse(viewer));
    const TextChannelBytes narration = encodePaddedWideText("v05intro");
    SharedRegion r = memory->openOrCreate("QNwav", narration.size()).region;
    std::memcpy(r.data, narration.data(), narration.size());
    memory->close(r);
    QByteArray log;
    EXPECT_TRUE(waitUntil(
        [&] {
            log += viewer.readAll();
            return log.contains("playing");
        },
        10000))
        << log.toStdString();
    EXPECT_TRUE(log.contains("c05/v05intro.wav")) << log.toStdString();
    EXPECT_FALSE(log.contains("cannot play")) << log.toStdString();
}

// The zoom set with the keys is kept for the course in the program's state file, and the next
// session of the course starts with it. The first starts with the zoom an earlier version kept in
// the user's settings file, which stays as the user has it.
TEST_F(ViewerSessionTest, TheZoomIsKeptForTheNextSession) {
    const QByteArray course = QByteArray(DEMO_COURSE_DIR).replace(" ", "%20");
    const QByteArray usersOwn = "; the classroom's\n[Zoom]\n" + course + "=110\n";
    ASSERT_TRUE(QDir().mkpath(home.path() + "/config/halcyra"));
    QFile conf(home.path() + "/config/halcyra/viewer.conf");
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write(usersOwn);
    conf.close();

    QProcess& first = start({});
    QByteArray log;
    ASSERT_TRUE(waitUntil(
        [&] {
            log += first.readAll();
            return log.contains("zoom 110") && log.contains("completed zrg.zr");
        },
        30000))
        << log.toStdString();
    ASSERT_NE(activeViewer(first), 0u);
    for (const char* key : {"ctrl+plus", "ctrl+equal", "ctrl+minus"}) // 125, 150, 125
        QProcess::execute("xdotool", {"key", key});
    QFile state(home.path() + "/state/halcyra/state.ini");
    ASSERT_TRUE(waitUntil(
        [&] {
            log += first.readAll();
            const auto at150 = log.indexOf("zoom 150");
            if (at150 < 0 || log.indexOf("zoom 125", at150) < 0 || !state.open(QIODevice::ReadOnly))
                return false;
            const bool kept = state.readAll().contains("=125");
            state.close();
            return kept;
        },
        5000))
        << log.toStdString();
    first.kill();
    first.waitForFinished(5000);
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    EXPECT_EQ(conf.readAll(), usersOwn);
    conf.close();

    QProcess& second = start({});
    log.clear();
    EXPECT_TRUE(waitUntil(
        [&] {
            log += second.readAll();
            return log.contains("zoom 125") && log.contains("completed zrg.zr");
        },
        30000))
        << log.toStdString();
}

// The page on show is kept for the course while the session runs: a session that does not end
// normally (killed) still leaves it, and the next start offers it after the contents page; Alt+R
// continues there.
TEST_F(ViewerSessionTest, TheNextSessionContinuesWhereTheLastStopped) {
    QProcess& first = start({});
    ASSERT_NE(activeViewer(first), 0u);
    QProcess::execute("xdotool", {"key", "Next"}); // the first module's start page
    QFile state(home.path() + "/state/halcyra/state.ini");
    ASSERT_TRUE(waitUntil(
        [&] {
            if (!state.open(QIODevice::ReadOnly))
                return false;
            const bool kept = state.readAll().contains("=zr010001.zr\n");
            state.close();
            return kept;
        },
        10000));
    // The course folder is served at the same address again: the web engine keeps the visited
    // links by address.
    const QByteArray firstLog = first.readAll();
    const auto servedAt = [](const QByteArray& log) {
        const qsizetype at = log.indexOf(" at http://127.0.0.1:");
        return at < 0 ? QByteArray() : log.mid(at, log.indexOf('\n', at) - at);
    };
    ASSERT_FALSE(servedAt(firstLog).isEmpty()) << firstLog.toStdString();
    first.kill();
    first.waitForFinished(5000);

    QProcess& second = start({});
    QByteArray log;
    ASSERT_TRUE(waitUntil(
        [&] {
            log += second.readAll();
            return log.contains("offered to continue with zr010001.zr");
        },
        30000))
        << log.toStdString();
    EXPECT_EQ(servedAt(log).toStdString(), servedAt(firstLog).toStdString());
    ASSERT_NE(activeViewer(second), 0u);
    QProcess::execute("xdotool", {"key", "alt+r"});
    EXPECT_TRUE(waitUntil(
        [&] {
            log += second.readAll();
            return log.contains("completed mod01g.zr");
        },
        10000))
        << log.toStdString();
}

// The calculator comes up maximised with the focus, whatever it would do by itself.
DESKTOP_TEST_F(ViewerSessionTest, TheCalculatorIsMaximisedWithTheFocus) {
    processes.push_back(std::make_unique<QProcess>());
    QProcess& viewer = *processes.back();
    QProcessEnvironment env = environment();
    env.insert("HALCYRA_CALCULATOR", QString(PROGRAM_DIR) + "/ch01test"); // a plain window
    viewer.setProcessEnvironment(env);
    viewer.setProcessChannelMode(QProcess::MergedChannels);
    viewer.start(VIEWER_BINARY, {});
    ASSERT_NE(activeViewer(viewer), 0u);
    QProcess::execute("xdotool", {"key", "alt+a"}); // C&alc
    test::XSession::Window calculator;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const auto& w : x.windows())
                if (w.title == "Practice test - Chapter 01")
                    calculator = x.describe(w.id);
            return calculator.hasState("MAXIMIZED_VERT") && calculator.hasState("MAXIMIZED_HORZ") &&
                   x.activeWindow() == calculator.id;
        },
        10000))
        << x.stackText() << "\n"
        << viewer.readAll().toStdString();
    ::kill(static_cast<pid_t>(calculator.pid), SIGTERM);
}

// Calc with a calculator that cannot be started: a message names it, and the log too; with none
// on the path at all, the message says so. Answered as a user does, through the X server.
TEST_F(ViewerSessionTest, ACalculatorThatCannotBeStartedIsNamed) {
    const struct {
        const char* setting; // HALCYRA_CALCULATOR; null: none set, and none on the path
        QByteArray logged;
    } cases[] = {
        {"/nonexistent/calc", "The calculator \"/nonexistent/calc\" could not be started: check "
                              "the setting Calculator"},
        {nullptr, "No calculator was found: install one of gnome-calculator"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "none");
        processes.push_back(std::make_unique<QProcess>());
        QProcess& viewer = *processes.back();
        QProcessEnvironment env = environment();
        if (c.setting)
            env.insert("HALCYRA_CALCULATOR", c.setting);
        else
            env.insert("PATH", home.path() + "/empty-path");
        viewer.setProcessEnvironment(env);
        viewer.setProcessChannelMode(QProcess::MergedChannels);
        viewer.start(VIEWER_BINARY, {});
        QByteArray log;
        ASSERT_TRUE(showsTheCourse(viewer, &log));
        ASSERT_NE(activeViewer(viewer), 0u);
        QProcess::execute("xdotool", {"key", "alt+a"});
        test::XSession::Window box;
        ASSERT_TRUE(waitUntil(
            [&] {
                for (const auto& w : windowsOf(viewer, "Halcyra"))
                    if (w.isDialog())
                        box = w;
                return box.id != 0;
            },
            10000))
            << x.stackText();
        EXPECT_TRUE(waitUntil(
            [&] {
                log += viewer.readAll();
                return log.contains(c.logged);
            },
            5000))
            << log.toStdString();
        QProcess::execute("xdotool",
                          {"windowactivate", "--sync", QString::number(box.id), "key", "Return"});
        EXPECT_TRUE(waitUntil([&] { return windowsOf(viewer, "Halcyra").size() == 1; }, 5000));
        viewer.kill();
        viewer.waitForFinished(5000);
    }
}

// A calculator that keeps one process for all its windows (as the desktops' calculators do) hands a
// second start to the one running and ends at once: Calc then brings that one forward again. Before
// that, the trainee goes back to the course while the course still watches for the calculator's
// first window: this stand-in's window shows, and gets the focus from the window manager, before
// the course can tell it is the calculator's (as when the course looks late). The course must not
// pull it forward once the trainee has left it.
TEST_F(ViewerSessionTest, CalcBringsBackTheCalculatorThatASecondStartHandedOverTo) {
    const QString calc = home.path() + "/one-process-calc";
    ASSERT_EQ(::mkfifo(QFile::encodeName(calc + ".known").constData(), 0600), 0);
    QFile script(calc);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // xmessage's window names no process until the test has the script name it.
    script.write("#!/bin/sh\n"
                 "[ -e \"$0.running\" ] && exit 0\n"
                 "touch \"$0.running\"\n"
                 "xmessage -title 'Late calculator' -buttons '' 0 &\n"
                 "read known <\"$0.known\"\n"
                 "xprop -name 'Late calculator' -f _NET_WM_PID 32c -set _NET_WM_PID $$\n"
                 "wait\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    processes.push_back(std::make_unique<QProcess>());
    QProcess& viewer = *processes.back();
    QProcessEnvironment env = environment();
    env.insert("HALCYRA_CALCULATOR", calc);
    viewer.setProcessEnvironment(env);
    viewer.setProcessChannelMode(QProcess::MergedChannels);
    viewer.start(VIEWER_BINARY, {});
    const std::uint32_t course = activeViewer(viewer);
    ASSERT_NE(course, 0u);
    QProcess::execute("xdotool", {"key", "alt+a"});
    QProcess search; // its window bears no name that the window manager's list shows
    search.start("xdotool", {"search", "--sync", "--name", "^Late calculator$"});
    ASSERT_TRUE(search.waitForFinished(15000));
    const std::uint32_t shown = search.readAllStandardOutput().trimmed().toUInt();
    ASSERT_TRUE(waitUntil([&] { return x.activeWindow() == shown; }, 10000)) << x.stackText();

    QProcess::execute("xdotool", {"windowactivate", "--sync", QString::number(course)});
    ASSERT_TRUE(waitUntil([&] { return x.activeWindow() == course; }, 5000)) << x.stackText();
    const int known = ::open(QFile::encodeName(calc + ".known").constData(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(known, 0) << "the stand-in does not wait for its name";
    ASSERT_EQ(::write(known, "\n", 1), 1);
    ::close(known);
    QByteArray log;
    EXPECT_TRUE(waitUntil(
        [&] {
            log += viewer.readAll();
            return log.contains("the calculator's window:") || x.activeWindow() != course;
        },
        10000))
        << log.toStdString();
    EXPECT_TRUE(log.contains("the calculator's window: left as it is")) << log.toStdString();
    EXPECT_EQ(x.activeWindow(), course) << x.stackText();
    EXPECT_FALSE(x.describe(shown).hasState("MAXIMIZED_VERT")) << x.describe(shown).text();

    QProcess::execute("xdotool", {"key", "alt+a"}); // the second start ends at once
    EXPECT_TRUE(waitUntil([&] { return x.activeWindow() == shown; }, 10000)) << x.stackText();
}

// A classroom's settings file sets the course, its names in any letter case as written on Windows;
// a wrong setting is named, with its value and the file it was read from, in the log and on the
// page shown instead of the course, and so is a line that cannot be read, with its number.
TEST_F(ViewerSessionTest, TheSettingsFileSetsTheCourseAndAWrongSettingIsNamed) {
    const QString config = home.path() + "/config";
    QDir().mkpath(config + "/halcyra");
    const QString file = config + "/halcyra/viewer.conf";
    struct Case {
        QByteArray settings;
        QByteArray expected;
    };
    const Case cases[] = {
        {"[Viewer]\nCourse=" DEMO_COURSE_DIR "\n", "completed zrg.zr"},
        {"[viewer]\r\ncourse = " DEMO_COURSE_DIR "\r\n", "completed zrg.zr"},
        {"[Viewer]\nCourse=/nowhere/course\n",
         "setting: The setting Course (\"/nowhere/course\", read from the settings file " +
             file.toUtf8() + ", line 2): the folder does not hold zr_cbt/zr/, or is not a folder."},
        {"[Viewer\nCourse=" DEMO_COURSE_DIR "\n",
         "settings: The settings file " + file.toUtf8() +
             ", line 1 (\"[Viewer\"), cannot be read: a section's header is its name between [ "
             "and ]."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.toStdString());
        QFile conf(file);
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write(c.settings);
        conf.close();
        processes.push_back(std::make_unique<QProcess>());
        QProcess& viewer = *processes.back();
        QProcessEnvironment env = environment();
        env.remove("HALCYRA_COURSE");
        env.remove("ProgramFiles");
        env.insert("XDG_CONFIG_HOME", config);
        env.insert("XDG_CONFIG_DIRS", home.path() + "/no-system-config");
        viewer.setProcessEnvironment(env);
        viewer.setProcessChannelMode(QProcess::MergedChannels);
        viewer.start(VIEWER_BINARY, {});
        QByteArray log;
        EXPECT_TRUE(waitUntil(
            [&] {
                log += viewer.readAll();
                return log.contains(c.expected);
            },
            30000))
            << log.toStdString();
        EXPECT_TRUE(waitUntil([&] { return !windowsOf(viewer).empty(); }, 10000)); // never hidden
        viewer.kill();
        viewer.waitForFinished(5000);
    }
}

// A classroom without the simulators installed: the course opens straight away, the log says
// that the programs folder does not exist, and again, naming the simulator, when an exercise needs
// it (the trainee gets the simulator's own message when its wait is over).
TEST_F(ViewerSessionTest, AMissingSimulatorsFolderIsLoggedNotShownInFrontOfTheCourse) {
    QProcessEnvironment env = environment();
    env.insert("HALCYRA_PROGRAMS", "/nowhere/programs");
    const auto startWith = [&](const QStringList& args) -> QProcess& {
        processes.push_back(std::make_unique<QProcess>());
        QProcess& p = *processes.back();
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(VIEWER_BINARY, args);
        return p;
    };
    QProcess& course = startWith({});
    QByteArray log;
    ASSERT_TRUE(showsTheCourse(course, &log)) << log.toStdString();
    EXPECT_TRUE(log.contains("setting: The setting Programs (\"/nowhere/programs\", read from the "
                             "environment variable HALCYRA_PROGRAMS): the folder does not exist"))
        << log.toStdString();

    QProcess& exercise = startWith({"lab1.ckt"});
    QByteArray said;
    EXPECT_TRUE(waitUntil(
        [&] {
            said += exercise.readAll();
            return said.contains("/nowhere/programs/Orvenco/Ampliscope/amplis cannot be started");
        },
        20000))
        << said.toStdString();
}

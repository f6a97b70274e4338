#include "LogFile.h"
#include "ProgramRunFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace halcyra;
using halcyra::test::waitUntil;

// What the course finds and leaves around it in a trainee's new login: its log in the user's state
// folder, of bounded size; the media framework's registry made before the first video; no message
// bus started that would outlive it.
class NewLoginTest : public test::ProgramRunFixture {
protected:
    NewLoginTest() : ProgramRunFixture("login") {}

    QProcess& startWith(const QProcessEnvironment& env) {
        processes.push_back(std::make_unique<QProcess>());
        QProcess& p = *processes.back();
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(VIEWER_BINARY, {});
        return p;
    }
    static QByteArray contents(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // This session's processes whose command line holds `name`.
    std::vector<std::string> sessionProcessesNamed(const std::string& name) {
        std::vector<std::string> found;
        for (pid_t pid : test::processesOfSession(scope.toStdString()))
            if (const std::string line = test::commandLineOf(pid);
                line.find(name) != std::string::npos)
                found.push_back(line);
        return found;
    }
};

// The log is a file in $XDG_STATE_HOME/halcyra, a line a message; a full one is put aside whole as
// viewer.log.1 and a new one begun.
TEST_F(NewLoginTest, TheLogIsKeptInTheStateFolderWithinItsBound) {
    const QString folder = home.path() + "/state/halcyra";
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile full(folder + "/viewer.log");
    ASSERT_TRUE(full.open(QIODevice::WriteOnly));
    const QByteArray line = "an earlier run's line\n";
    for (qint64 size = 0; size + line.size() <= kLogFileLimit; size += line.size())
        full.write(line);
    full.close();
    const qint64 earlier = QFileInfo(folder + "/viewer.log").size();

    QProcess& course = startWith(environment());
    ASSERT_TRUE(showsTheCourse(course));
    ASSERT_TRUE(waitUntil(
        [&] { return contents(folder + "/viewer.log").contains("completed zrg.zr"); }, 5000))
        << contents(folder + "/viewer.log").toStdString();
    const QByteArray log = contents(folder + "/viewer.log");
    EXPECT_FALSE(log.contains(line));
    EXPECT_TRUE(log.contains("info halcyra.viewer.pageload: completed zrg.zr"))
        << log.toStdString();
    EXPECT_EQ(QFileInfo(folder + "/viewer.log.1").size(), earlier);
}

// A fresh cache folder, as a new login has: the media framework's registry is made while the
// course is on show, with no video asked for, by a process that then ends.
TEST_F(NewLoginTest, TheMediaRegistryIsMadeInTheBackgroundAtTheStart) {
    QProcessEnvironment env = environment();
    env.remove("GST_REGISTRY"); // the test session's own
    env.remove("GST_REGISTRY_1_0");
    env.insert("XDG_CACHE_HOME", home.path() + "/cache");
    QProcess& course = startWith(env);
    QByteArray log;
    ASSERT_TRUE(showsTheCourse(course, &log));
    const QDir registry(home.path() + "/cache/gstreamer-1.0");
    EXPECT_TRUE(waitUntil(
        [&] { return !registry.entryList({"registry.*.bin"}, QDir::Files).isEmpty(); }, 90000));
    EXPECT_TRUE(
        waitUntil([&] { return sessionProcessesNamed("halcyra-media-prepare").empty(); }, 30000));
    log += course.readAll();
    EXPECT_FALSE(log.contains("playing")) << log.toStdString();
    EXPECT_EQ(course.state(), QProcess::Running);
}

// A login without a session bus (a plain X kiosk), where the message bus's autolaunch is installed:
// the course starts no bus, so none outlives it.
TEST_F(NewLoginTest, NoMessageBusIsStartedThatOutlivesTheCourse) {
    QProcessEnvironment env = environment();
    env.remove("DBUS_SESSION_BUS_ADDRESS"); // and no bus in its runtime folder either
    QProcess& course = startWith(env);
    ASSERT_TRUE(showsTheCourse(course));
    course.kill();
    ASSERT_TRUE(course.waitForFinished(5000));
    for (const char* bus : {"dbus-launch", "dbus-daemon"})
        EXPECT_TRUE(sessionProcessesNamed(bus).empty()) << sessionProcessesNamed(bus).at(0);
}

#include "ProgramRunFixture.h"

#include <QFile>
#include <QProcess>
#include <csignal>
#include <sys/resource.h>

using namespace halcyra;
using halcyra::test::waitUntil;

// What the log tells an administrator of each run of the real program: the start, the end and
// how, and at the next start a run that ended without a word.
class RunLogTest : public test::ProgramRunFixture {
protected:
    RunLogTest() : ProgramRunFixture("runlog") {}

    QString logPath() const { return home.path() + "/state/halcyra/viewer.log"; }
    QString runFile() const { return home.path() + "/state/halcyra/viewer-" + scope + ".running"; }
    static QByteArray contents(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // What the log gained since `from` bytes.
    QByteArray logSince(qsizetype from) const { return contents(logPath()).mid(from); }

    // A first copy on the course, once it shows the contents page and has said it started; what
    // it logged from then on is after `from` bytes of the log. A crash leaves no core file.
    QProcess& startRun(qsizetype& from, const QProcessEnvironment& env) {
        from = contents(logPath()).size();
        processes.push_back(std::make_unique<QProcess>());
        QProcess& p = *processes.back();
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setChildProcessModifier([] {
            const rlimit none{0, 0};
            ::setrlimit(RLIMIT_CORE, &none);
        });
        p.start(VIEWER_BINARY, {});
        EXPECT_TRUE(showsTheCourse(p));
        EXPECT_TRUE(waitUntil([&] { return logSince(from).contains("halcyra.run: started"); }))
            << logSince(from).toStdString();
        return p;
    }

    static void endBy(QProcess& p, int signal) {
        ::kill(static_cast<pid_t>(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(10000));
    }
};

TEST_F(RunLogTest, TheLogTellsAnEndByASignalFromACrashAndNamesARunThatEndedWithoutAWord) {
    qsizetype from = 0;
    QProcess& first = startRun(from, environment());
    QByteArray said = logSince(from);
    const QByteArray courseLine = "started HalcyraViewer " + QByteArray(HALCYRA_VERSION) +
                                  "; course " DEMO_COURSE_DIR
                                  " (set by the environment variable HALCYRA_COURSE), served at "
                                  "http://127.0.0.1:";
    for (const QByteArray& part :
         {courseLine, "; data folder " + home.path().toUtf8() + "/appdata/Orvenco/ZR/; screen ",
          QByteArray(", 1920 x 1080 at scale 1, class 7; desktop "),
          ", window manager Openbox, on X11 display " + qgetenv("DISPLAY")})
        EXPECT_TRUE(said.contains(part)) << part.toStdString() << "\n" << said.toStdString();
    EXPECT_FALSE(said.contains("the run before")) << said.toStdString();
    // Debug output, the web engine's account of its start among it, only where asked for.
    EXPECT_FALSE(said.contains("Init Parameters")) << said.toStdString();
    EXPECT_FALSE(said.contains("] debug ")) << said.toStdString();
    EXPECT_TRUE(QFile::exists(runFile()));

    // Asked to end by a signal, the course ends its own way, says so, and ends by that signal.
    endBy(first, SIGTERM);
    EXPECT_EQ(first.exitStatus(), QProcess::CrashExit);
    said = logSince(from);
    EXPECT_TRUE(said.contains("info halcyra.run: ended: the signal SIGTERM, sent by process " +
                              QByteArray::number(QCoreApplication::applicationPid()) + " ("))
        << said.toStdString();
    EXPECT_FALSE(QFile::exists(runFile()));

    // A crash is written down as it happens and stays a crash.
    QProcess& second = startRun(from, environment());
    EXPECT_FALSE(logSince(from).contains("the run before")) << logSince(from).toStdString();
    const QByteArray crashed = QByteArray::number(second.processId());
    endBy(second, SIGSEGV);
    EXPECT_EQ(second.exitStatus(), QProcess::CrashExit);
    said = logSince(from);
    EXPECT_TRUE(said.contains(" [" + crashed +
                              "] fatal halcyra.run: crashed on the signal SIGSEGV (an invalid "
                              "memory access)\n"))
        << said.toStdString();
    EXPECT_FALSE(said.contains("ended:")) << said.toStdString();

    // The next start names it; with debug output asked for, the web engine's start is logged too.
    QProcessEnvironment debug = environment();
    debug.insert("QT_LOGGING_RULES", "qt.webenginecontext.debug=true;halcyra.viewer.debug=true");
    QProcess& third = startRun(from, debug);
    said = logSince(from);
    EXPECT_TRUE(said.contains("warning halcyra.run: the run before, started at "))
        << said.toStdString();
    EXPECT_TRUE(said.contains(" (process " + crashed +
                              "), crashed on the signal SIGSEGV (an invalid memory access)\n"))
        << said.toStdString();
    EXPECT_TRUE(said.contains("Init Parameters")) << said.toStdString();
    EXPECT_TRUE(said.contains("] debug halcyra.viewer: ")) << said.toStdString();
    const QByteArray killed = QByteArray::number(third.processId());
    endBy(third, SIGKILL); // nothing of the course runs

    QProcess& fourth = startRun(from, environment());
    said = logSince(from);
    EXPECT_TRUE(said.contains(" (process " + killed +
                              "), ended without a word: it was ended or it crashed\n"))
        << said.toStdString();
    endBy(fourth, SIGINT);
    EXPECT_TRUE(logSince(from).contains("ended: the signal SIGINT, sent by process "))
        << logSince(from).toStdString();
}

#include "LogFile.h"
#include "ProgramRunFixture.h"
#include "TestCertificates.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

using namespace halcyra;
using halcyra::test::waitUntil;

// What the course finds and leaves around it in a trainee's new login: its log in the user's state
// folder, of bounded size; the media framework's registry made before the first video; no message
// bus started that would outlive it; nothing in the home that the README does not name.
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
    // A row of the README's table of what each user keeps: the path in the home ("~/" and a
    // trailing "/" dropped; a '*' stands for any characters of a name), and whether it is shared
    // with other programs.
    struct HomeRow {
        QString path;
        bool shared = false;
    };
    // The table and the loop that removes every user's files, under "Removing the program and
    // each user's files".
    static std::vector<HomeRow> readmeTable(QString* removalLoop) {
        QFile readme(README_FILE);
        EXPECT_TRUE(readme.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(readme.readAll()).split('\n');
        std::vector<HomeRow> rows;
        qsizetype at = lines.indexOf("### Removing the program and each user's files");
        EXPECT_GE(at, 0);
        for (++at; at < lines.size() && !lines[at].startsWith('#'); ++at) {
            const QString& line = lines[at];
            if (line.startsWith("| `~/")) {
                const QStringList cells = line.split(" | ");
                QString path = cells[0].mid(5, cells[0].indexOf('`', 5) - 5);
                if (path.endsWith('/'))
                    path.chop(1);
                rows.push_back({path, cells.size() > 2 && cells[2].contains("shared")});
            } else if (line == "```sh" && removalLoop && removalLoop->isEmpty()) {
                for (++at; at < lines.size() && lines[at] != "```"; ++at)
                    *removalLoop += lines[at] + '\n';
            }
        }
        return rows;
    }
    // The files, and the folders with nothing in them, under a folder, by their paths in it.
    static QStringList leftIn(const QString& folder) {
        QStringList left;
        QDirIterator it(folder,
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo entry(it.next());
            if (!entry.isDir() || entry.isSymLink() ||
                QDir(entry.filePath())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                               QDir::NoDotAndDotDot)
                    .isEmpty())
                left << QDir(folder).relativeFilePath(entry.filePath());
        }
        left.sort();
        return left;
    }
    // What of `left` no row of the table names (among `rows` taken when `sharedOnly`); the folders
    // a named path lies in are named with it.
    static QStringList unnamed(const QStringList& left, const std::vector<HomeRow>& rows,
                               bool sharedOnly) {
        QStringList out;
        for (const QString& path : left) {
            bool named = false;
            for (const HomeRow& row : rows) {
                const QRegularExpression at(QRegularExpression::anchoredPattern(
                    QRegularExpression::wildcardToRegularExpression(
                        row.path, QRegularExpression::UnanchoredWildcardConversion)
                        .replace(".*", "[^/]*") +
                    "(/.*)?"));
                if ((!sharedOnly || row.shared) && at.match(path).hasMatch())
                    named = true;
                if (row.path.startsWith(path + '/'))
                    named = true;
            }
            if (!named)
                out << path;
        }
        return out;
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

// A trainee's first start, in an empty home with none of the XDG folders set, quit as a trainee
// quits (the window's close, Yes), on a course folder and on a course served over https: what is
// left in the home is what the README's table names, and the README's loop for every user's files
// leaves only what the table says is shared.
TEST_F(NewLoginTest, AnEmptyHomeKeepsOnlyWhatTheReadmeNames) {
    QString removalLoop;
    const std::vector<HomeRow> rows = readmeTable(&removalLoop);
    ASSERT_GE(rows.size(), 4u);
    ASSERT_TRUE(removalLoop.contains("for home in /home/*; do")) << removalLoop.toStdString();

    // The school's server, with a certificate of an authority the machine trusts.
    const test::TestAuthority school("School authority");
    const test::TestAuthority::Server certificate =
        school.sign("course.school.example", "IP:127.0.0.1", -60, 86400);
    const auto write = [&](const QString& name, const std::string& text) {
        QFile f(home.path() + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), static_cast<qint64>(text.size()));
    };
    write("certificate.pem", certificate.certificatePem);
    write("key.pem", certificate.keyPem);
    write("trusted.pem", school.certificatePem());
    QProcess server;
    server.start(HTTPS_SERVER_BINARY,
                 {DEMO_COURSE_DIR, home.path() + "/certificate.pem", home.path() + "/key.pem"});
    QByteArray port;
    ASSERT_TRUE(waitUntil(
        [&] {
            port += server.readAllStandardOutput();
            return port.contains('\n');
        },
        5000));

    const QString courses[] = {DEMO_COURSE_DIR,
                               "https://127.0.0.1:" + port.trimmed() + "/zr_cbt/zr/"};
    for (const QString& served : courses) {
        SCOPED_TRACE(served.toStdString());
        const QString trainee = home.path() + "/home/" + (served.startsWith("https") ? "b" : "a");
        ASSERT_TRUE(QDir().mkpath(trainee));
        QProcessEnvironment env = environment();
        for (const char* variable :
             {"APPDATA", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME",
              "GST_REGISTRY", "GST_REGISTRY_1_0"})
            env.remove(variable);
        env.insert("HOME", trainee);
        env.insert("HALCYRA_COURSE", served);
        env.insert("SSL_CERT_FILE", home.path() + "/trusted.pem");
        QProcess& course = startWith(env);
        ASSERT_TRUE(showsTheCourse(course));
        const std::uint32_t window = activeViewer(course);
        ASSERT_NE(window, 0u);
        // The media framework's registry, made at the start, is done.
        ASSERT_TRUE(waitUntil(
            [&] {
                return !QDir(trainee + "/.cache/gstreamer-1.0").isEmpty() &&
                       sessionProcessesNamed("halcyra-media-prepare").empty();
            },
            90000));
        x.requestClose(window);
        ASSERT_TRUE(waitUntil([&] { return !windowsOf(course, "Quit Halcyra?").empty(); }, 10000));
        QProcess::execute("xdotool", {"key", "y"});
        ASSERT_TRUE(course.waitForFinished(10000));
        EXPECT_EQ(course.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(course.exitCode(), 0);
        const QByteArray log = contents(trainee + "/.local/state/halcyra/viewer.log");
        EXPECT_TRUE(log.contains("halcyra.run: ended: Yes to \"Do you want to quit?\", asked by "
                                 "the window manager's close of the window \""))
            << log.toStdString();

        const QStringList left = leftIn(trainee);
        EXPECT_TRUE(left.contains(".local/state/halcyra/viewer.log"))
            << left.join('\n').toStdString();
        EXPECT_EQ(unnamed(left, rows, false).join('\n').toStdString(), "")
            << "in the home:\n"
            << left.join('\n').toStdString();

        QString loop = removalLoop;
        loop.replace("/home/*", "'" + trainee + "'");
        ASSERT_EQ(QProcess::execute("bash", {"-c", loop}), 0) << loop.toStdString();
        const QStringList kept = leftIn(trainee);
        EXPECT_EQ(unnamed(kept, rows, true).join('\n').toStdString(), "")
            << "after the loop:\n"
            << kept.join('\n').toStdString();
    }
    server.closeWriteChannel();
    server.waitForFinished(5000);
}

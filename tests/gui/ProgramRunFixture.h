#pragma once

#include "Channels.h"
#include "SessionProcesses.h"
#include "SharedMemory.h"
#include "Wait.h"
#include "XSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace halcyra::test {

// The real program run in a session of its own: a private home, its own channels, and the
// circuit simulator stand-in installed (the only simulator installed). Every process of the
// session, the copies the test starts and the simulators they start, is ended by its process id.
class ProgramRunFixture : public ::testing::Test {
protected:
    explicit ProgramRunFixture(const char* scopePrefix)
        : scope(QString("%1%2").arg(scopePrefix).arg(QCoreApplication::applicationPid())),
          memory(makeSystemSharedMemory(scope.toStdString())) {}

    void SetUp() override {
        QDir().mkpath(home.path() + "/appdata");
        QDir().mkpath(home.path() + "/programs/Orvenco/Ampliscope");
        QFile::link(QString(PROGRAM_DIR) + "/halcyra-sim",
                    home.path() + "/programs/Orvenco/Ampliscope/amplis");
    }
    void TearDown() override {
        for (auto& p : processes)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        endSession(scope.toStdString());
        for (std::size_t i = 0; i < kChannelCount; ++i)
            ::shm_unlink(systemRegionName(::getuid(), scope.toStdString(),
                                          channelName(static_cast<Channel>(i)))
                             .c_str());
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HALCYRA_COURSE", DEMO_COURSE_DIR);
        env.insert("HALCYRA_SESSION", scope);
        env.insert("APPDATA", home.path() + "/appdata");
        env.insert("XDG_RUNTIME_DIR", home.path());
        env.insert("ProgramFiles", home.path() + "/programs");
        // The settings files of this session only: the machine's are neither read nor written.
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("XDG_CONFIG_DIRS", home.path() + "/no-system-config");
        env.insert("XDG_STATE_HOME", home.path() + "/state"); // the log
        return env;
    }

    // A copy of the program, with its output kept; ended by the fixture if it is still running.
    QProcess& start(const QStringList& args) {
        processes.push_back(std::make_unique<QProcess>());
        QProcess& p = *processes.back();
        p.setProcessEnvironment(environment());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(VIEWER_BINARY, args);
        return p;
    }

    // A first copy shows the course (a second copy never loads a page).
    // What it wrote until then is added to `log` when one is given.
    static bool showsTheCourse(QProcess& p, QByteArray* log = nullptr) {
        QByteArray own;
        QByteArray& read = log ? *log : own;
        return waitUntil(
            [&] {
                read += p.readAll();
                return read.contains("completed zrg.zr");
            },
            30000);
    }

    // The viewer's window once it is shown and active.
    std::uint32_t activeViewer(const QProcess& viewer) {
        std::uint32_t window = 0;
        waitUntil(
            [&] {
                for (const auto& w : windowsOf(viewer, "Halcyra"))
                    if (x.activeWindow() == w.id)
                        window = w.id;
                return window != 0;
            },
            30000);
        return window;
    }

    // The windows a process shows, with the title given.
    std::vector<XSession::Window> windowsOf(const QProcess& p, const std::string& title = {}) {
        return x.windowsOf(static_cast<std::uint32_t>(p.processId()), title);
    }
    // A window of the process with the title given, mapped: a click at its place reaches it.
    bool waitForWindow(const QProcess& p, const std::string& title, int timeoutMs = 20000) {
        return waitUntil(
            [&] {
                for (const auto& w : windowsOf(p, title))
                    if (w.viewable)
                        return true;
                return false;
            },
            timeoutMs);
    }

    // The stand-in simulators this session's copies started, found by their window title.
    std::vector<XSession::Window> simulators() {
        std::vector<XSession::Window> found;
        for (auto& w : x.windows())
            if (w.title.rfind("Ampliscope", 0) == 0 && w.pid != 0)
                found.push_back(w);
        return found;
    }
    void endSimulators(int signal = SIGTERM) {
        for (const auto& w : simulators())
            ::kill(static_cast<pid_t>(w.pid), signal);
        waitUntil([&] { return simulators().empty(); }, 5000);
    }

    std::string amplisName() {
        SharedRegion r = memory->openOrCreate("AmplisName", 255).region;
        std::string name(reinterpret_cast<const char*>(r.data),
                         strnlen(reinterpret_cast<const char*>(r.data), 255));
        memory->close(r);
        return name;
    }

    // Where an exercise for the circuit simulator is written.
    std::string exercise(const std::string& file) const {
        return home.path().toStdString() + "/appdata/Orvenco/Ampliscope/ZR_CKTS/" + file;
    }

    QTemporaryDir home;
    QString scope;
    std::unique_ptr<SharedMemory> memory;
    XSession x;
    std::vector<std::unique_ptr<QProcess>> processes;
};

} // namespace halcyra::test

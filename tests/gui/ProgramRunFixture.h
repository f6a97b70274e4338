#pragma once

#include "Channels.h"
#include "SharedMemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

namespace halcyra::test {

// The real program run in a session of its own: a private home, its own channels, and the
// circuit simulator stand-in installed (the only simulator installed).
class ProgramRunFixture : public ::testing::Test {
protected:
    explicit ProgramRunFixture(const char* scopePrefix)
        : scope(QString("%1%2").arg(scopePrefix).arg(QCoreApplication::applicationPid())),
          memory(makeSystemSharedMemory(scope.toStdString())) {}

    void SetUp() override {
        QDir().mkpath(home.path() + "/appdata");
        QDir().mkpath(home.path() + "/programs/Orvenco/Ampliscope");
        QFile::link(QString(PROGRAM_DIR) + "/halcyra-sim", home.path() + "/programs/Orvenco/Ampliscope/amplis");
    }
    void TearDown() override {
        QProcess::execute("pkill", {"-f", home.path() + "/programs/Orvenco/"});
        for (std::size_t i = 0; i < kChannelCount; ++i)
            ::shm_unlink(
                systemRegionName(::getuid(), scope.toStdString(), channelName(static_cast<Channel>(i))).c_str());
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HALCYRA_COURSE", DEMO_COURSE_DIR);
        env.insert("HALCYRA_SESSION", scope);
        env.insert("APPDATA", home.path() + "/appdata");
        env.insert("XDG_RUNTIME_DIR", home.path());
        env.insert("ProgramFiles", home.path() + "/programs");
        return env;
    }

    std::string amplisName() {
        SharedRegion r = memory->openOrCreate("AmplisName", 255).region;
        std::string name(reinterpret_cast<const char*>(r.data));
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
};

} // namespace halcyra::test

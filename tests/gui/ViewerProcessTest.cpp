/*
 * Starts the real viewer program twice with the same environment and checks that the second copy
 * exits with code 0 while the first keeps running.
 */
#include "Wait.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using halcyra::test::waitUntil;

namespace {

QProcessEnvironment viewerEnvironment(const QTemporaryDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HALCYRA_COURSE", DEMO_COURSE_DIR);
    // The id is the test process's own, so both copies get the same session name, such as proc4321
    // for process 4321.
    env.insert("HALCYRA_SESSION", QString("proc%1").arg(QCoreApplication::applicationPid()));
    env.insert("APPDATA", home.path() + "/appdata");
    env.insert("XDG_RUNTIME_DIR", home.path());
    return env;
}

} // namespace

TEST(ViewerProcess, FirstCopyShowsTheCourseAndASecondCopyEnds) {
    QTemporaryDir home;
    QDir().mkpath(home.path() + "/appdata");
    QProcess first;
    first.setProcessEnvironment(viewerEnvironment(home));
    first.setProcessChannelMode(QProcess::MergedChannels);
    first.start(VIEWER_BINARY, {});
    QByteArray log;
    ASSERT_TRUE(waitUntil(
        [&] {
            // readAll hands over only what is new, so the pieces are collected in case the awaited
            // text arrives split.
            log += first.readAll();
            return log.contains("completed zrg.zr");
        },
        30000))
        << log.constData();
    EXPECT_TRUE(QDir(home.path() + "/appdata/Orvenco/ZR").exists());

    QProcess second;
    second.setProcessEnvironment(viewerEnvironment(home));
    second.start(VIEWER_BINARY, {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    // Ended before home goes out of scope and removes its folder.
    first.kill();
    first.waitForFinished(5000);
}

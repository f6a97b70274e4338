#pragma once

#include "Wait.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace halcyra::test {

// Keys typed as a user types them: xdotool sends them through the X server to the window that has
// the activation, while this process goes on handling its events as a program under a real
// keyboard does.
inline void xdotool(const QStringList& args) {
    QProcess p;
    p.start("xdotool", args);
    ASSERT_TRUE(waitUntil([&] { return p.state() == QProcess::NotRunning; }, 10000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

} // namespace halcyra::test

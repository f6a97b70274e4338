#pragma once

#include "Wait.h"
#include "XSession.h"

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

// On a Wayland desktop the compositor gives its keyboard to a window just activated a moment after
// the window manager has named it active (10 to 20 ms here), and then sets the X server's
// modifiers to those it knows to be held. A modifier held through the X server alone at that
// moment, as xdotool holds Alt for "alt+b", is dropped, and the chord arrives as a plain key: a
// user's keyboard goes through the compositor, which knows what it holds. Before a chord is typed
// into a window just activated, a Shift is held until that hand-over drops it (or for a second,
// when the hand-over came before the Shift).
inline void waitForKeyboardHandOver(XSession& x) {
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return;
    xdotool({"keydown", "shift"});
    waitUntil([&] { return !(x.heldModifiers() & XCB_MOD_MASK_SHIFT); }, 1000);
    xdotool({"keyup", "shift"});
}

} // namespace halcyra::test

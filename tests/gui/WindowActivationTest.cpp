/*
 * Opens three windows, two with titles that begin alike, and checks through
 * QApplication::activeWindow() which one each title lookup activates.
 */
#include "WindowActivation.h"
#include "OnEveryDesktop.h"
#include "Wait.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

using namespace halcyra;
using halcyra::test::waitUntil;

TEST_ON_DESKTOPS(WindowActivation, ByEqualTitleThenByPrefixOnTheDesktop, "every monitors") {
    QWidget plain, lab, other;
    plain.setWindowTitle("Voxhall");
    lab.setWindowTitle("Voxhall - lab1.cir");
    other.setWindowTitle("Some editor");
    for (QWidget* w : {&plain, &lab, &other}) {
        w->resize(300, 200);
        w->show();
    }
    ASSERT_TRUE(waitUntil(
        [&] {
            return plain.windowHandle()->isExposed() && lab.windowHandle()->isExposed() &&
                   other.windowHandle()->isExposed();
        },
        5000));
    // Starts from the window neither lookup names, so each later change of active window must come
    // from the activator.
    other.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &other; }, 5000));
    // The condition never holds, so this is a plain 300 ms pause.
    waitUntil([] { return false; }, 300);

    auto activator = makeSystemWindowActivator();
    // No title equals "Voxhall -", so only the prefix rule can find lab.
    ASSERT_TRUE(activator->activateByTitle("Voxhall -"));
    EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &lab; }, 5000));
    waitUntil([] { return false; }, 300); // the window manager publishes the new active window
    // "Voxhall" also begins lab's title, and lab is active now: plain comes up only if equality
    // beats prefix.
    ASSERT_TRUE(activator->activateByTitle("Voxhall"));
    EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &plain; }, 5000));
    EXPECT_FALSE(activator->activateByTitle("Ladderon"));
}

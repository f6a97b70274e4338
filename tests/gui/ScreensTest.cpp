#include "ChannelLayout.h"
#include "OnEveryDesktop.h"
#include "QtMessageBoxes.h"
#include "QtScreenMetrics.h"
#include "ViewerFixture.h"
#include "XSession.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cmath>
#include <cstring>

using namespace halcyra;
using halcyra::test::waitUntil;

// The course on each monitor of the desktop in turn, as the X server shows it (device pixels):
// laid out for that monitor, its boxes and its floating window on that monitor. On a screen at
// 200 % every logical pixel of the toolkit is two of the X server's.
class ScreensTest : public test::ViewerFixture {
protected:
    static int device(double logical, const QScreen* monitor) {
        return static_cast<int>(std::lround(logical * monitor->devicePixelRatio()));
    }
    // A monitor's place on the X server: its corner is the same point, its size scaled.
    static QRect deviceRect(const QScreen* monitor) {
        const QRect g = monitor->geometry();
        return {g.topLeft(), QSize(device(g.width(), monitor), device(g.height(), monitor))};
    }
    static QRect frameOnX(test::XSession& x, const QWidget& w) {
        const auto d = x.describe(static_cast<std::uint32_t>(w.winId()));
        return {d.frameX(), d.frameY(), d.frameWidth(), d.frameHeight()};
    }
    static QWidget* topLevelNamed(const char* name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                return w;
        return nullptr;
    }
    // The contents page a monitor's size calls for (1920 x 1080: g; 1280 x 1024: d).
    static std::string contentsPageFor(const QScreen* monitor) {
        const QSize s = monitor->geometry().size();
        if (s == QSize(1920, 1080))
            return "zrg.zr";
        if (s == QSize(1280, 1024))
            return "zrd.zr";
        return {};
    }
};

TEST_F_ON_DESKTOPS(ScreensTest, TheCourseIsLaidOutForItsOwnMonitorAndKeepsItsWindowsThere,
                   "scaled monitors") {
    test::XSession x;
    for (QScreen* monitor : QGuiApplication::screens()) {
        SCOPED_TRACE(monitor->name().toStdString());
        const QRect onX = deviceRect(monitor);
        QtScreenMetrics metrics;
        QtMessageBoxes realBoxes;
        auto* v = makeViewer(course(), &realBoxes, false, &metrics);
        metrics.follow(v);
        v->setScreen(monitor);
        v->move(monitor->geometry().topLeft() + QPoint(50, 50));
        windows->open();
        const std::string page = contentsPageFor(monitor);
        ASSERT_TRUE(waitUntil(
            [&] {
                return v->isVisible() && v->currentPage() == page &&
                       !v->browser()->page()->isLoading();
            },
            30000))
            << v->currentPage();
        // maximised over its own monitor
        ASSERT_TRUE(
            waitUntil([&] { return onX.contains(frameOnX(x, *v)) && v->isMaximized(); }, 10000))
            << x.describe(static_cast<std::uint32_t>(v->winId())).text();
        EXPECT_EQ(v->screenWidth(), monitor->geometry().width());
        EXPECT_EQ(v->screenHeight(), monitor->geometry().height());

        // the floating window at the top of the course's monitor, 322 pixels from its right
        std::memcpy(memory.blocks["AmplisName"].data(),
                    encodeNarrowText("/home/t/Orvenco/Ampliscope/ZR_CKTS/lab1.ckt").data(),
                    kTextChannelSize);
        ASSERT_TRUE(
            waitUntil([&] { return floatingWindow() && floatingWindow()->isVisible(); }, 5000));
        const QRect floating = monitor->geometry();
        ASSERT_TRUE(waitUntil(
            [&] {
                const auto d = x.describe(static_cast<std::uint32_t>(floatingWindow()->winId()));
                return d.x == floating.left() + device(floating.width() - 322, monitor) &&
                       d.y == floating.top() && d.width == device(178, monitor);
            },
            5000))
            << x.describe(static_cast<std::uint32_t>(floatingWindow()->winId())).text();
        memory.blocks["AmplisName"][0] = 0;
        ASSERT_TRUE(waitUntil([&] { return !floatingWindow(); }, 5000));

        // "One moment please..." over the course, on its monitor, while the search window fills
        key(*v, Qt::Key_S, Qt::AltModifier);
        ASSERT_TRUE(waitUntil([&] { return searchWindow()->isVisible(); }, 15000));
        QWidget* waitBox = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmSplsh")
                waitBox = w;
        ASSERT_TRUE(waitBox);
        EXPECT_TRUE(monitor->geometry().contains(waitBox->geometry()))
            << waitBox->geometry().x() << "," << waitBox->geometry().y();
        searchWindow()->hide();
        v->show();
        ASSERT_TRUE(waitUntil([&] { return v->isVisible() && v->isMaximized(); }, 10000));

        // the quit question 100 x 80 toolkit pixels right of and below the course's corner
        QRect box, course;
        QTimer::singleShot(0, [&] {
            QMessageBox* question = nullptr;
            waitUntil(
                [&] {
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
                            question = b;
                    return question && question->frameGeometry() != question->geometry();
                },
                10000);
            if (!question)
                return;
            waitUntil([] { return false; }, 300); // the window manager finishes placing it
            box = frameOnX(x, *question);
            course = frameOnX(x, *v);
            question->button(QMessageBox::No)->click();
        });
        v->close();
        // A window stands on whole toolkit pixels: at 200 % a border of one device pixel leaves
        // the frame one device pixel short.
        const QPoint offset = box.topLeft() - course.topLeft();
        EXPECT_LE(std::abs(offset.x() - device(100, monitor)), device(1, monitor) - 1)
            << offset.x();
        EXPECT_LE(std::abs(offset.y() - device(80, monitor)), device(1, monitor) - 1) << offset.y();
        EXPECT_TRUE(onX.contains(box.topLeft()));
        v->hide();
        windows.reset();
    }
}

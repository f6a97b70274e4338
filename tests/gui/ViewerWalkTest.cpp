#include "DeviceScale.h"
#include "OnEveryDesktop.h"
#include "QtMessageBoxes.h"
#include "ViewerFixture.h"
#include "WaitOneSecond.h"
#include "XSession.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

using namespace halcyra;
using halcyra::test::onDevice;
using halcyra::test::waitUntil;

class ViewerWalkTest : public test::ViewerFixture {
protected:
    void click(ViewerWindow& v, const char* button) { v.findChild<QPushButton*>(button)->click(); }

    void expectPage(ViewerWindow& v, const std::string& page) {
        ASSERT_TRUE(waitUntil([&] { return settledOn(v, page); }))
            << "expected " << page << ", on " << v.currentPage();
    }

    static std::string records(std::initializer_list<const char*> pages) {
        std::string bytes;
        for (const char* p : pages)
            bytes += std::string("\"") + p + "\"\r\n";
        return bytes;
    }
};

TEST_F(ViewerWalkTest, WalkingTheCourseWithButtonsAndKeys) {
    auto v = makeViewer(course());
    openOnContents(*v);

    click(*v, "cmdNext"); // the contents page's next: module 1's start page, shown in class g
    expectPage(*v, "mod01g.zr");
    EXPECT_EQ(v->windowTitle(), "Halcyra - Module 1");
    click(*v, "cmdNext"); // objectives start page, shown in class g
    expectPage(*v, "obj01g.zr");
    click(*v, "cmdNext");
    expectPage(*v, "zr010003.zr");
    key(*v, Qt::Key_PageDown);
    expectPage(*v, "zr010004.zr");
    click(*v, "cmdPrev");
    expectPage(*v, "zr010003.zr");
    key(*v, Qt::Key_Period, Qt::AltModifier, ".");
    expectPage(*v, "zr010004.zr");
    key(*v, Qt::Key_PageUp);
    expectPage(*v, "zr010003.zr");
    key(*v, Qt::Key_Comma, Qt::AltModifier, ",");
    expectPage(*v, "obj01g.zr");
    click(*v, "cmdSecn"); // section: the module page, through the start page
    expectPage(*v, "mod01g.zr");
    click(*v, "cmdBack"); // back over the start page to the page before it
    expectPage(*v, "obj01g.zr");
    click(*v, "cmdCont");
    expectPage(*v, "zrg.zr");
    EXPECT_EQ(v->windowTitle(), "Halcyra");
    click(*v, "cmdCont"); // on the contents page: the alternative contents page
    expectPage(*v, "zrcrg.zr");
    EXPECT_EQ(v->nextLink(), course() + "zrg.zr");
    ASSERT_TRUE(waitUntil(
        [&] {
            return evaluate(*v, "document.links[5].href").toString().toStdString() ==
                   course() + "zrg.zr";
        },
        5000));

    // a trigger page sends the browser back, and the page that linked it is handled again (no new
    // visit: it is not logged again)
    const int handled = v->pagesHandled();
    v->browser()->load(QUrl(QString::fromStdString(course() + "title.zr")));
    ASSERT_TRUE(
        waitUntil([&] { return v->pagesHandled() >= handled + 2 && settledOn(*v, "zrcrg.zr"); }));

    // start pages are logged, their class variants are not; the Back over a start page logs nothing
    EXPECT_EQ(historyBytes(), records({"zr010001.zr", "zr010002.zr", "zr010003.zr", "zr010004.zr",
                                       "zr010003.zr", "zr010004.zr", "zr010003.zr", "zr010002.zr",
                                       "zr010001.zr", "zrg.zr", "zrcrg.zr"}));
    v->hide();
}

TEST_F(ViewerWalkTest, HelpOverlayAndKeys) {
    auto v = makeViewer(course());
    openOnContents(*v);
    auto* help = v->findChild<QLabel*>("picHelp");
    click(*v, "cmdHelp");
    EXPECT_TRUE(help->isVisible());
    // the help screen lists the keys beside the buttons' (its words are its description)
    for (const char* k : {"Alt + Q: Quit", "Ctrl + F: Find", "Ctrl + + / - / 0: Zoom", "F5: Load",
                          "Escape: Stop a video or a narration", "Alt + O: Your own note",
                          "Ctrl + Alt + O: All your notes"})
        EXPECT_TRUE(help->accessibleDescription().contains(k)) << k;
    help->pixmap().save(QDir::currentPath() + "/help-screen.png"); // for a person to look at
    click(*v, "cmdHelp");
    EXPECT_FALSE(help->isVisible());
    click(*v, "cmdHelp");
    key(*v, Qt::Key_A, Qt::NoModifier, "a"); // any key hides it
    EXPECT_FALSE(help->isVisible());
    click(*v, "cmdHelp");
    key(*v, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    EXPECT_FALSE(help->isVisible());
    click(*v, "cmdHelp");
    click(*v, "cmdPrev"); // every other command hides it
    EXPECT_FALSE(help->isVisible());
    v->hide();
}

TEST_F(ViewerWalkTest, QuitQuestionNoChangesNothingYesEndsWithoutTheLog) {
    auto v = makeViewer(course());
    openOnContents(*v);
    click(*v, "cmdNext");
    expectPage(*v, "mod01g.zr");
    const std::string log = historyBytes();
    ASSERT_FALSE(log.empty());

    boxes.answerNext(mb::No);
    v->close();
    ASSERT_EQ(boxes.shown.size(), 1u);
    const auto& asked = boxes.shown[0];
    EXPECT_EQ(asked.prompt, "Do you want to quit?");
    EXPECT_EQ(asked.title, "Quit Halcyra?");
    EXPECT_EQ(asked.style, 65572);
    ASSERT_TRUE(asked.reference);
    // the window's frame as the window manager shows it
    const auto frame = test::XSession().describe(static_cast<std::uint32_t>(v->winId()));
    EXPECT_EQ(asked.reference->left, frame.frameX());
    EXPECT_EQ(asked.reference->top, frame.frameY());
    EXPECT_EQ(asked.x.offset, 100);
    EXPECT_EQ(asked.y.offset, 80);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(historyBytes(), log);
    EXPECT_TRUE(channels.isOpen(Channel::AmplisName));

    boxes.answerNext(mb::No);
    key(*v, Qt::Key_Q, Qt::AltModifier, "q");
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(ended, 0);

    boxes.answerNext(mb::Yes);
    v->close();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(std::ifstream(historyPath()).good());
    EXPECT_FALSE(channels.isOpen(Channel::AmplisName));

    // with no log at all, Yes ends without any further message
    boxes.answerNext(mb::Yes);
    key(*v, Qt::Key_Q, Qt::AltModifier, "q");
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(boxes.shown.size(), 4u);
    v->hide();
}

TEST_F(ViewerWalkTest, CopyWithACommandLineClosesWithoutAQuestion) {
    auto v = makeViewer(course(), nullptr, true);
    v->show();
    v->close();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(v->isVisible());
}

TEST_F_ON_DESKTOPS(ViewerWalkTest, TheQuitBoxStandsAtTheWindowsCornerPlus100And80, "every scaled") {
    QtMessageBoxes realBoxes;
    auto v = makeViewer(course(), &realBoxes);
    openOnContents(*v);
    v->setWindowState(Qt::WindowNoState);
    v->setGeometry(200, 150, 900, 600);
    test::XSession x; // the window manager has given the window its new place and state
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto w = x.describe(static_cast<std::uint32_t>(v->winId()));
            return !w.hasState("MAXIMIZED_VERT") && w.x == onDevice(200) && w.y == onDevice(150) &&
                   v->frameGeometry().top() > 100;
        },
        5000));

    QPoint boxCorner, windowCorner;
    QString text;
    test::XSession::MotifHints boxHints;
    QTimer::singleShot(0, [&] {
        QMessageBox* box = nullptr;
        waitUntil(
            [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
                        box = b;
                return box && box->frameGeometry() != box->geometry();
            },
            10000);
        if (!box)
            return;
        waitUntil([] { return false; }, 300); // let the window manager finish placing it
        // both frames as the window manager shows them
        const auto boxFrame = x.describe(static_cast<std::uint32_t>(box->winId()));
        const auto windowFrame = x.describe(static_cast<std::uint32_t>(v->winId()));
        boxCorner = QPoint(boxFrame.frameX(), boxFrame.frameY());
        windowCorner = QPoint(windowFrame.frameX(), windowFrame.frameY());
        text = box->text();
        boxHints = x.motifHints(static_cast<std::uint32_t>(box->winId()));
        box->button(QMessageBox::No)->click();
    });
    v->close();
    EXPECT_EQ(text, "Do you want to quit?");
    EXPECT_EQ(boxCorner, windowCorner + QPoint(onDevice(100), onDevice(80)));
    // A message box asks for a title and a close box, never a minimise or maximise button (the
    // window manager may still offer what it will: openbox keeps minimise on every window).
    ASSERT_TRUE(boxHints.present);
    EXPECT_TRUE(boxHints.functions & test::XSession::MotifHints::kClose);
    EXPECT_FALSE(boxHints.functions &
                 (test::XSession::MotifHints::kAll | test::XSession::MotifHints::kMinimize |
                  test::XSession::MotifHints::kMaximize))
        << std::hex << boxHints.functions;
    EXPECT_FALSE(boxHints.decorations & (test::XSession::MotifHints::kDecorAll |
                                         test::XSession::MotifHints::kDecorMinimize |
                                         test::XSession::MotifHints::kDecorMaximize))
        << std::hex << boxHints.decorations;
    EXPECT_EQ(ended, 0);
    v->hide();
}

TEST(WaitOneSecond, LastsASecondWhileEventsFlowAndNestedWaitsEndInnerFirst) {
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(100);
    QElapsedTimer clock;
    clock.start();
    waitOneSecond();
    EXPECT_GE(clock.elapsed(), 1000);
    EXPECT_GE(ticks, 8);

    std::vector<std::string> order;
    QTimer::singleShot(300, [&] {
        waitOneSecond();
        order.push_back("inner");
    });
    waitOneSecond();
    order.push_back("outer");
    EXPECT_EQ(order, (std::vector<std::string>{"inner", "outer"}));
}

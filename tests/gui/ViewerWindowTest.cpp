#include "KeptLog.h"
#include "Playback.h"
#include "SecondaryWindow.h"
#include "ViewerFixture.h"

#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <optional>

using namespace halcyra;
using halcyra::test::waitUntil;

class ViewerWindowTest : public test::ViewerFixture {};

TEST_F(ViewerWindowTest, OpensTheContentsPageOfTheScreenClassWithTheToolbar) {
    struct Case {
        int w, h;
        const char* page;
    };
    for (const Case c : {Case{1920, 1080, "zrg.zr"}, Case{1366, 768, "zrb.zr"}}) {
        screen.set(c.w, c.h);
        auto viewer = makeViewer(course());
        EXPECT_FALSE(viewer->isVisible());
        EXPECT_EQ(viewer->windowTitle(), "   Halcyra");
        windows->open();
        ASSERT_TRUE(waitUntil([&] { return settledOn(*viewer, c.page); }))
            << c.page << " " << viewer->currentPage();
        EXPECT_EQ(viewer->windowTitle(), "Halcyra");
        EXPECT_TRUE(pageText(*viewer).contains("Contents"));

        const char* captions[] = {"&Contents", "&Print",   "&Search", "&Back", "&<<",
                                  "&>>",       "His&tory", "C&alc",   "&Help", "Sectio&n"};
        const char* names[] = {"cmdCont", "cmdPrint", "cmdSearch", "cmdBack", "cmdPrev",
                               "cmdNext", "cmdHist",  "cmdCalc",   "cmdHelp", "cmdSecn"};
        for (int i = 0; i < 10; ++i) {
            auto* b = viewer->findChild<QPushButton*>(names[i]);
            ASSERT_TRUE(b) << names[i];
            EXPECT_EQ(b->text(), captions[i]);
            EXPECT_EQ(b->geometry(), QRect(3 + 66 * i, 2, 65, 19));
        }
        EXPECT_EQ(viewer->playback().backdrop()->geometry(), QRect(0, 0, c.w, c.h));
        EXPECT_FALSE(viewer->findChild<QWidget*>("picHelp")->isVisible());
        EXPECT_FALSE(searchWindow()->isVisible());
        viewer->hide();
    }
}

TEST_F(ViewerWindowTest, AResizeLaysAModulePageOutForTheNewClass) {
    auto viewer = makeViewer(course());
    openOnContents(*viewer);
    viewer->browser()->load(QUrl(QString::fromStdString(course() + "mod03g.zr")));
    ASSERT_TRUE(waitUntil([&] { return settledOn(*viewer, "mod03g.zr"); }))
        << viewer->currentPage();
    EXPECT_EQ(viewer->windowTitle(), "Halcyra - Module 3");

    screen.set(1280, 1024); // the screen changed: class 4, letter d
    QResizeEvent resize(viewer->size(), viewer->size());
    QCoreApplication::sendEvent(viewer, &resize);
    EXPECT_EQ(viewer->screenClass(), 4);
    ASSERT_TRUE(waitUntil([&] { return settledOn(*viewer, "mod03d.zr"); }))
        << viewer->currentPage();
    viewer->hide();
}

TEST_F(ViewerWindowTest, AnUnreachableCourseIsExplainedNotHidden) {
    auto viewer = makeViewer("http://127.0.0.1:9/zr_cbt/zr/");
    windows->open();
    ASSERT_TRUE(waitUntil([&] { return viewer->isVisible(); }));
    ASSERT_TRUE(waitUntil([&] { return pageText(*viewer).contains("HALCYRA_COURSE"); }));
    EXPECT_TRUE(pageText(*viewer).contains("http://127.0.0.1:9/zr_cbt/zr/zrg.zr"));
    viewer->hide();
}

// Whichever way the course opens, the course itself or a page that says why it cannot be shown,
// a simulator can end it.
TEST_F(ViewerWindowTest, AnEndFlagFromAnotherProgramEndsTheViewer) {
    const std::function<void()> openings[] = {
        [&] { windows->open(); },
        [&] { windows->openWithSettingsProblems({"The setting Programs ..."}, true); },
        [&] { windows->openWithCourseProblem("/srv/course", "the folder cannot be served"); },
    };
    for (const auto& open : openings) {
        ended = 0;
        auto viewer = makeViewer(course());
        open();
        memory.blocks["LadderonEnd"][0] = 1;
        // The end watch looks now and then: its first look after the flag ends the course.
        const QTimer* watch = windows->findChild<QTimer*>("TimerEnd");
        ASSERT_NE(watch, nullptr);
        int looks = 0;
        const auto counting = QObject::connect(watch, &QTimer::timeout, [&] { ++looks; });
        ASSERT_TRUE(waitUntil([&] { return looks > 0; }, 60000));
        QObject::disconnect(counting);
        ASSERT_EQ(ended, 1);
        EXPECT_EQ(memory.log.back(), "close LadderonEnd");
        memory.blocks["LadderonEnd"][0] = 0;
        viewer->hide();
    }
}

// The windows closed the moment a page has loaded, while its links are still being read: the
// browser hands the pending result back as it goes, and nothing of the page's handling runs on the
// closing viewer. The page's renderer is kept busy from the moment the page has loaded, so that
// its links are still being read when the windows close.
TEST_F(ViewerWindowTest, ClosingWhileAPagesLinksAreReadIsSafe) {
    auto v = makeViewer(course());
    openOnContents(*v);
    QWebEngineScript busy;
    busy.setInjectionPoint(QWebEngineScript::Deferred);
    busy.setSourceCode("for (const end = Date.now() + 3000; Date.now() < end;) {}");
    v->browser()->page()->scripts().insert(busy);
    const HandledPages handled = countHandledPages(*v);
    std::optional<test::KeptLog> log; // what the viewer says from the closing on
    bool closed = false, loaded = false;
    int handledAtClose = -1;
    QObject::connect(v->browser()->page(), &QWebEnginePage::loadFinished, v, [&] {
        QTimer::singleShot(0, [&] {
            loaded = v->browser()->url().path().endsWith("/zr020003.zr");
            handledAtClose = *handled;
            log.emplace("halcyra.viewer");
            windows.reset();
            closed = true;
        });
    });
    v->browser()->load(QUrl(QString::fromStdString(course() + "zr020003.zr")));
    ASSERT_TRUE(waitUntil([&] { return closed; }, 10000));
    EXPECT_TRUE(loaded);
    ASSERT_EQ(handledAtClose, 0) << "the links were read before the windows closed";
    // Nothing of the page's handling ran as the windows went: neither its completion nor the
    // explanation of a page whose links could not be read.
    EXPECT_EQ(*handled, 0);
    EXPECT_FALSE(log->contains("zr020003.zr")) << log->text().toStdString();
}

// The window manager's word about the hidden viewer (its normal state back, as a withdrawn window
// has) can come after a switch handed the viewer its state, even after the viewer is shown again:
// the showing keeps the state handed to it. Both late words are given here at the worst moment.
TEST_F(ViewerWindowTest, ALateWordOfTheWindowManagerDoesNotUndoTheHandedState) {
    auto v = makeViewer(course());
    openOnContents(*v);
    v->hide();
    v->takeWindowState(Qt::WindowMaximized);
    v->setWindowState(Qt::WindowNoState); // the word about the withdrawn window, late
    v->browser()->load(QUrl(QString::fromStdString(course() + "zr020004.zr")));
    ASSERT_TRUE(waitUntil([&] { return v->isVisible(); }));
    v->setWindowState(Qt::WindowNoState); // and once more, after the showing
    EXPECT_TRUE(waitUntil([&] { return settledOn(*v, "zr020004.zr"); })) << v->isMaximized();
    v->hide();
}

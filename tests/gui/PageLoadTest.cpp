#include "ViewerFixture.h"

#include <QPushButton>
#include <QResizeEvent>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace halcyra;
using halcyra::test::waitUntil;

// What the trainee sees while pages arrive, fail to arrive, or arrive late.
class PageLoadTest : public test::ViewerFixture {
protected:
    static bool showsProblem(ViewerWindow& v, const char* heading) {
        return v.isVisible() && !v.browser()->page()->isLoading() && pageText(v).contains(heading);
    }
};

// While no course page can be shown, every command that would open one leaves the explanation on
// show; nothing is logged.
TEST_F(PageLoadTest, TheSettingsPageStaysWhateverTheTraineePresses) {
    auto* v = makeViewer("/nowhere/course");
    windows->openWithSettingsProblems({"The setting Course (\"/nowhere/course\") ..."}, false);
    ASSERT_TRUE(waitUntil([&] { return showsProblem(*v, "The settings need attention"); }));
    struct Press {
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Press p : {Press{Qt::Key_C, Qt::AltModifier}, Press{Qt::Key_PageDown, {}},
                          Press{Qt::Key_B, Qt::AltModifier}, Press{Qt::Key_N, Qt::AltModifier}}) {
        key(*v, p.key, p.modifiers);
        test::ViewerFixture::pause(700);
        ASSERT_TRUE(waitUntil([&] { return showsProblem(*v, "The settings need attention"); }))
            << p.key << ": " << pageText(*v).toStdString();
    }
    EXPECT_EQ(historyBytes(), "");
    v->hide();
}

// A page that fails to arrive is no completed page: the viewer names the address and the reason
// on its own page, logs nothing and keeps the links of the page before.
TEST_F(PageLoadTest, AFailedLoadIsExplainedAndNotLogged) {
    auto* v = makeViewer("http://127.0.0.1:9/zr_cbt/zr/");
    windows->open();
    ASSERT_TRUE(waitUntil([&] { return showsProblem(*v, "could not be shown"); }));
    const int handled = v->pagesHandled();
    key(*v, Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] {
        return showsProblem(*v, "could not be shown") &&
               pageText(*v).contains("http://127.0.0.1:9/zr_cbt/zr/zrg.zr") &&
               v->pagesHandled() > handled;
    }));
    EXPECT_TRUE(pageText(*v).contains("did not answer")) << pageText(*v).toStdString();
    EXPECT_NE(v->currentPage(), "zrg.zr");
    EXPECT_EQ(historyBytes(), "");
    v->hide();
}

// >> pressed again after the next page completed but before its links were read: the second >>
// follows the new page's link, never the page before's. The links' answer is held back to put
// the second press exactly there.
TEST_F(PageLoadTest, ACommandBetweenACompletionAndItsLinksWaitsForThem) {
    auto* v = makeViewer(course());
    openOnContents(*v, "zrg.zr");
    v->navigate(course() + "zr020003.zr");
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr020003.zr"); }));
    std::remove(historyPath().c_str());

    std::function<void()> held;
    v->setLinksGate([&](std::function<void()> handle) { held = std::move(handle); });
    key(*v, Qt::Key_PageDown);
    ASSERT_TRUE(waitUntil([&] { return bool(held); }));
    key(*v, Qt::Key_PageDown); // between the completion of zr020004.zr and its links
    test::ViewerFixture::pause(300);
    v->setLinksGate({});
    const auto release = std::move(held);
    release();
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr020005.zr"); })) << v->currentPage();
    EXPECT_EQ(historyBytes(), "\"zr020004.zr\"\r\n\"zr020005.zr\"\r\n");
    v->hide();
}

// A new layout loads the page on show again; that is no visit, and the history keeps one record.
TEST_F(PageLoadTest, AReLayoutIsNoVisit) {
    auto* v = makeViewer(course());
    openOnContents(*v);
    v->navigate(course() + "zr020003.zr");
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr020003.zr"); }));
    for (QSize size : {QSize(1280, 1024), QSize(1920, 1080)}) {
        const auto handled = countHandledPages(*v);
        screen.set(size.width(), size.height());
        QResizeEvent resize(v->size(), v->size());
        QCoreApplication::sendEvent(v, &resize);
        ASSERT_TRUE(waitUntil([&] { return *handled > 0 && settledOn(*v, "zr020003.zr"); }));
    }
    EXPECT_EQ(historyBytes(), "\"zr020003.zr\"\r\n");
    v->hide();
}

// The page fills the room under the toolbar, from the first showing on, so that its last rows can
// be seen: the page's view ends where the window ends.
TEST_F(PageLoadTest, ThePageFitsUnderTheToolbarFromTheFirstShowing) {
    auto* v = makeViewer(course());
    windows->open();
    ASSERT_TRUE(
        waitUntil([&] { return v->isVisible() && v->isMaximized() && v->isSettling(); }, 20000));
    const QRect room(0, v->browser()->y(), v->width(), v->height() - v->browser()->y());
    EXPECT_EQ(v->browser()->geometry(), room) << "while settling";
    openOnContents(*v);
    EXPECT_EQ(v->browser()->y(), 24);
    EXPECT_EQ(v->browser()->geometry().bottom(), v->rect().bottom());
    EXPECT_EQ(evaluate(*v, "window.innerHeight").toInt() * v->browser()->zoomFactor(),
              v->browser()->height());
    v->hide();
}

#include "ViewerFixture.h"
#include "XKeys.h"

#include <QDir>
#include <filesystem>

using namespace halcyra;
using halcyra::test::waitUntil;
using halcyra::test::xdotool;

// The page Page Down leads to is made ready while the page before is on show, and the key shows
// it. The course is a copy served by a server of the test's own, so that a test may change a page
// on the server; the keys come through the X server.
class NextPageTest : public test::ViewerFixture {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        fs::copy(DEMO_COURSE_DIR, copy_.path().toStdString(), fs::copy_options::recursive);
        copyServer_ = std::make_unique<CourseServer>(copy_.path().toStdString());
        ASSERT_TRUE(copyServer_->start()) << copyServer_->problem();
        auto recording = std::make_unique<test::RecordingStarter>();
        started_ = &recording->started;
        starter = std::move(recording);
    }

    std::string copyAddress() const { return copyServer_->courseAddress(); }

    // The page's file on the server, with `from` replaced by `to` and a later modification time.
    void changeOnTheServer(const std::string& page, const std::string& from,
                           const std::string& to) {
        const std::string path = copy_.path().toStdString() + "/zr_cbt/zr/" + page;
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        namespace fs = std::filesystem;
        fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(10));
    }

    // The course on the page, active, its history emptied.
    ViewerWindow* openOn(const std::string& page) {
        ViewerWindow* v = makeViewer(copyAddress());
        openOnContents(*v);
        v->navigate(copyAddress() + page);
        EXPECT_TRUE(waitUntil([&] { return settledOn(*v, page); })) << v->currentPage();
        EXPECT_TRUE(waitUntil([&] { return v->isActiveWindow(); }, 10000));
        std::remove(historyPath().c_str());
        return v;
    }

    static QString title(ViewerWindow& v) { return evaluate(v, "document.title").toString(); }

    QTemporaryDir copy_;
    std::unique_ptr<CourseServer> copyServer_;
    std::vector<std::string>* started_ = nullptr;
};

// The prepared page takes the view's place on the key and is handled as a page that loaded: a
// visit in the history, the keys on the page, Back to the page before; the next one is prepared
// after it.
TEST_F(NextPageTest, ThePreparedPageIsShownOnTheKeyAndHandledAsAnyPage) {
    ViewerWindow* v = openOn("zr020003.zr");
    ASSERT_TRUE(waitUntil([&] { return v->nextPageReady(); }, 10000));
    const QWebEnginePage* pageBefore = v->browser()->page();

    xdotool({"key", "Next"});
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr020004.zr"); })) << v->currentPage();
    EXPECT_NE(v->browser()->page(), pageBefore)
        << "the page was loaded, not the prepared one shown";
    EXPECT_EQ(title(*v), "Voltage as electrical pressure");
    EXPECT_EQ(historyBytes(), "\"zr020004.zr\"\r\n");
    EXPECT_TRUE(waitUntil([&] {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == v->browser() || v->browser()->isAncestorOf(focus));
    }));
    EXPECT_TRUE(waitUntil([&] { return v->nextPageReady(); }, 10000));

    xdotool({"key", "alt+b"});
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr020003.zr"); })) << v->currentPage();
    xdotool({"key", "Next"});
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr020004.zr"); })) << v->currentPage();
    v->hide();
}

// A page changed on the server after it was prepared is loaded anew on the key, never shown as it
// was.
TEST_F(NextPageTest, APageChangedOnTheServerIsNotShownStale) {
    ViewerWindow* v = openOn("zr020003.zr");
    ASSERT_TRUE(waitUntil([&] { return v->nextPageReady(); }, 10000));
    changeOnTheServer("zr020004.zr", "<title>Voltage as electrical pressure</title>",
                      "<title>Voltage, revised by the course's author</title>");

    xdotool({"key", "Next"});
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr020004.zr"); })) << v->currentPage();
    EXPECT_EQ(title(*v), "Voltage, revised by the course's author");
    EXPECT_EQ(historyBytes(), "\"zr020004.zr\"\r\n");
    v->hide();
}

// A page's scripts wait while it is prepared: a course request it makes a moment after it loaded
// is made once, when the page is on show.
TEST_F(NextPageTest, APreparedPagesScriptsWaitUntilItIsShown) {
    changeOnTheServer("zr020004.zr", "</body>",
                      "<script>addEventListener('load', () => setTimeout(() => "
                      "location.href = 'halcyra-run:lab.ckt', 100));</script></body>");
    ViewerWindow* v = openOn("zr020003.zr");
    ASSERT_TRUE(waitUntil([&] { return v->nextPageReady(); }, 10000));
    pause(1000);
    EXPECT_TRUE(started_->empty());

    xdotool({"key", "Next"});
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr020004.zr"); })) << v->currentPage();
    EXPECT_TRUE(waitUntil([&] { return started_->size() == 1; }));
    EXPECT_EQ(historyBytes(), "\"zr020004.zr\"\r\n");
    v->hide();
}

// A page that goes elsewhere as it loads is given up while prepared (it may not go anywhere before
// the key); the key loads it the ordinary way, and it goes where it goes.
TEST_F(NextPageTest, APageThatGoesElsewhereAsItLoadsIsLoadedOnTheKey) {
    changeOnTheServer("zr020004.zr", "</body>",
                      "<script>location.replace('zr020005.zr');</script></body>");
    ViewerWindow* v = openOn("zr020003.zr");
    pause(2000); // the preparation's time
    EXPECT_FALSE(v->nextPageReady());

    xdotool({"key", "Next"});
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr020005.zr"); })) << v->currentPage();
    v->hide();
}

// While a video plays over the page that linked it, nothing is prepared behind it (the load would
// compete with the video's start and pictures); once the video has closed, the next page is.
TEST_F(NextPageTest, ThePageBehindAVideoIsPreparedOnceTheVideoHasClosed) {
    ViewerWindow* v = openOn("mod01g.zr");
    v->navigate(copyAddress() + "fig0101.zr"); // the module page's video link
    ASSERT_TRUE(waitUntil([&] { return v->playback().backdrop()->isVisible(); }));
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "mod01g.zr"); })) << v->currentPage();
    pause(1500);
    ASSERT_TRUE(v->playback().backdrop()->isVisible()) << "the video closed too soon to tell";
    EXPECT_FALSE(v->nextPageReady()) << "a page was prepared behind the video";

    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitUntil([&] { return !v->playback().backdrop()->isVisible(); }));
    EXPECT_TRUE(waitUntil([&] { return v->nextPageReady(); }, 10000));
    v->hide();
}

#include "ViewerFixture.h"
#include "XKeys.h"

#include <QPushButton>
#include <functional>

using namespace halcyra;
using halcyra::test::waitUntil;

// How the course says it ended, which the log's end line writes: the quit question and what asked
// it (Alt+Q, or the window manager's close of which window), or a simulator's end flag. The keys
// come through the X server, and Alt+F4 through the window manager, as a user's do.
class HowItEndedTest : public test::ViewerFixture {
protected:
    static std::string closeOf(const QWidget& window) {
        return "Yes to \"Do you want to quit?\", asked by the window manager's close of the "
               "window \"" +
               window.windowTitle().trimmed().toStdString() + "\" (" +
               window.objectName().toStdString() + ")";
    }
};

TEST_F(HowItEndedTest, EachWayOfEndingSaysWhichItWas) {
    struct Case {
        const char* name;
        // Ends the course, and says how it should have said it ended.
        std::function<std::string(ViewerWindow&)> end;
    };
    const Case cases[] = {
        {"Alt+Q",
         [](ViewerWindow&) {
             test::xdotool({"key", "alt+q"});
             return std::string("Yes to \"Do you want to quit?\", asked by Alt+Q");
         }},
        {"the course window's close",
         [](ViewerWindow& v) {
             test::xdotool({"key", "alt+F4"});
             return closeOf(v);
         }},
        {"the history window's close",
         [this](ViewerWindow& v) {
             QWidget* history = historyWindow();
             v.findChild<QPushButton*>("cmdHist")->click();
             EXPECT_TRUE(waitUntil([&] { return history->isActiveWindow(); }));
             test::xdotool({"key", "alt+F4"});
             return closeOf(*history);
         }},
        {"the end flag",
         [this](ViewerWindow&) {
             memory.blocks["LadderonEnd"][0] = 1;
             return std::string("a simulator raised the course's end flag (LadderonEnd)");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerWindow* v = makeViewer(course());
        openOnContents(*v);
        ASSERT_TRUE(waitUntil([&] { return v->isActiveWindow(); }));
        ended = 0;
        boxes.answerNext(mb::Yes);
        const std::string expected = c.end(*v);
        ASSERT_TRUE(waitUntil([&] { return ended > 0; }, 10000));
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(endedHow, expected);
        windows.reset();
    }
}

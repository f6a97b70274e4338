#include "ProgramRunFixture.h"

#include <QFile>
#include <QProcess>

using namespace halcyra;
using halcyra::test::waitUntil;

class FirstShowingTest : public test::ProgramRunFixture {
protected:
    FirstShowingTest() : ProgramRunFixture("first") {}
};

// The trainee moves on the moment the contents page appears: the layout of the first showing,
// which comes once the window has settled, reloads nothing and logs nothing of its own.
TEST_F(FirstShowingTest, APageOpenedRightAwayIsLoggedOnce) {
    QProcess& viewer = start({});
    std::uint32_t window = 0;
    ASSERT_TRUE(waitUntil([&] {
        for (const auto& w : windowsOf(viewer, "Halcyra"))
            if (x.activeWindow() == w.id)
                window = w.id;
        return window != 0;
    }, 30000));
    QProcess::execute("xdotool", {"key", "Prior"}); // Page Up: the contents page's previous page
    ASSERT_TRUE(waitUntil([&] { return !windowsOf(viewer, "Halcyra - Module 14").empty(); }, 10000));
    QProcess::execute("sleep", {"4"}); // past the longest settling of the first showing
    QFile log(home.path() + "/appdata/Orvenco/ZR/history.zr");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().toStdString(), "\"zrg.zr\"\r\n\"zr140007.zr\"\r\n");
}

/*
 * Runs two console calls inside an open course page while a Qt message handler collects what is
 * logged, then checks the type and category each one arrives with.
 */
#include "ViewerFixture.h"

#include <QWebEngineScript>

using namespace halcyra;
using halcyra::test::waitUntil;

namespace {

struct LoggedMessage {
    QtMsgType type;
    QString category, text;
};
// File-wide because a Qt message handler is a plain function pointer and cannot capture a local.
std::vector<LoggedMessage> logged;
void keepMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    logged.push_back({type, context.category ? context.category : "", text});
}

} // namespace

class PageScriptTest : public test::ViewerFixture {};

// What a course page's own scripts say to the console, an error included, is a note in the log
// (the course's author mends it), never a critical message of the viewer's.
TEST_F(PageScriptTest, APagesScriptMessagesAreNotesInTheLog) {
    ViewerWindow* v = makeViewer(course());
    openOnContents(*v);
    logged.clear();
    // Installed after openOnContents returns, so messages logged before then are not judged below.
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    v->browser()->page()->runJavaScript(
        "console.error('course script failed'); console.log('course script note');",
        QWebEngineScript::MainWorld);
    const auto seen = [](const char* text) {
        return std::any_of(logged.begin(), logged.end(),
                           [&](const LoggedMessage& m) { return m.text.contains(text); });
    };
    // runJavaScript returns before the script has run, so both messages are waited for, up to 5000
    // ms.
    const bool both =
        waitUntil([&] { return seen("course script failed") && seen("course script note"); }, 5000);
    // Put back before the assertion: a failing ASSERT_TRUE returns at once and would leave
    // keepMessage installed for later tests.
    qInstallMessageHandler(previous);
    ASSERT_TRUE(both);
    for (const LoggedMessage& m : logged) {
        if (m.text.contains("course script failed")) {
            EXPECT_EQ(m.type, QtInfoMsg);
            EXPECT_EQ(m.category, "halcyra.viewer.pagescript");
        }
        if (m.text.contains("course script note")) {
            EXPECT_EQ(m.type, QtDebugMsg);
            EXPECT_EQ(m.category, "halcyra.viewer.pagescript");
        }
        // Applies to every collected message, so an unrelated critical one fails the test too.
        EXPECT_NE(m.type, QtCriticalMsg) << m.text.toStdString();
    }
}

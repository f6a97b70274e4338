#include "CourseServer.h"
#include "Wait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace halcyra;
using halcyra::test::waitUntil;

// Course pages written in the course's own code page, Windows-1252, as its index files are.
TEST(CourseText, AWindows1252PageShowsItsOwnCharacters) {
    QTemporaryDir folder;
    const QString pages = folder.path() + "/zr_cbt/zr/";
    QDir().mkpath(pages);
    const QByteArray cafe = "Caf\xe9";
    struct Page {
        const char* name;
        QByteArray bytes;
    };
    const Page cases[] = {
        {"declared.zr",
         "<html><head><meta charset='windows-1252'></head><body>" + cafe + "</body></html>"},
        {"undeclared.zr", "<html><body>" + cafe + "</body></html>"},
    };
    CourseServer server(folder.path().toStdString());
    ASSERT_TRUE(server.start());
    QWebEngineView view;
    for (const Page& page : cases) {
        SCOPED_TRACE(page.name);
        QFile file(pages + page.name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(page.bytes);
        file.close();
        bool loaded = false;
        const auto connection =
            QObject::connect(&view, &QWebEngineView::loadFinished, [&] { loaded = true; });
        view.load(QUrl(QString::fromStdString(server.courseAddress()) + page.name));
        ASSERT_TRUE(waitUntil([&] { return loaded; }));
        QObject::disconnect(connection);
        QString text;
        view.page()->runJavaScript("document.body.innerText",
                                   [&](const QVariant& v) { text = v.toString(); });
        ASSERT_TRUE(waitUntil([&] { return !text.isEmpty(); }));
        EXPECT_EQ(text.trimmed(), QString::fromUtf8("Café"));
    }
}

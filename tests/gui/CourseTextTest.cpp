#include "CourseServer.h"
#include "Wait.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <map>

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

// The demo course is the first thing a newcomer sees: every character its pages show is one the
// pages' font draws, never an empty box in place of a missing glyph.
TEST(CourseText, EveryCharacterOfTheDemoCourseHasAGlyph) {
    const QFont font("DejaVu Sans");
    ASSERT_EQ(QFontInfo(font).family(), "DejaVu Sans"); // the font the pages ask for first
    const QFontMetrics metrics(font);
    const QRegularExpression entity("&#(x?)([0-9a-fA-F]+);");
    std::map<char32_t, QString> missing; // a character and one page that holds it
    int pages = 0;
    QDirIterator it(QString(DEMO_COURSE_DIR) + "/zr_cbt/zr", {"*.zr"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(f.readAll());
        ++pages;
        for (auto m = entity.globalMatch(text); m.hasNext();) {
            const auto found = m.next();
            const char32_t c =
                found.captured(2).toUInt(nullptr, found.captured(1).isEmpty() ? 10 : 16);
            if (!metrics.inFontUcs4(c))
                missing.emplace(c, it.fileName());
        }
        for (char32_t c : text.toUcs4())
            if (c > 0x7F && !metrics.inFontUcs4(c))
                missing.emplace(c, it.fileName());
    }
    EXPECT_GT(pages, 100);
    for (const auto& [c, page] : missing)
        ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << " on "
                      << page.toStdString();
}

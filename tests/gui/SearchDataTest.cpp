#include "HeldCourseServer.h"
#include "SecondaryWindow.h"
#include "ViewerFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWebEngineScript>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace halcyra;
using halcyra::test::waitUntil;

namespace {

// Warnings of the search, as the log receives them.
QStringList searchWarnings;
void keepSearchWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && context.category && QString(context.category) == "halcyra.search")
        searchWarnings << text;
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

// The search window over the demo course, with the search data a test gives it.
class SearchDataFixture : public test::ViewerFixture {
protected:
    SearchDataFixture() {
        previous = qInstallMessageHandler(keepSearchWarnings);
        searchWarnings.clear();
    }
    ~SearchDataFixture() override { qInstallMessageHandler(previous); }

    // The demo course's page list, as the program folder has it.
    static std::string demoFiles() { return bytesOf(PROGRAM_DIR "/files.zr"); }
    // The record number of a page in it.
    static int recordOf(const std::string& page) {
        std::istringstream lines(demoFiles());
        int number = 0;
        for (std::string line; std::getline(lines, line);) {
            ++number;
            if (line.find("\t" + page + "\t") != std::string::npos)
                return number;
        }
        return 0;
    }
    // Search data made for another course: the demo's page names with other titles (its contents
    // pages still "Contents" when `sameContentsTitle`, as many courses call them), and "motor" on
    // every page; written as files.zr and words.zr into `folder`.
    static void writeAnotherCoursesData(const std::string& folder, bool sameContentsTitle) {
        std::string files, words = "motor\t";
        std::istringstream demo(demoFiles());
        int number = 0;
        for (std::string line; std::getline(demo, line);) {
            const auto tab = line.find('\t'), second = line.find('\t', tab + 1);
            const std::string file = line.substr(tab + 1, second - tab - 1);
            ++number;
            const bool contents = file.size() == 6 && file.rfind("zr", 0) == 0;
            files +=
                std::to_string(number) + "\t" + file + "\t" +
                (contents && sameContentsTitle ? std::string("Contents")
                                               : "Another course, page " + std::to_string(number)) +
                "\r\n";
            words += std::to_string(number) + "\t";
        }
        std::ofstream(folder + "/files.zr", std::ios::binary) << files;
        std::ofstream(folder + "/words.zr", std::ios::binary) << words + "\r\n";
    }

    // The search window, opened from the viewer, after a search for the text.
    SecondaryWindow* searchFor(ViewerWindow& v, const QString& text) {
        v.findChild<QPushButton*>("cmdSearch")->click();
        SecondaryWindow* search = searchWindow();
        EXPECT_TRUE(waitUntil([&] { return search->isVisible() && !v.isVisible(); }));
        search->findChild<QLineEdit*>("txtInput")->setText(text);
        search->findChild<QPushButton*>("cmdFTS")->click();
        return search;
    }
    static QStringList lines(QWidget* search) {
        QStringList out;
        const auto* model = search->findChild<QListView*>("lbResults")->model();
        for (int row = 0; row < model->rowCount(); ++row)
            out << model->index(row, 0).data().toString();
        return out;
    }
    static QLabel* dataNote(QWidget* search) { return search->findChild<QLabel*>("lblData"); }

    QtMessageHandler previous = nullptr;
};

// The course shown from a folder of its own: its zr_cbt/ holds the pages (the demo course's) and,
// as a test writes them, search data of its own or another course's.
class SearchDataTest : public SearchDataFixture {
protected:
    SearchDataTest() {
        std::filesystem::create_directories(folder.path().toStdString() + "/zr_cbt");
        std::filesystem::create_directory_symlink(std::string(DEMO_COURSE_DIR) + "/zr_cbt/zr",
                                                  data("zr"));
        courseFolder = folder.path().toStdString();
    }

    std::string data(const char* name) const {
        return folder.path().toStdString() + "/zr_cbt/" + name;
    }
    void write(const char* name, const std::string& bytes) const {
        std::ofstream(data(name), std::ios::binary) << bytes;
    }
    SecondaryWindow* searchFor(const QString& text) {
        ViewerWindow* v = makeViewer(course());
        openOnContents(*v);
        return SearchDataFixture::searchFor(*v, text);
    }

    QTemporaryDir folder;
};

// A course folder whose zr_cbt/ holds its own files.zr and words.zr is searched by them, not by
// the program folder's data; they are the course's (their titles are its pages'), so nothing is
// said.
TEST_F(SearchDataTest, ACourseFoldersOwnSearchDataAreSearched) {
    const int ohmsLaw = recordOf("zr020005.zr");
    ASSERT_GT(ohmsLaw, 0);
    write("files.zr", demoFiles());
    write("words.zr", "ownword\t" + std::to_string(ohmsLaw) + "\t\r\n");
    SecondaryWindow* search = searchFor("ownword");
    EXPECT_EQ(lines(search), QStringList{"Ohm's law "});
    EXPECT_EQ(search->findChild<QLabel*>("lblFound")->text(), "Found:  1 page");
    EXPECT_FALSE(search->findChild<QLabel*>("lblData")->isVisible());
    EXPECT_TRUE(searchWarnings.isEmpty()) << searchWarnings.join('\n').toStdString();
}

// Search data made for another course (the same page names, other titles) are named as such in
// the window and the log, and list none of their pages, which would open this course's pages of
// the same names.
TEST_F(SearchDataTest, AnotherCoursesSearchDataAreNamedAndListNothing) {
    writeAnotherCoursesData(folder.path().toStdString() + "/zr_cbt", false);
    SecondaryWindow* search = searchFor("motor");
    EXPECT_TRUE(lines(search).isEmpty()) << lines(search).join('|').toStdString();
    EXPECT_EQ(search->findChild<QLabel*>("lblFound")->text(), "Found:  0 pages");
    const auto* note = search->findChild<QLabel*>("lblData");
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().contains("are another course's")) << note->text().toStdString();
    EXPECT_TRUE(note->text().contains(QString::fromStdString(data("")).chopped(1)))
        << note->text().toStdString();
    ASSERT_EQ(searchWarnings.size(), 1);
    EXPECT_TRUE(searchWarnings[0].contains("are not this course's"))
        << searchWarnings[0].toStdString();
    EXPECT_TRUE(searchWarnings[0].contains("\"Another course, page 1\" in the data"))
        << searchWarnings[0].toStdString();
}

// A course on a web server (the demo course, served by a server of the test's), searched by the
// program folder's data: whether they are the course's is told by the titles of the pages the
// viewer shows.
class WebSearchDataTest : public SearchDataFixture {
protected:
    // The viewer on its contents page, the program folder's data another course's.
    ViewerWindow* showWithAnotherCoursesData(bool sameContentsTitle) {
        programDir = otherProgramFolder.path().toStdString();
        writeAnotherCoursesData(programDir, sameContentsTitle);
        ViewerWindow* v = makeViewer(web.courseAddress());
        openOnContents(*v);
        titlesRead(*v);
        return v;
    }
    bool settledOnPage(ViewerWindow& v, const std::string& page) {
        v.openCoursePage(page);
        const bool settled = waitUntil([&] { return settledOn(v, page); });
        titlesRead(v);
        return settled;
    }
    // The page's scripts answer in the order asked: once this one has, the title the viewer asked
    // for when it handled the page has come.
    static void titlesRead(ViewerWindow& v) {
        bool answered = false;
        v.browser()->page()->runJavaScript("0", QWebEngineScript::ApplicationWorld,
                                           [&](const QVariant&) { answered = true; });
        ASSERT_TRUE(waitUntil([&] { return answered; }));
    }

    test::HeldCourseServer web{DEMO_COURSE_DIR};
    QTemporaryDir otherProgramFolder;
};

// With the course's own data the search lists its pages and says nothing, whatever pages are
// shown.
TEST_F(WebSearchDataTest, TheCoursesOwnDataAreSearched) {
    ViewerWindow* v = makeViewer(web.courseAddress());
    openOnContents(*v);
    titlesRead(*v);
    ASSERT_TRUE(settledOnPage(*v, "zr020005.zr"));
    ASSERT_TRUE(settledOnPage(*v, "mod01a.zr")); // a class variant, which the data leave out
    SecondaryWindow* search = searchFor(*v, "motor");
    EXPECT_FALSE(lines(search).isEmpty());
    EXPECT_EQ(search->findChild<QLabel*>("lblFound")->text(),
              QString("Found:  %1 pages").arg(lines(search).size()));
    EXPECT_FALSE(dataNote(search)->isVisible());
    EXPECT_TRUE(searchWarnings.isEmpty()) << searchWarnings.join('\n').toStdString();
}

// Another course's data whose contents page has another title are named at the first search,
// with the contents page the only page shown, and list nothing.
TEST_F(WebSearchDataTest, AnotherCoursesDataAreNamedFromTheContentsPage) {
    ViewerWindow* v = showWithAnotherCoursesData(false);
    SecondaryWindow* search = searchFor(*v, "motor");
    ASSERT_TRUE(waitUntil([&] { return dataNote(search)->isVisible(); }));
    EXPECT_TRUE(lines(search).isEmpty()) << lines(search).join('|').toStdString();
    EXPECT_EQ(search->findChild<QLabel*>("lblFound")->text(), "Found:  0 pages");
    EXPECT_EQ(dataNote(search)->text(),
              "The search data in " + QString::fromStdString(programDir) +
                  " are another course's: no page is listed. Index the course again.");
    ASSERT_EQ(searchWarnings.size(), 1);
    EXPECT_TRUE(searchWarnings[0].contains("are not this course's: 1 of 1 pages checked differ "
                                           "(zrg.zr is \"Another course, page 105\" in the "
                                           "data, \"Contents\" in the course)"))
        << searchWarnings[0].toStdString();
}

// Another course's data whose contents pages are called "Contents" too list their pages at first;
// the pages shown after tell them apart, and the search window, shown again, names them and lists
// nothing more.
TEST_F(WebSearchDataTest, AnotherCoursesDataAreNamedOnceShownPagesDiffer) {
    ViewerWindow* v = showWithAnotherCoursesData(true);
    SecondaryWindow* search = searchFor(*v, "motor");
    EXPECT_FALSE(lines(search).isEmpty());
    EXPECT_FALSE(dataNote(search)->isVisible());
    search->findChild<QPushButton*>("cmdBack")->click();
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zrg.zr"); }));
    ASSERT_TRUE(settledOnPage(*v, "zr020005.zr"));
    ASSERT_TRUE(settledOnPage(*v, "zr020006.zr"));
    v->findChild<QPushButton*>("cmdSearch")->click();
    ASSERT_TRUE(waitUntil([&] { return search->isVisible() && !v->isVisible(); }));
    EXPECT_TRUE(dataNote(search)->isVisible());
    EXPECT_TRUE(lines(search).isEmpty()) << lines(search).join('|').toStdString();
    EXPECT_EQ(search->findChild<QLabel*>("lblFound")->text(), "Found:  0 pages");
    ASSERT_EQ(searchWarnings.size(), 1);
    EXPECT_TRUE(searchWarnings[0].contains("2 of 3 pages checked differ"))
        << searchWarnings[0].toStdString();
}

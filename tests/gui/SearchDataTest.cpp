#include "SecondaryWindow.h"
#include "ViewerFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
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

// The course shown from a folder of its own: its zr_cbt/ holds the pages (the demo course's) and,
// as a test writes them, search data of its own or another course's.
class SearchDataTest : public test::ViewerFixture {
protected:
    SearchDataTest() {
        std::filesystem::create_directories(folder.path().toStdString() + "/zr_cbt");
        std::filesystem::create_directory_symlink(std::string(DEMO_COURSE_DIR) + "/zr_cbt/zr",
                                                  data("zr"));
        courseFolder = folder.path().toStdString();
        previous = qInstallMessageHandler(keepSearchWarnings);
        searchWarnings.clear();
    }
    ~SearchDataTest() override { qInstallMessageHandler(previous); }

    std::string data(const char* name) const {
        return folder.path().toStdString() + "/zr_cbt/" + name;
    }
    void write(const char* name, const std::string& bytes) const {
        std::ofstream(data(name), std::ios::binary) << bytes;
    }
    // The demo course's page list, as the program folder has it.
    std::string demoFiles() const { return bytesOf(programDir + "/files.zr"); }
    // The record number of a page in it.
    int recordOf(const std::string& page) const {
        std::istringstream lines(demoFiles());
        int number = 0;
        for (std::string line; std::getline(lines, line);) {
            ++number;
            if (line.find("\t" + page + "\t") != std::string::npos)
                return number;
        }
        return 0;
    }

    // The search window, opened from the viewer, after a search for the text.
    SecondaryWindow* searchFor(const QString& text) {
        ViewerWindow* v = makeViewer(course());
        openOnContents(*v);
        v->findChild<QPushButton*>("cmdSearch")->click();
        SecondaryWindow* search = searchWindow();
        EXPECT_TRUE(waitUntil([&] { return search->isVisible(); }));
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

    QTemporaryDir folder;
    QtMessageHandler previous = nullptr;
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
    std::string files, words = "motor\t";
    std::istringstream demo(demoFiles());
    int number = 0;
    for (std::string line; std::getline(demo, line);) {
        const auto tab = line.find('\t'), second = line.find('\t', tab + 1);
        ++number;
        files += std::to_string(number) + "\t" + line.substr(tab + 1, second - tab - 1) +
                 "\tAnother course, page " + std::to_string(number) + "\r\n";
        words += std::to_string(number) + "\t";
    }
    write("files.zr", files);
    write("words.zr", words + "\r\n");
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

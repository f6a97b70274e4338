/*
 * Drives the viewer's print commands and checks the PDF files that the session's printer leaves in
 * a folder. Each test notes which files are there, clicks a print button, waits for a new complete
 * file and reads it back with the poppler command-line tools as text, page count or image. A lock
 * file held from set-up to destruction keeps the tests from printing at the same time, since a new
 * file is recognised only by its absence from the earlier list. Tests that expect a print dialogue
 * start a polling timer before they click.
 */
#include "HelpPicture.h"
#include "NotePanel.h"
#include "PageNotes.h"
#include "ViewerFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace halcyra;
using halcyra::test::waitUntil;

// Prints for real on the test session's default printer, which keeps each job's document as a
// PDF file in $HALCYRA_PRINTED_DIR.
class PrintTest : public test::ViewerFixture {
protected:
    void SetUp() override {
        ASSERT_FALSE(pdfFolder().isEmpty())
            << "HALCYRA_PRINTED_DIR: start the tests' print spooler";
        // One test prints at a time, as each tells its document by the files there before it.
        printerLock_ = ::open(QFile::encodeName(pdfFolder() + "/.printer.lock").constData(),
                              O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // Blocks until the test holding the lock ends. The lock lasts as long as the open
        // descriptor, and O_CLOEXEC keeps the tools started by run() from inheriting it and
        // holding it longer.
        ASSERT_EQ(::flock(printerLock_, LOCK_EX), 0);
        // Must follow the lock: a list taken earlier could miss a document that another test was
        // still printing, and printedPdf() would then take that one for its own.
        before_ = pdfFiles();
    }
    // Closing the descriptor gives up the lock. It is still -1 when SetUp() stopped before opening
    // the file.
    ~PrintTest() override {
        if (printerLock_ >= 0)
            ::close(printerLock_);
    }

    static QString pdfFolder() { return qEnvironmentVariable("HALCYRA_PRINTED_DIR"); }
    static QStringList pdfFiles() { return QDir(pdfFolder()).entryList({"*.pdf"}, QDir::Files); }

    // Returns an empty string when the program reports failure, so callers can treat empty output
    // as "not readable".
    static QString run(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(20000);
        return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
    }

    // The PDF the printer wrote for this test, once it is complete.
    QString printedPdf() const {
        QString found;
        waitUntil(
            [&] {
                // The folder is listed anew at each poll. A file still being written makes pdfinfo
                // fail, so run() gives nothing and the file is tried again next time.
                for (const QString& name : pdfFiles())
                    if (!before_.contains(name) &&
                        !run("pdfinfo", {pdfFolder() + "/" + name}).isEmpty())
                        found = pdfFolder() + "/" + name;
                return !found.isEmpty();
            },
            30000);
        // Empty if no complete document came within 30 seconds; the tests assert on that before
        // reading it.
        return found;
    }

    static int pageCount(const QString& pdf) {
        // A line such as "Pages:   1" loses its first six characters and the blanks, leaving 1.
        // Failed pdfinfo output has no such line and gives -1.
        for (const QString& line : run("pdfinfo", {pdf}).split('\n'))
            if (line.startsWith("Pages:"))
                return line.mid(6).trimmed().toInt();
        return -1;
    }

    // Accepts the print dialogue as soon as it is open; counts the dialogues seen.
    void acceptPrintDialogs() {
        // Owned by the fixture's own object, so it polls until the test ends and accepts the
        // dialogue of every later print too.
        auto* poll = new QTimer(&watcherOwner_);
        QObject::connect(poll, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->objectName() == "printDialog") {
                ++dialogs_;
                QMetaObject::invokeMethod(modal, "accept");
            }
        });
        poll->start(100);
    }

    // The bounding box of everything that is not white.
    static QRect inkBox(const QImage& image) {
        // Starts as a null rectangle, which takes on the first dark pixel's place when united with
        // it. An image without ink returns it unchanged, and isValid() is then false.
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 200)
                    box |= QRect(x, y, 1, 1);
        return box;
    }

    // Files that don't count as this test's document; a test that prints twice takes the list
    // again in between.
    QStringList before_;
    int printerLock_ = -1;
    QObject watcherOwner_;
    int dialogs_ = 0;
};

TEST_F(PrintTest, TheHelpPictureGoesToTheDefaultPrinterOnOnePageAtTheTopLeft) {
    auto v = makeViewer(course());
    openOnContents(*v);
    acceptPrintDialogs();
    v->findChild<QPushButton*>("cmdHelp")->click();
    QLabel* overlay = v->findChild<QLabel*>("picHelp");
    ASSERT_TRUE(overlay->isVisible());
    v->findChild<QPushButton*>("cmdPrint")->click();
    EXPECT_TRUE(overlay->isVisible()); // Print leaves the overlay as it is

    const QString pdf = printedPdf();
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(dialogs_, 0);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(pageCount(pdf), 1);

    // Rendered at the screen's resolution, the picture has its own size, shrunk only as far as the
    // printable area needs, and sits in the top-left corner of that area.
    const int dpi = v->logicalDpiX();
    const QString png = home.path() + "/page";
    // With -singlefile the tool adds only ".png" to the name given, without a page number.
    run("pdftoppm", {"-r", QString::number(dpi), "-png", "-singlefile", pdf, png});
    const QRect printed = inkBox(QImage(png + ".png"));
    const QImage picture = drawHelpPicture();
    const QRect drawn = inkBox(picture);
    const QRect printable =
        QPrinter(QPrinterInfo::defaultPrinter()).pageLayout().paintRectPixels(dpi);
    // The tighter side decides, and 1.0 keeps the picture from being enlarged: a picture 1000 by
    // 600 in an area 800 by 900 gives min(1.0, 0.8, 1.5) = 0.8.
    const double scale = std::min({1.0, double(printable.width()) / picture.width(),
                                   double(printable.height()) / picture.height()});
    ASSERT_TRUE(printed.isValid());
    EXPECT_NEAR(printed.width(), drawn.width() * scale, 4);
    EXPECT_NEAR(printed.height(), drawn.height() * scale, 4);
    // The printed box is measured from the paper's edge, so the unprintable margin is added to the
    // picture's own scaled white border: 20 + 10 * 0.8 = 28, give or take 3.
    EXPECT_NEAR(printed.left(), printable.left() + drawn.left() * scale, 3);
    EXPECT_NEAR(printed.top(), printable.top() + drawn.top() * scale, 3);
    v->hide();
}

TEST_F(PrintTest, ThePageOnShowPrintsThroughTheDialogueAndOnePrintAtATime) {
    auto v = makeViewer(course());
    openOnContents(*v);
    acceptPrintDialogs();
    QPushButton* print = v->findChild<QPushButton*>("cmdPrint");
    print->click();
    // The count is read straight after the click, without a wait: the dialogue has been opened and
    // accepted by the time click() returns.
    EXPECT_EQ(dialogs_, 1);
    // While the page is printing the command is known but not enabled: nothing happens.
    print->click();
    EXPECT_EQ(dialogs_, 1);

    const QString pdf = printedPdf();
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(run("pdftotext", {pdf, "-"}).contains("Contents"));
    EXPECT_TRUE(boxes.shown.empty());
    v->hide();
}

TEST_F(PrintTest, TheHistoryWindowPrintsTheViewersPageNotTheList) {
    auto v = makeViewer(course());
    openOnContents(*v);
    // This visit gives the history list its one line, whose absence from the print is checked
    // below.
    v->browser()->load(QUrl(QString::fromStdString(course() + "zr020003.zr")));
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr020003.zr"); }));
    QWidget* hist = historyWindow();
    v->findChild<QPushButton*>("cmdHist")->click();
    ASSERT_TRUE(waitUntil([&] {
        return hist->isVisible() && v->browser()->url().fileName() == "hist.zr" &&
               !v->browser()->page()->isLoading();
    }));
    acceptPrintDialogs();
    hist->findChild<QPushButton*>("cmdPrint")->click();
    EXPECT_EQ(dialogs_, 1);

    const QString pdf = printedPdf();
    ASSERT_FALSE(pdf.isEmpty());
    const QString text = run("pdftotext", {pdf, "-"});
    EXPECT_TRUE(text.contains("History"));
    EXPECT_FALSE(text.contains("Charge, current and the ampere")); // the list's only line
    hist->hide();
}

// A page with a note prints the note below the page, as typed, and nowhere on the screen; the page
// of all notes prints the notes.
TEST_F(PrintTest, APageWithANotePrintsTheNoteBelowItAndTheListPrintsTheNotes) {
    auto v = makeViewer(course());
    openOnContents(*v);
    v->navigate(course() + "zr020003.zr");
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr020003.zr"); }));
    v->notes().openNote();
    QPlainTextEdit* box = v->notes().panel().box();
    ASSERT_TRUE(box->isVisible());
    box->insertPlainText(QString::fromUtf8("Bring the multimeter\n\xD0\xB7\xD0\xB0\xD0\xBA\xD0\xBE"
                                           "\xD0\xBD \xD0\x9E\xD0\xBC\xD0\xB0"));
    // The note reaches the page's document some time after the typing; printing before then would
    // leave it out.
    ASSERT_TRUE(waitUntil(
        [&] {
            return evaluate(*v, "document.querySelector('halcyra-printed-note') !== null").toBool();
        },
        5000));
    // innerText leaves out text that is not displayed, so the note can be in the document and
    // still be missing here.
    EXPECT_FALSE(evaluate(*v, "document.body.innerText").toString().contains("multimeter"));
    EXPECT_EQ(evaluate(*v, "getComputedStyle(document.querySelector('halcyra-printed-note'))"
                           ".display")
                  .toString(),
              "none");

    acceptPrintDialogs();
    v->findChild<QPushButton*>("cmdPrint")->click();
    QString pdf = printedPdf();
    ASSERT_FALSE(pdf.isEmpty());
    const QString text = run("pdftotext", {pdf, "-"});
    // indexOf() gives -1 for missing text, so the two checks below prove that both are present and
    // in that order.
    const auto heading = text.indexOf("Charge, current and the ampere");
    const auto note = text.indexOf(QString::fromUtf8("Note: Bring the multimeter\n\xD0\xB7\xD0\xB0"
                                                     "\xD0\xBA\xD0\xBE\xD0\xBD \xD0\x9E\xD0\xBC"
                                                     "\xD0\xB0"));
    EXPECT_GE(heading, 0) << text.toStdString();
    EXPECT_GT(note, heading) << text.toStdString();

    // Makes the first document an old one; otherwise printedPdf() could return it again for the
    // second print.
    before_ = pdfFiles();
    v->notes().openList();
    ASSERT_TRUE(waitUntil(
        [&] { return v->notes().listOnShow() && !v->browser()->page()->isLoading(); }, 10000));
    v->findChild<QPushButton*>("cmdPrint")->click();
    pdf = printedPdf();
    ASSERT_FALSE(pdf.isEmpty());
    const QString list = run("pdftotext", {pdf, "-"});
    EXPECT_TRUE(list.contains("Your notes on the course")) << list.toStdString();
    EXPECT_TRUE(list.contains("Charge, current and the ampere")) << list.toStdString();
    EXPECT_TRUE(list.contains("Bring the multimeter")) << list.toStdString();
    EXPECT_EQ(dialogs_, 2);
    v->hide();
}

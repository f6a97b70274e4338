#include "ViewerFixture.h"

#include <QPushButton>

using namespace halcyra;

// This test program sees no print spooler at all: the spooler address is set before anything
// asks for printers.
static const bool noSpooler = qputenv("CUPS_SERVER", "/nonexistent/halcyra-no-spooler.sock");

// What the program logs while a test runs.
class NoPrinterTest : public test::ViewerFixture {
protected:
    void SetUp() override {
        logged().clear();
        previous() = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
                logged().push_back(QString(context.category) + ": " + text);
                if (previous())
                    previous()(type, context, text);
            });
    }
    void TearDown() override { qInstallMessageHandler(previous()); }
    static QStringList& logged() {
        static QStringList lines;
        return lines;
    }
    static QtMessageHandler& previous() {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
};

TEST_F(NoPrinterTest, PrintSaysWhyInsteadOfPrinting) {
    ASSERT_TRUE(noSpooler);
    auto v = makeViewer(course());
    openOnContents(*v);
    QPushButton* print = v->findChild<QPushButton*>("cmdPrint");

    print->click();
    // one box, not two in a row: the printers are not known because the spooler does not answer,
    // and the box says so
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].prompt, "The Print command is currently disabled: the print server "
                                     "/nonexistent/halcyra-no-spooler.sock cannot be reached.");
    for (const auto& box : boxes.shown) {
        EXPECT_EQ(box.style, mb::OkOnly);
        EXPECT_EQ(box.title, "Halcyra");
        EXPECT_FALSE(box.reference); // ordinary boxes, not placed ones
        EXPECT_TRUE(logged().contains("halcyra.print: " + QString::fromStdString(box.prompt)))
            << box.prompt << "\n"
            << logged().join('\n').toStdString();
    }

    boxes.shown.clear();
    v->findChild<QPushButton*>("cmdHelp")->click();
    print->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].prompt.rfind("Print command Error: ", 0), 0u);
    EXPECT_TRUE(v->isVisible()); // and the viewer goes on
    v->hide();
}

#include "ViewerFixture.h"

#include <QPushButton>

using namespace halcyra;

// This test program sees no print spooler at all: the spooler address is set before anything
// asks for printers.
static const bool noSpooler = qputenv("CUPS_SERVER", "/nonexistent/halcyra-no-spooler.sock");

class NoPrinterTest : public test::ViewerFixture {};

TEST_F(NoPrinterTest, PrintSaysWhyInsteadOfPrinting) {
    ASSERT_TRUE(noSpooler);
    auto v = makeViewer(course());
    openOnContents(*v);
    QPushButton* print = v->findChild<QPushButton*>("cmdPrint");

    print->click();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].prompt, "The Print command is currently disabled.");
    EXPECT_EQ(boxes.shown[1].prompt, "Print command Error: no printer is installed");
    for (const auto& box : boxes.shown) {
        EXPECT_EQ(box.style, mb::OkOnly);
        EXPECT_EQ(box.title, "Halcyra");
        EXPECT_FALSE(box.reference); // ordinary boxes, not placed ones
    }

    boxes.shown.clear();
    v->findChild<QPushButton*>("cmdHelp")->click();
    print->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].prompt.rfind("Print command Error: ", 0), 0u);
    EXPECT_TRUE(v->isVisible()); // and the viewer goes on
    v->hide();
}

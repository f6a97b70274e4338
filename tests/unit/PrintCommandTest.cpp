/*
 * Runs the print command against a scripted device and recorded message boxes, and compares the
 * steps taken and the prompts shown. With the help picture up, the command paints and then ends
 * the document; otherwise it queries the printer and prints only if the status allows it. The
 * device and the boxes just record, so the order of steps and the choice of message come from
 * runPrintCommand alone.
 */
#include "PrintCommand.h"
#include "Fakes.h"

#include <gtest/gtest.h>

using namespace halcyra;
using namespace halcyra::test;

namespace {

// A device whose steps fail as scripted and which logs the steps it was asked for.
struct ScriptedDevice final : PrintDevice {
    bool help = false;
    // Left at their defaults these mean success; a text given to one becomes the reason shown in
    // the message.
    StepFailure paintFails, endFails, printFails;
    // The default has no failure text and both flags set, so an unscripted device gets as far as
    // printing.
    PrintStatus status{{}, kPrintSupported | kPrintEnabled};
    std::vector<std::string> steps;

    bool helpShown() const override { return help; }
    StepFailure paintHelpPicture() override { return step("paint", paintFails); }
    StepFailure endDoc() override { return step("end", endFails); }
    PrintStatus queryPrintStatus() override {
        steps.push_back("query");
        return status;
    }
    StepFailure printPageAskingUser() override { return step("print", printFails); }

private:
    StepFailure step(const char* name, const StepFailure& failure) {
        // The step is logged before its result is returned, so a failing step appears in the list
        // as well.
        steps.push_back(name);
        return failure;
    }
};

} // namespace

TEST(PrintCommand, StepsAndMessagesForEachCase) {
    struct Case {
        const char* what;
        ScriptedDevice device;
        std::vector<std::string> steps;
        std::vector<std::string> messages;
    };
    ScriptedDevice helpOk;
    helpOk.help = true;
    ScriptedDevice helpBothFail = helpOk;
    helpBothFail.paintFails = "no default printer is set";
    helpBothFail.endFails = "no printer document is open";
    ScriptedDevice paintFailsOnly = helpOk;
    paintFailsOnly.paintFails = "the printer could not be opened";
    ScriptedDevice queryFails;
    queryFails.status = {"no printer is installed", 0};
    ScriptedDevice disabled;
    // Supported but not enabled, with no failure text: the command stops after the query and shows
    // nothing, unlike queryFails, whose text is put into a message.
    disabled.status = {{}, kPrintSupported};
    ScriptedDevice printFails;
    printFails.printFails = "the chosen printer cannot be used";

    const std::vector<Case> cases{
        {"help picture", helpOk, {"paint", "end"}, {}},
        // every step runs; the last failure is the one reported, once
        {"help, both steps fail",
         helpBothFail,
         {"paint", "end"},
         {"Print command Error: no printer document is open"}},
        {"help, painting fails",
         paintFailsOnly,
         {"paint", "end"},
         {"Print command Error: the printer could not be opened"}},
        {"page", ScriptedDevice{}, {"query", "print"}, {}},
        {"query fails",
         queryFails,
         {"query"},
         {"The Print command is currently disabled: no printer is installed."}},
        {"known but disabled", disabled, {"query"}, {}},
        {"printing fails",
         printFails,
         {"query", "print"},
         {"Print command Error: the chosen printer cannot be used"}},
    };
    // Taken by value because the run adds to the device's steps while the table is const.
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedBoxes boxes;
        runPrintCommand(c.device, boxes);
        EXPECT_EQ(c.device.steps, c.steps);
        std::vector<std::string> messages;
        for (const auto& box : boxes.shown) {
            messages.push_back(box.prompt);
            EXPECT_EQ(box.style, mb::OkOnly);
            EXPECT_EQ(box.title, kAppTitle);
        }
        EXPECT_EQ(messages, c.messages);
    }
}

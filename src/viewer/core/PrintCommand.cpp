/*
 * Carries out one print command on a device and shows at most one message box. Each step hands
 * back an optional description, which record gathers for the report at the end.
 */
#include "PrintCommand.h"

namespace halcyra {

void reportPrintFailure(MessageBoxes& boxes, const std::string& description) {
    boxes.show("Print command Error: " + description, mb::OkOnly, kAppTitle);
}

void runPrintCommand(PrintDevice& device, MessageBoxes& boxes) {
    StepFailure lastFailure;
    const auto record = [&lastFailure](StepFailure failure) {
        // A later success must not erase an earlier failure: if painting fails and endDoc works,
        // the painting failure is still reported.
        if (failure)
            lastFailure = std::move(failure);
    };
    if (device.helpShown()) {
        record(device.paintHelpPicture());
        record(device.endDoc());
    } else {
        const PrintStatus status = device.queryPrintStatus();
        if (status.failure) {
            // One box that says both what and why: the command is over, nothing else can fail.
            boxes.show("The Print command is currently disabled: " + *status.failure + ".",
                       mb::OkOnly, kAppTitle);
            return;
        }
        // Flags of 1 print nothing and show no box.
        if ((status.flags & kPrintEnabled) != 0) {
            record(device.printPageAskingUser());
        }
    }
    if (lastFailure)
        reportPrintFailure(boxes, *lastFailure);
}

} // namespace halcyra

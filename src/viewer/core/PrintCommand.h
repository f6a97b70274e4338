#pragma once

#include "MessageBoxes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace halcyra {

// A failed step of the print command: its description, or nothing when it worked.
using StepFailure = std::optional<std::string>;

// The answer of the browser's print command status query.
struct PrintStatus {
    StepFailure failure;    // the query itself failed: printing is unavailable
    std::int32_t flags = 0; // the command's status flags
};
constexpr std::int32_t kPrintSupported = 1;
constexpr std::int32_t kPrintEnabled = 2;

// What the Print button of a window works with: that window's help overlay and the viewer's
// browser.
class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    virtual bool helpShown() const = 0;
    // The help picture painted at the top-left corner of the default printer's page, in its own
    // size.
    virtual StepFailure paintHelpPicture() = 0;
    // Ends the printer document, which sends the page to the printer.
    virtual StepFailure endDoc() = 0;
    virtual PrintStatus queryPrintStatus() = 0;
    // The browser's print command: the print dialogue, then the page on show.
    virtual StepFailure printPageAskingUser() = 0;
};

// The Print button: the help picture while the overlay is shown, else the page on show. Every
// step runs whatever failed before it; the last failure is reported once at the end. When printing
// is not available at all, one message says so and why.
void runPrintCommand(PrintDevice& device, MessageBoxes& boxes);

// The report of a print failure, at the end of the command or when a page's printing ends.
void reportPrintFailure(MessageBoxes& boxes, const std::string& description);

} // namespace halcyra

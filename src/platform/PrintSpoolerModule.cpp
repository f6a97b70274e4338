/*
 * Fetches the print function from its module when a job is submitted, and returns nothing on
 * success, otherwise a message saying why it failed.
 */
#include "PrintSpooler.h"

#include "ProgramModule.h"

namespace halcyra {

std::optional<std::string> submitPrintJob(const PrintJob& job) {
    std::string error;
    auto* submit = moduleFunction<SubmitPrintJobFunction>(kPrintModule, kPrintModuleSubmit, error);
    if (!submit)
        return "printing is not available: " + error;
    std::string failure;
    if (submit(job, failure))
        return std::nullopt;
    return failure;
}

} // namespace halcyra

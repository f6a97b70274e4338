/*
 * Turns the print module's yes-or-no answers into optional texts, where nothing means success.
 * Both functions look the module up at each call.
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

std::optional<std::string> unreachablePrintServer() {
    std::string error;
    auto* reach = moduleFunction<ReachPrintServerFunction>(kPrintModule, kPrintModuleReach, error);
    // A module that fails to load is reported as a problem too, with the loader's reason in place
    // of a server name.
    if (!reach)
        return "printing is not available: " + error;
    std::string server;
    if (reach(server))
        return std::nullopt;
    return "the print server " + server + " cannot be reached";
}

} // namespace halcyra

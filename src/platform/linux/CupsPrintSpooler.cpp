/*
 * Hands a finished PDF to CUPS as a print job, and checks whether the CUPS server can be reached.
 * Both functions use the server that the CUPS library is set up for, and neither waits for paper.
 */
#include "PrintSpooler.h"
#include "ProgramModule.h"

#include <cups/cups.h>

// The print module's one function (see PrintSpooler.h).
HALCYRA_MODULE_FUNCTION bool halcyraSubmitPrintJob(const halcyra::PrintJob& job,
                                                   std::string& failure) {
    using halcyra::PrintJob;
    cups_option_t* options = nullptr;
    int count = 0;
    // cupsAddOption may reallocate the array and returns the new count, so both are carried from
    // call to call and freed together at the end.
    count = cupsAddOption("copies", std::to_string(job.copies).c_str(), count, &options);
    count = cupsAddOption("multiple-document-handling",
                          job.collate ? "separate-documents-collated-copies"
                                      : "separate-documents-uncollated-copies",
                          count, &options);
    const char* sides = job.sides == PrintJob::Sides::LongEdge    ? "two-sided-long-edge"
                        : job.sides == PrintJob::Sides::ShortEdge ? "two-sided-short-edge"
                                                                  : "one-sided";
    count = cupsAddOption("sides", sides, count, &options);
    // Without this option the printer's own default decides about colour.
    if (job.monochrome)
        count = cupsAddOption("print-color-mode", "monochrome", count, &options);
    const int jobId =
        cupsPrintFile(job.printer.c_str(), job.pdfFile.c_str(), job.title.c_str(), count, options);
    cupsFreeOptions(count, options);
    // CUPS numbers its jobs from 1, so 0 means that the job was not accepted.
    if (jobId == 0) {
        failure = cupsLastErrorString();
        return false;
    }
    return true;
}

// The print module's second function (see PrintSpooler.h).
HALCYRA_MODULE_FUNCTION bool halcyraReachPrintServer(std::string& server) {
    // Set before connecting, so the caller can name the server also when it is not reached.
    server = cupsServer();
    // Blocks until connected, for at most 5000 ms.
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                5000, nullptr);
    if (!http)
        return false;
    httpClose(http);
    return true;
}

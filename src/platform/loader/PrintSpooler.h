#pragma once

#include <optional>
#include <string>

namespace halcyra {

// A finished document handed to a printer of the system's print spooler.
struct PrintJob {
    std::string printer;
    std::string pdfFile;
    std::string title;
    int copies = 1;
    bool collate = true;
    enum class Sides { OneSided, LongEdge, ShortEdge } sides = Sides::OneSided;
    bool monochrome = false;
};

// Queues the job; nothing when the spooler took it, else the spooler's description of why not.
// The file may be removed once this returns.
std::optional<std::string> submitPrintJob(const PrintJob& job);

// When the system lists no printer: whether that is because the spooler itself cannot be reached.
// Its description ("the print server /run/cups/cups.sock cannot be reached"), else nothing.
std::optional<std::string> unreachablePrintServer();

// The print module, which alone links the spooler's library, and its one function: true when the
// spooler took the job, else false with `failure` set.
inline constexpr const char* kPrintModule = "halcyra-print";
inline constexpr const char* kPrintModuleSubmit = "halcyraSubmitPrintJob";
using SubmitPrintJobFunction = bool(const PrintJob& job, std::string& failure);
// Its second function: true when the spooler answers; `server` is set to the one asked either way.
inline constexpr const char* kPrintModuleReach = "halcyraReachPrintServer";
using ReachPrintServerFunction = bool(std::string& server);

} // namespace halcyra

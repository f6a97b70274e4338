// The history log and the page table it is listed against: every record of both read, and the
// listing of the visits built.
#include "DataFiles.h"
#include "FuzzInput.h"
#include "HistoryLog.h"
#include "HistoryTitles.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [log, files] = halcyra::fuzz::splitAtNul(halcyra::fuzz::asText(data, size));
    std::vector<std::string> records;
    std::istringstream logIn{log};
    halcyra::readRecords(logIn, [&](int, std::string_view record) {
        records.emplace_back(record);
        return true;
    });
    std::istringstream filesIn{files};
    halcyra::PageTable pages;
    halcyra::readFilesTable(filesIn, pages);
    halcyra::buildHistoryListing(records, pages);
    halcyra::historyRecord(log);
    return 0;
}

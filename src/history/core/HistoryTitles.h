#pragma once

#include "DataFiles.h"

#include <string>
#include <vector>

namespace halcyra {

// The history window's list, built from the log records (in their order, as read, quotation
// marks included) and the page table of files.zr.
struct HistoryListing {
    std::vector<std::string> lines; // the titles, one per matching visit
    std::vector<std::string> files; // the file name of each line, the page it opens
};

// For each log record in order, the title of every page whose file name (trimmed) occurs in the
// trimmed record at or after its second character, ignoring case, in files.zr order; several
// names in one record give several lines. Pages are taken from files.zr only up to its first
// empty file-name slot. Each record is looked up in a table of the names, not compared with
// every name.
HistoryListing buildHistoryListing(const std::vector<std::string>& logRecords,
                                   const PageTable& pages);

} // namespace halcyra

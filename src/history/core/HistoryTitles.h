#pragma once

#include <string>
#include <vector>

namespace halcyra {

// The history window's list, built from the log records (slots 1 to 12,400 as read, quotation
// marks included) and the page table of files.zr.
struct HistoryListing {
    std::vector<std::string> lines; // the titles, one per matching visit
    std::vector<std::string> files; // HistFile: the file name of each line
};

// For each log record in order, the title of every page whose file name (trimmed) occurs in the
// trimmed record at or after its second character, ignoring case, in files.zr order; several
// names in one record give several lines. Pages are taken from files.zr only up to its first
// empty file-name slot. Each record is looked up in a table of the names, not compared with
// every name.
HistoryListing buildHistoryListing(const std::vector<std::string>& logRecords,
                                   const std::vector<std::string>& pageFiles,
                                   const std::vector<std::string>& pageTitles);

} // namespace halcyra

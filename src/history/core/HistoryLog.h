#pragma once

#include <string>

namespace halcyra {

// The history log: one record per logged page load, appended to the user data folder +
// "history.zr".
inline const std::string kHistoryFileName = "history.zr";

// One record: a quotation mark, the page name in the Windows-1252 code page, a quotation mark,
// CR LF.
std::string historyRecord(const std::string& pageName);

// Appends the record for the page, opening and closing the file for this one record. A failure
// (no folder, a full disk, a locked file) is silent: the visit is simply not recorded.
void appendHistory(const std::string& userDataDir, const std::string& pageName);

} // namespace halcyra

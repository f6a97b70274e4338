/*
 * Formats a page visit as a quoted record and appends it to the log in the user data folder.
 */
#include "HistoryLog.h"

#include "TextCodec.h"

#include <cstdio>

namespace halcyra {

std::string historyRecord(const std::string& pageName) {
    return "\"" + utf8ToCp1252(pageName, '?') + "\"\r\n";
}

void appendHistory(const std::string& userDataDir, const std::string& pageName) {
    const std::string record = historyRecord(pageName);
    // Binary mode, so that the record's CR LF reaches the file unchanged.
    std::FILE* file = std::fopen((userDataDir + kHistoryFileName).c_str(), "ab");
    if (!file)
        return;
    std::fwrite(record.data(), 1, record.size(), file);
    std::fclose(file);
}

} // namespace halcyra

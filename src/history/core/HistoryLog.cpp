#include "HistoryLog.h"

#include "TextCodec.h"

#include <cstdio>

namespace halcyra {

std::string historyRecord(const std::string& pageName) {
    std::string record = "\"";
    for (char32_t cp : utf8ToCodePoints(pageName))
        record += static_cast<char>(cp1252ByteFor(cp).value_or('?'));
    record += "\"\r\n";
    return record;
}

void appendHistory(const std::string& userDataDir, const std::string& pageName) {
    const std::string record = historyRecord(pageName);
    std::FILE* file = std::fopen((userDataDir + kHistoryFileName).c_str(), "ab");
    if (!file)
        return;
    std::fwrite(record.data(), 1, record.size(), file);
    std::fclose(file);
}

} // namespace halcyra

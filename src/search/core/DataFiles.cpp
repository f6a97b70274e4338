/*
 * Turns a byte stream into table slots. readDataFile opens the file and hands the stream to a
 * reader such as readFilesTable or readWordsTable, which gives readRecords a callback; readRecords
 * cuts the stream at each CR and numbers the records from 1, and the callback stores each under
 * that number. When reading stops early, the slots already filled stay filled.
 */
#include "DataFiles.h"

#include "TextCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace halcyra {

namespace {

// Bytes past the cap are dropped, but the scan still runs on to the CR, so an oversized record
// takes one number and the records after it keep theirs.
void appendCapped(std::string& record, const char* text, std::size_t length) {
    if (record.size() < kMaxRecordBytes)
        record.append(text, std::min(length, kMaxRecordBytes - record.size()));
}

} // namespace

ReadOutcome readRecords(std::istream& in,
                        const std::function<bool(int, std::string_view)>& onRecord) {
    std::string pending; // the record being gathered
    bool skipNext = false;
    int number = 0;
    char block[64 * 1024];
    while (in) {
        in.read(block, sizeof block);
        const std::size_t got = static_cast<std::size_t>(in.gcount());
        if (got == 0)
            break;
        std::size_t start = 0;
        if (skipNext) {
            start = 1; // the character after a CR, whatever it is
            skipNext = false;
        }
        while (start < got) {
            const void* cr = std::memchr(block + start, '\r', got - start);
            if (!cr) {
                appendCapped(pending, block + start, got - start);
                break;
            }
            const std::size_t at = static_cast<const char*>(cr) - block;
            appendCapped(pending, block + start, at - start);
            if (++number > kMaxRecords)
                return ReadOutcome::Limit;
            if (!onRecord(number, pending))
                return ReadOutcome::Failed;
            pending.clear();
            // at + 2 steps over the CR and its follower. When the CR is the block's last byte, at
            // is got - 1 and start becomes got + 1: the follower opens the next block, and
            // skipNext drops it there.
            start = at + 2;
            if (start == got + 1)
                skipNext = true;
        }
    }
    // A short last read sets the end and fail bits, which is the normal finish; only the bad bit
    // marks a real read error.
    if (in.bad())
        return ReadOutcome::Failed;
    return ReadOutcome::Complete;
}

std::optional<int> toInt16Field(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    std::size_t i = 0;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        i = 1;
    }
    double value = 0, scale = 1;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            if (point)
                value += (c - '0') * (scale /= 10);
            else
                value = value * 10 + (c - '0');
            if (value > 1e6)
                return std::nullopt;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    // 12.5 gives 12 and 13.5 gives 14. The range is tested after rounding, so -32768.5 passes as
    // -32768 while 32767.5 becomes 32768 and is refused.
    const double rounded = std::nearbyint(negative ? -value : value);
    if (rounded < -32768 || rounded > 32767)
        return std::nullopt;
    return static_cast<int>(rounded);
}

bool storeFilesRecord(PageTable& table, int number, std::string_view record) {
    const auto tab = record.find('\t');
    if (tab == std::string_view::npos)
        return true;
    // The first field is only checked, not used: the slot is the record's own position. A bad
    // number ends the whole read, while a record short of a tab merely leaves its slot empty.
    if (!toInt16Field(record.substr(0, tab)))
        return false;
    const std::string_view rest = record.substr(tab + 1);
    const auto second = rest.find('\t');
    if (second == std::string_view::npos)
        return true;
    table.file[number] = cp1252ToUtf8(rest.substr(0, second));
    table.title[number] = cp1252ToUtf8(rest.substr(second + 1));
    return true;
}

void storeWordsRecord(WordTable& table, int number, std::string_view record, bool keepPages) {
    const auto tab = record.find('\t');
    if (tab == std::string_view::npos)
        return;
    table.word[number] = cp1252ToUtf8(record.substr(0, tab));
    if (keepPages)
        table.pages[number] = std::string(record.substr(tab + 1));
}

ReadOutcome readDataFile(const std::string& path, const std::function<ReadOutcome(std::istream&)>& read) {
    // Binary mode leaves the CR LF pairs as they are; readRecords depends on finding the CR.
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return ReadOutcome::Failed;
    return read(in);
}

ReadOutcome readFilesTable(std::istream& in, PageTable& table) {
    return readRecords(in, [&](int n, std::string_view r) { return storeFilesRecord(table, n, r); });
}

ReadOutcome readWordsTable(std::istream& in, WordTable& table, bool keepPages) {
    return readRecords(in, [&](int n, std::string_view r) {
        storeWordsRecord(table, n, r, keepPages);
        return true;
    });
}

} // namespace halcyra

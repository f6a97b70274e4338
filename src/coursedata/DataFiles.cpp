/*
 * Reads tab-separated data files into tables addressed by record number. readDataFile opens the
 * file, readRecords cuts the stream into records, and the store functions split each record at its
 * tabs and convert text from Windows-1252 to UTF-8. A record's number is its position in the file,
 * so skipped records still count and later ones keep their numbers.
 */
#include "DataFiles.h"

#include "ClassicNumber.h"
#include "TextCodec.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace halcyra {

namespace {

// Drops the surplus without an error; the caller keeps scanning, so the end of an overlong record
// is still found.
void appendCapped(std::string& record, const char* text, std::size_t length) {
    if (record.size() < kMaxRecordBytes)
        record.append(text, std::min(length, kMaxRecordBytes - record.size()));
}

template <typename Slot> const Slot& slotOf(const std::vector<Slot>& slots, int record) {
    // One shared empty slot per type, so a reference can be returned for a number outside the
    // table.
    static const Slot none{};
    return record >= 1 && record <= static_cast<int>(slots.size())
               ? slots[static_cast<std::size_t>(record - 1)]
               : none;
}

// Needs record >= 1, which both store methods check first. Growing fills the gap with empty slots
// and can move the vector, which ends earlier references into it.
template <typename Slot> Slot& grownTo(std::vector<Slot>& slots, int record) {
    if (static_cast<int>(slots.size()) < record)
        slots.resize(static_cast<std::size_t>(record));
    return slots[static_cast<std::size_t>(record - 1)];
}

} // namespace

ReadOutcome readRecords(std::istream& in,
                        const std::function<bool(int, std::string_view)>& onRecord) {
    std::string pending; // the record being gathered
    // Set when a CR is the last byte of a block, so the character to drop is the first of the next
    // block.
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
            // Counted before the record is handed over, so record 12,401 ends the reading without
            // reaching onRecord.
            if (++number > kMaxRecords)
                return ReadOutcome::Limit;
            if (!onRecord(number, pending))
                return ReadOutcome::Failed;
            pending.clear();
            start = at + 2;
            // With a full block of 65,536 bytes and a CR at index 65,535, start becomes 65,537,
            // one past the end. A CR one place earlier gives 65,536, and its following character
            // has already been passed.
            if (start == got + 1)
                skipNext = true;
        }
    }
    // A short last block sets the end and fail bits, which is normal; only the bad bit means a
    // real read error.
    if (in.bad())
        return ReadOutcome::Failed;
    return ReadOutcome::Complete;
}

const PageTable::Page& PageTable::at(int record) const {
    return slotOf(pages_, record);
}

void PageTable::store(int record, std::string file, std::string title) {
    if (record < 1 || record > kMaxRecords)
        return;
    grownTo(pages_, record) = {std::move(file), std::move(title)};
}

const WordTable::Word& WordTable::at(int record) const {
    return slotOf(words_, record);
}

void WordTable::store(int record, std::string word, std::string pages) {
    if (record < 1 || record > kMaxRecords)
        return;
    grownTo(words_, record) = {std::move(word), std::move(pages)};
}

// A record with fewer than two tabs is skipped and still returns true, so the reading goes on. The
// first field is only checked, not stored: "7", "a.htm" and "Start" in the third record are stored
// under 3.
bool storeFilesRecord(PageTable& table, int number, std::string_view record) {
    const auto tab = record.find('\t');
    if (tab == std::string_view::npos)
        return true;
    if (!classicInt16(record.substr(0, tab)))
        return false;
    const std::string_view rest = record.substr(tab + 1);
    const auto second = rest.find('\t');
    if (second == std::string_view::npos)
        return true;
    table.store(number, cp1252ToUtf8(rest.substr(0, second)),
                cp1252ToUtf8(rest.substr(second + 1)));
    return true;
}

void storeWordsRecord(WordTable& table, int number, std::string_view record, bool keepPages) {
    const auto tab = record.find('\t');
    if (tab == std::string_view::npos)
        return;
    // The page list keeps its raw bytes, while the word is converted.
    table.store(number, cp1252ToUtf8(record.substr(0, tab)),
                keepPages ? std::string(record.substr(tab + 1)) : std::string());
}

ReadOutcome readDataFile(const std::string& path,
                         const std::function<ReadOutcome(std::istream&)>& read) {
    // Binary mode keeps the CR LF pairs intact, which readRecords relies on to find record ends.
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return ReadOutcome::Failed;
    return read(in);
}

ReadOutcome readFilesTable(std::istream& in, PageTable& table) {
    return readRecords(in,
                       [&](int n, std::string_view r) { return storeFilesRecord(table, n, r); });
}

ReadOutcome readWordsTable(std::istream& in, WordTable& table, bool keepPages) {
    // Returns true for each record, so a malformed line cannot fail this table.
    return readRecords(in, [&](int n, std::string_view r) {
        storeWordsRecord(table, n, r, keepPages);
        return true;
    });
}

} // namespace halcyra

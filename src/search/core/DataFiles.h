#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halcyra {

// Every table of the data files and of the history has slots 1 to 12,400 (slot 0 is never used).
constexpr int kMaxRecords = 12400;

enum class ReadOutcome {
    Complete, // every record was read
    Limit,    // a 12,401st record exists: the first 12,400 were read
    Failed,   // a record could not be stored, or the file could not be read
};

// No real record comes near this: the longest, a page list naming all 12,400 pages, is under 75 KB.
constexpr std::size_t kMaxRecordBytes = 1 << 20;

// Splits a stream into CR LF records and hands each to `onRecord` with its record number. The
// character after each CR is dropped unseen; text after the last CR is not a record. The stream is
// read in blocks: no more of it is held than one record, and a record keeps at most its first
// kMaxRecordBytes, so a huge file without line ends cannot fill the memory. `onRecord` returns false
// when the record cannot be stored, which ends the reading as Failed.
ReadOutcome readRecords(std::istream& in,
                        const std::function<bool(int number, std::string_view record)>& onRecord);

// The page table of files.zr: slot n holds the file name and title of record n (empty when the
// record stored nothing). Texts are UTF-8.
struct PageTable {
    std::vector<std::string> file = std::vector<std::string>(kMaxRecords + 1);
    std::vector<std::string> title = std::vector<std::string>(kMaxRecords + 1);
};

// The word table of words.zr: the word and, where kept, its page list with the final tab.
struct WordTable {
    std::vector<std::string> word = std::vector<std::string>(kMaxRecords + 1);
    std::vector<std::string> pages = std::vector<std::string>(kMaxRecords + 1);
};

// A decimal number read as the 16-bit integer conversion does: blanks around it, a sign, a
// decimal point; rounded halves to even; nothing when it is no number or out of range.
std::optional<int> toInt16Field(std::string_view text);

// Stores one files.zr record; false when its first field is not a 16-bit number.
bool storeFilesRecord(PageTable& table, int number, std::string_view record);
// Stores one words.zr record; the page list only when `keepPages`.
void storeWordsRecord(WordTable& table, int number, std::string_view record, bool keepPages);

// Opens the data file at path and hands it to `read`. A file that is there but cannot be opened
// (no permission to read it, say) is a failed read, never an empty file.
ReadOutcome readDataFile(const std::string& path, const std::function<ReadOutcome(std::istream&)>& read);

ReadOutcome readFilesTable(std::istream& in, PageTable& table);
ReadOutcome readWordsTable(std::istream& in, WordTable& table, bool keepPages);

} // namespace halcyra

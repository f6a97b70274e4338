#pragma once

#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace halcyra {

// files.zr, words.zr and the history log hold at most this many records each.
constexpr int kMaxRecords = 12400;

enum class ReadOutcome {
    Complete, // every record was read
    Limit,    // a 12,401st record exists: the first 12,400 were read
    Failed,   // a record could not be stored, or the file could not be read
};

// No real record comes near this: the longest, a page list naming all 12,400 pages, is under 75 KB.
constexpr std::size_t kMaxRecordBytes = 1 << 20;

// Splits a stream into CR LF records and hands each to `onRecord` with its record number (1 for
// the first). The character after each CR is dropped unseen; text after the last CR is not a
// record. The stream is read in blocks: no more of it is held than one record, and a record keeps
// at most its first kMaxRecordBytes, so a huge file without line ends cannot fill the memory.
// `onRecord` returns false when the record cannot be stored, which ends the reading as Failed.
ReadOutcome readRecords(std::istream& in,
                        const std::function<bool(int number, std::string_view record)>& onRecord);

// The page table of files.zr: the file name and title of each record, known by its record number
// (1 to 12,400: words.zr names pages by it). A record that stored nothing has empty texts, and so
// has any number outside the table. Texts are UTF-8.
class PageTable {
public:
    const std::string& file(int record) const { return at(record).file; }
    const std::string& title(int record) const { return at(record).title; }
    void store(int record, std::string file, std::string title);
    // The highest record number that stored something.
    int lastRecord() const { return static_cast<int>(pages_.size()); }
    bool operator==(const PageTable&) const = default;

private:
    struct Page {
        std::string file, title;
        bool operator==(const Page&) const = default;
    };
    const Page& at(int record) const;
    std::vector<Page> pages_; // record n at index n - 1
};

// The word table of words.zr: the word of each record and, where kept, its page list with the
// final tab, known by record number as above.
class WordTable {
public:
    const std::string& word(int record) const { return at(record).word; }
    const std::string& pages(int record) const { return at(record).pages; }
    void store(int record, std::string word, std::string pages);
    int lastRecord() const { return static_cast<int>(words_.size()); }

private:
    struct Word {
        std::string word, pages;
    };
    const Word& at(int record) const;
    std::vector<Word> words_; // record n at index n - 1
};

// Stores one files.zr record; false when its first field is not a 16-bit number.
bool storeFilesRecord(PageTable& table, int number, std::string_view record);
// Stores one words.zr record; the page list only when `keepPages`.
void storeWordsRecord(WordTable& table, int number, std::string_view record, bool keepPages);

// Opens the data file at path and hands it to `read`. A file that is there but cannot be opened
// (no permission to read it, say) is a failed read, never an empty file.
ReadOutcome readDataFile(const std::string& path,
                         const std::function<ReadOutcome(std::istream&)>& read);

ReadOutcome readFilesTable(std::istream& in, PageTable& table);
ReadOutcome readWordsTable(std::istream& in, WordTable& table, bool keepPages);

} // namespace halcyra

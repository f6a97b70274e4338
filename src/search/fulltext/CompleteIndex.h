#pragma once

#include "FoundOrder.h"
#include "SearchData.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace halcyra {

// The complete index: every word of every page, without the 12,400 records of the pair, in
// SQLite's full-text index (FTS5). One file: a table of the pages (their number as the indexer
// counts them, file name and title in UTF-8, and how many words of theirs the index holds, for
// the ranking) and a full-text table with each page's title words and text words, by the rule of
// words (WordRule.h), separated by spaces. Only a space separates two words there, so a word
// keeps every character the rule gave it (os.path.join is one word) and a reader sees the words
// exactly as the rule made them; the words' texts are not kept beside the index.

// Writes a new complete index; the file is only whole once finish() said so (the caller removes
// it otherwise).
class CompleteIndexWriter {
public:
    static std::unique_ptr<CompleteIndexWriter> create(const std::filesystem::path& path,
                                                       std::string& why);
    ~CompleteIndexWriter();
    CompleteIndexWriter(const CompleteIndexWriter&) = delete;
    CompleteIndexWriter& operator=(const CompleteIndexWriter&) = delete;

    // A page and its words, each followed by a space.
    bool addPage(int number, const std::string& file, const std::string& title,
                 const std::string& titleWords, const std::string& textWords, std::string& why);
    // Everything written, the index merged into its smallest form, and the file on the disk.
    bool finish(std::string& why);

private:
    CompleteIndexWriter(sqlite3* db, std::filesystem::path path);
    sqlite3* db_;
    std::filesystem::path path_;
    struct Statement;
    std::unique_ptr<Statement> addPage_, addWords_;
    int pages_ = 0;
};

// A complete index read by the search window, in the order FoundOrder.h describes: for up to
// kMostRanked pages found, for two words those where they stand together first, then by relevance;
// for more, the pages whose titles hold the words first, then the course's order. Its searches are
// prepared once, when it is opened: one thread at a time searches it.
class CompleteIndex final : public PageFinder {
public:
    // Nothing, and why, when the file cannot be read as a complete index of this format.
    static std::unique_ptr<CompleteIndex> open(const std::string& path, std::string& why);
    ~CompleteIndex() override;
    CompleteIndex(const CompleteIndex&) = delete;
    CompleteIndex& operator=(const CompleteIndex&) = delete;

    std::optional<std::vector<FoundPage>> find(const std::string& query) const override;
    std::vector<ListedPage> listedPages() const override;

private:
    explicit CompleteIndex(sqlite3* db) : db_(db) {}
    bool prepare(std::string& why);
    // The pages a full-text query finds, with what the index tells of each (see FoundHits).
    bool collect(const std::string& query, std::vector<FoundHits>& found) const;
    long long pagesHolding(const std::string& query) const;
    sqlite3* db_;
    sqlite3_stmt* collect_ = nullptr;
    sqlite3_stmt* count_ = nullptr;
    // By page number; slot 0 and numbers without a page empty.
    std::vector<ListedPage> pages_;
    std::vector<std::string> lines_;   // a page's line in the list: its title and a space
    std::vector<std::uint32_t> words_; // the words of its title and text
    IndexTotals totals_;
};

} // namespace halcyra

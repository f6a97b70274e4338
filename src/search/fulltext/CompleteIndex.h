#pragma once

#include "SearchData.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace halcyra {

// The complete index: every word of every page, without the 12,400 records of the pair, in
// SQLite's full-text index (FTS5). One file: a table of the pages (their number as the indexer
// counts them, file name and title in UTF-8) and a full-text table with each page's title words
// and text words, by the rule of words (WordRule.h), separated by spaces. Only a space separates
// two words there, so a word keeps every character the rule gave it (os.path.join is one word)
// and a reader sees the words exactly as the rule made them; the words' texts are not kept
// beside the index.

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

// A complete index read by the search window. The results are ranked as a trainee would want
// them: for two words, first the pages where they stand close together; then by relevance (BM25:
// rare words count more than common ones, a page's title ten times its text, a short page more
// than a long one for the same count); pages alike in the course's order.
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
    std::vector<long long> matching(const std::string& query, bool ranked) const;
    sqlite3* db_;
    std::vector<ListedPage> pages_; // by page number; slot 0 and numbers without a page empty
};

} // namespace halcyra

#include "CompleteIndex.h"

#include "FullTextQuery.h"
#include "Search.h"

#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <unordered_set>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace halcyra {
namespace {

// Changed whenever a reader of an older format would read this one wrongly.
constexpr const char* kFormat = "1";
// No course has anywhere near this many pages (files.zr holds 12,400).
constexpr long long kMostPages = 1'000'000;

// Only a space separates words (see the header): the tokenizer takes every other character
// written in a word of the rule as part of the word. Prefix indexes of one to three characters
// keep a search for a word's first letters fast.
constexpr const char* kSchema = R"SQL(
CREATE TABLE about(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE pages(number INTEGER PRIMARY KEY, file TEXT NOT NULL, title TEXT NOT NULL);
CREATE VIRTUAL TABLE words USING fts5(title, text, content='', prefix='1 2 3',
  tokenize="ascii tokenchars '!#$%&''()*+,-./:;<=>?@[\]^_`{|}~""'");
)SQL";

std::string lastError(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

bool run(sqlite3* db, const char* sql, std::string& why) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    why = message ? message : lastError(db);
    sqlite3_free(message);
    return false;
}

} // namespace

struct CompleteIndexWriter::Statement {
    sqlite3_stmt* statement = nullptr;
    ~Statement() { sqlite3_finalize(statement); }
};

std::unique_ptr<CompleteIndexWriter> CompleteIndexWriter::create(const std::filesystem::path& path,
                                                                 std::string& why) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.string().c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE,
                        nullptr) != SQLITE_OK) {
        why = lastError(db);
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<CompleteIndexWriter> writer(new CompleteIndexWriter(db, path));
    // A new file of this run's own, put in place only when whole: no journal is needed, and the
    // disk is flushed once, at the end.
    if (!run(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA page_size=4096;", why) ||
        !run(db, kSchema, why) || !run(db, "BEGIN", why))
        return nullptr;
    writer->addPage_ = std::make_unique<Statement>();
    writer->addWords_ = std::make_unique<Statement>();
    if (sqlite3_prepare_v2(db, "INSERT INTO pages(number, file, title) VALUES(?, ?, ?)", -1,
                           &writer->addPage_->statement, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "INSERT INTO words(rowid, title, text) VALUES(?, ?, ?)", -1,
                           &writer->addWords_->statement, nullptr) != SQLITE_OK) {
        why = lastError(db);
        return nullptr;
    }
    return writer;
}

CompleteIndexWriter::CompleteIndexWriter(sqlite3* db, std::filesystem::path path)
    : db_(db), path_(std::move(path)) {}

CompleteIndexWriter::~CompleteIndexWriter() {
    addPage_.reset();
    addWords_.reset();
    sqlite3_close(db_);
}

bool CompleteIndexWriter::addPage(int number, const std::string& file, const std::string& title,
                                  const std::string& titleWords, const std::string& textWords,
                                  std::string& why) {
    sqlite3_stmt* page = addPage_->statement;
    sqlite3_bind_int(page, 1, number);
    sqlite3_bind_text(page, 2, file.data(), static_cast<int>(file.size()), SQLITE_STATIC);
    sqlite3_bind_text(page, 3, title.data(), static_cast<int>(title.size()), SQLITE_STATIC);
    const bool pageAdded = sqlite3_step(page) == SQLITE_DONE;
    sqlite3_reset(page);
    if (!pageAdded) {
        why = lastError(db_);
        return false;
    }
    ++pages_;
    if (titleWords.empty() && textWords.empty())
        return true;
    sqlite3_stmt* words = addWords_->statement;
    sqlite3_bind_int(words, 1, number);
    sqlite3_bind_text(words, 2, titleWords.data(), static_cast<int>(titleWords.size()),
                      SQLITE_STATIC);
    sqlite3_bind_text(words, 3, textWords.data(), static_cast<int>(textWords.size()),
                      SQLITE_STATIC);
    const bool wordsAdded = sqlite3_step(words) == SQLITE_DONE;
    sqlite3_reset(words);
    if (!wordsAdded)
        why = lastError(db_);
    return wordsAdded;
}

bool CompleteIndexWriter::finish(std::string& why) {
    addPage_.reset();
    addWords_.reset();
    const std::string about = std::string("INSERT INTO about VALUES('format', '") + kFormat +
                              "'), ('pages', '" + std::to_string(pages_) + "');";
    if (!run(db_, about.c_str(), why) ||
        !run(db_, "INSERT INTO words(words) VALUES('optimize'); COMMIT; VACUUM;", why))
        return false;
    if (sqlite3_close(db_) != SQLITE_OK) {
        why = lastError(db_);
        return false;
    }
    db_ = nullptr;
#ifndef _WIN32
    // journal_mode=OFF and synchronous=OFF leave the flush to the disk to us
    const int fd = ::open(path_.c_str(), O_RDONLY);
    const bool flushed = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!flushed) {
        why = "cannot flush it to the disk";
        return false;
    }
#endif
    return true;
}

std::unique_ptr<CompleteIndex> CompleteIndex::open(const std::string& path, std::string& why) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        why = lastError(db);
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<CompleteIndex> index(new CompleteIndex(db));
    sqlite3_stmt* statement = nullptr;
    std::string format;
    if (sqlite3_prepare_v2(db, "SELECT value FROM about WHERE key = 'format'", -1, &statement,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        if (const auto* text = sqlite3_column_text(statement, 0))
            format = reinterpret_cast<const char*>(text);
    sqlite3_finalize(statement);
    if (format != kFormat) {
        why = format.empty() ? "not a complete index (" + lastError(db) + ")"
                             : "a complete index of another format (" + format + ")";
        return nullptr;
    }
    if (sqlite3_prepare_v2(db, "SELECT number, file, title FROM pages ORDER BY number", -1,
                           &statement, nullptr) != SQLITE_OK) {
        why = lastError(db);
        return nullptr;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const long long number = sqlite3_column_int64(statement, 0);
        const auto* file = sqlite3_column_text(statement, 1);
        const auto* title = sqlite3_column_text(statement, 2);
        if (number < 1 || number > kMostPages || !file || !title || !*file)
            continue;
        if (index->pages_.size() <= static_cast<std::size_t>(number))
            index->pages_.resize(static_cast<std::size_t>(number) + 1);
        index->pages_[static_cast<std::size_t>(number)] = {reinterpret_cast<const char*>(file),
                                                           reinterpret_cast<const char*>(title)};
    }
    sqlite3_finalize(statement);
    // A query that cannot be read (a table made otherwise) tells now, not at the first search.
    (void)index->matching("\"probe\"*", true);
    if (sqlite3_errcode(db) != SQLITE_OK && sqlite3_errcode(db) != SQLITE_DONE &&
        sqlite3_errcode(db) != SQLITE_ROW) {
        why = lastError(db);
        return nullptr;
    }
    return index;
}

CompleteIndex::~CompleteIndex() {
    sqlite3_close(db_);
}

std::vector<long long> CompleteIndex::matching(const std::string& query, bool ranked) const {
    std::vector<long long> rows;
    sqlite3_stmt* statement = nullptr;
    const char* sql = ranked ? "SELECT rowid FROM words WHERE words MATCH ?1 "
                               "ORDER BY bm25(words, 10.0, 1.0), rowid"
                             : "SELECT rowid FROM words WHERE words MATCH ?1";
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK)
        return rows;
    sqlite3_bind_text(statement, 1, query.data(), static_cast<int>(query.size()), SQLITE_STATIC);
    while (sqlite3_step(statement) == SQLITE_ROW)
        rows.push_back(sqlite3_column_int64(statement, 0));
    sqlite3_finalize(statement);
    return rows;
}

std::optional<std::vector<FoundPage>> CompleteIndex::find(const std::string& text) const {
    const auto query = fullTextQuery(typedWords(text));
    if (!query)
        return std::nullopt;
    std::vector<long long> rows = matching(query->all, true);
    if (!query->together.empty()) {
        const std::vector<long long> close = matching(query->together, false);
        const std::unordered_set<long long> together(close.begin(), close.end());
        std::stable_partition(rows.begin(), rows.end(),
                              [&](long long row) { return together.count(row) != 0; });
    }
    std::vector<FoundPage> found;
    found.reserve(rows.size());
    for (long long row : rows)
        if (row > 0 && static_cast<std::size_t>(row) < pages_.size() &&
            !pages_[static_cast<std::size_t>(row)].file.empty()) {
            const ListedPage& page = pages_[static_cast<std::size_t>(row)];
            found.push_back({page.file, page.title + " "});
        }
    return found;
}

std::vector<ListedPage> CompleteIndex::listedPages() const {
    std::vector<ListedPage> listed;
    for (const ListedPage& page : pages_)
        if (!page.file.empty())
            listed.push_back(page);
    return listed;
}

} // namespace halcyra

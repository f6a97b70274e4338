#include "CompleteIndex.h"

#include "FullTextQuery.h"
#include "Search.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sqlite3.h>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace halcyra {
namespace {

// Changed whenever a reader of an older format would read this one wrongly. 2: the pages' numbers
// of words, prefix indexes up to five characters.
constexpr const char* kFormat = "2";
// No course has anywhere near this many pages (files.zr holds 12,400).
constexpr long long kMostPages = 1'000'000;

// Only a space separates words (see the header): the tokenizer takes every other character
// written in a word of the rule as part of the word. A typed word of up to five characters is
// looked up in a prefix index of its length, its pages listed ready made; a longer one in the
// words that begin with it, which are few. (The beginning of a thousand words, each on 40 of
// 12,400 pages, takes 4.4 ms to look up in the words, 0.5 ms in a prefix index.)
constexpr const char* kSchema = R"SQL(
CREATE TABLE about(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE pages(number INTEGER PRIMARY KEY, file TEXT NOT NULL, title TEXT NOT NULL,
  words INTEGER NOT NULL);
CREATE VIRTUAL TABLE words USING fts5(title, text, content='', prefix='1 2 3 4 5',
  tokenize="ascii tokenchars '!#$%&''()*+,-./:;<=>?@[\]^_`{|}~""'");
)SQL";
// The index is merged into one piece at the end (finish): its pieces are left unmerged until
// then, unless 64 of them pile up, and are made of 4 MiB of words each rather than 1. With the
// prefix indexes this takes a generated course of 12,400 pages from 4.2 s to 2.6 s (1.6 s without
// the prefix indexes), for 4 MB more at the peak.
constexpr const char* kWriting = R"SQL(
INSERT INTO words(words, rank) VALUES('automerge', 0);
INSERT INTO words(words, rank) VALUES('crisismerge', 64);
INSERT INTO words(words, rank) VALUES('hashsize', 4194304);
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

// The words of a page's title or text as the full-text index counts them: runs of characters
// other than spaces and control characters (the tokenizer takes every other character as part of
// a word, see kSchema).
std::uint32_t wordCount(const std::string& words) {
    std::uint32_t count = 0;
    bool inWord = false;
    for (const char c : words) {
        const auto byte = static_cast<unsigned char>(c);
        const bool part = byte > 0x20 && byte != 0x7f;
        count += part && !inWord;
        inWord = part;
    }
    return count;
}

// What a search collects of each page the index finds (the full-text index calls collectHits for
// each, in the course's order, with this as its argument): a page the page table lists, with its
// hits (FoundHits) for the first kMostRanked pages, and beyond them only whether its title holds
// each word, which is all their order needs (their hits would cost more than the search).
constexpr const char* kCollected = "halcyra-collected";
struct Collected {
    std::vector<FoundHits>& found;
    const std::vector<ListedPage>& pages;
    const std::vector<std::uint32_t>& words;
};

void collectHits(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* result, int argc,
                 sqlite3_value** argv) {
    auto* into =
        argc == 1 ? static_cast<Collected*>(sqlite3_value_pointer(argv[0], kCollected)) : nullptr;
    if (!into) {
        sqlite3_result_error(result, "found_hits: nothing to collect into", -1);
        return;
    }
    FoundHits hits;
    hits.page = api->xRowid(fts);
    const auto slot = static_cast<std::size_t>(hits.page);
    // A page the index holds and the page table does not list is none of the course's.
    if (hits.page <= 0 || slot >= into->pages.size() || into->pages[slot].file.empty())
        return;
    hits.words = into->words[slot];
    const int typed = std::min(api->xPhraseCount(fts), 2);
    Fts5PhraseIter at[2];
    int column[2] = {-1, -1}, offset[2] = {0, 0};
    for (int i = 0; i < typed; ++i) {
        const int rc = api->xPhraseFirst(fts, i, &at[i], &column[i], &offset[i]);
        if (rc != SQLITE_OK) {
            sqlite3_result_error_code(result, rc);
            return;
        }
    }
    if (!ranksFound(into->found.size() + 1)) {
        // A word's hits come title first (column 0), then text.
        for (int i = 0; i < typed; ++i)
            hits.titleHits[static_cast<std::size_t>(i)] = column[i] == 0;
        into->found.push_back(hits);
        return;
    }
    // Both words' hits in the order of the page (column, then offset), each beside the other
    // word's hit before it.
    int lastColumn[2] = {-1, -1}, lastOffset[2] = {0, 0};
    while (column[0] >= 0 || column[1] >= 0) {
        const int i = column[1] >= 0 && (column[0] < 0 || column[1] < column[0] ||
                                         (column[1] == column[0] && offset[1] < offset[0]))
                          ? 1
                          : 0;
        const int other = 1 - i;
        ++(column[i] == 0 ? hits.titleHits : hits.textHits)[static_cast<std::size_t>(i)];
        if (lastColumn[other] == column[i] &&
            offset[i] - lastOffset[other] <= kWordsBetweenTogether + 1)
            hits.together = true;
        lastColumn[i] = column[i];
        lastOffset[i] = offset[i];
        api->xPhraseNext(fts, &at[i], &column[i], &offset[i]);
    }
    into->found.push_back(hits);
}

// SQLite's handle for registering functions of the full-text index on a connection.
fts5_api* fullTextApi(sqlite3* db) {
    fts5_api* api = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_pointer(statement, 1, &api, "fts5_api_ptr", nullptr);
        sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    return api;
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
        !run(db, kSchema, why) || !run(db, kWriting, why) || !run(db, "BEGIN", why))
        return nullptr;
    writer->addPage_ = std::make_unique<Statement>();
    writer->addWords_ = std::make_unique<Statement>();
    if (sqlite3_prepare_v2(db, "INSERT INTO pages(number, file, title, words) VALUES(?, ?, ?, ?)",
                           -1, &writer->addPage_->statement, nullptr) != SQLITE_OK ||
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
    const std::uint32_t wordsOfPage = wordCount(titleWords) + wordCount(textWords);
    sqlite3_bind_int64(page, 4, wordsOfPage);
    const bool pageAdded = sqlite3_step(page) == SQLITE_DONE;
    sqlite3_reset(page);
    if (!pageAdded) {
        why = lastError(db_);
        return false;
    }
    ++pages_;
    // A page without words is no row of the full-text index, so that the pages counted for the
    // ranking (those with words) are its rows.
    if (wordsOfPage == 0)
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
    if (sqlite3_prepare_v2(db, "SELECT number, file, title, words FROM pages ORDER BY number", -1,
                           &statement, nullptr) != SQLITE_OK) {
        why = lastError(db);
        return nullptr;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const long long number = sqlite3_column_int64(statement, 0);
        const auto* file = sqlite3_column_text(statement, 1);
        const auto* title = sqlite3_column_text(statement, 2);
        const long long words = sqlite3_column_int64(statement, 3);
        if (number < 1 || number > kMostPages || !file || !title || !*file || words < 0 ||
            words > UINT32_MAX)
            continue;
        const auto slot = static_cast<std::size_t>(number);
        if (index->pages_.size() <= slot) {
            index->pages_.resize(slot + 1);
            index->lines_.resize(slot + 1);
            index->words_.resize(slot + 1);
        }
        index->pages_[slot] = {reinterpret_cast<const char*>(file),
                               reinterpret_cast<const char*>(title)};
        index->lines_[slot] = index->pages_[slot].title + " ";
        index->words_[slot] = static_cast<std::uint32_t>(words);
        if (words > 0) {
            ++index->totals_.pages;
            index->totals_.words += words;
        }
    }
    sqlite3_finalize(statement);
    // A query that cannot be read (a table made otherwise) tells now, not at the first search.
    std::vector<FoundHits> probe;
    if (!index->prepare(why) || !index->collect("\"probe\"*", probe)) {
        if (why.empty())
            why = lastError(db);
        return nullptr;
    }
    return index;
}

bool CompleteIndex::prepare(std::string& why) {
    fts5_api* api = fullTextApi(db_);
    if (!api) {
        why = "SQLite's full-text index is not at hand";
        return false;
    }
    // found_hits keeps what it collects and answers nothing, so that no row is handed back: one
    // step runs the whole search.
    if (api->xCreateFunction(api, "found_hits", nullptr, collectHits, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db_,
                           "SELECT rowid FROM words WHERE words MATCH ?1 AND found_hits(words, ?2)",
                           -1, SQLITE_PREPARE_PERSISTENT, &collect_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db_, "SELECT count(*) FROM words WHERE words MATCH ?1", -1,
                           SQLITE_PREPARE_PERSISTENT, &count_, nullptr) != SQLITE_OK) {
        why = lastError(db_);
        return false;
    }
    return true;
}

CompleteIndex::~CompleteIndex() {
    sqlite3_finalize(collect_);
    sqlite3_finalize(count_);
    sqlite3_close(db_);
}

bool CompleteIndex::collect(const std::string& query, std::vector<FoundHits>& found) const {
    Collected into{found, pages_, words_};
    sqlite3_bind_text(collect_, 1, query.data(), static_cast<int>(query.size()), SQLITE_STATIC);
    sqlite3_bind_pointer(collect_, 2, &into, kCollected, nullptr);
    int rc;
    while ((rc = sqlite3_step(collect_)) == SQLITE_ROW) {
    }
    sqlite3_reset(collect_);
    sqlite3_clear_bindings(collect_);
    return rc == SQLITE_DONE;
}

long long CompleteIndex::pagesHolding(const std::string& query) const {
    sqlite3_bind_text(count_, 1, query.data(), static_cast<int>(query.size()), SQLITE_STATIC);
    const long long pages =
        sqlite3_step(count_) == SQLITE_ROW ? sqlite3_column_int64(count_, 0) : 0;
    sqlite3_reset(count_);
    sqlite3_clear_bindings(count_);
    return pages;
}

std::optional<std::vector<FoundPage>> CompleteIndex::find(const std::string& text) const {
    const auto query = fullTextQuery(typedWords(text));
    if (!query)
        return std::nullopt;
    std::vector<FoundHits> hits;
    hits.reserve(static_cast<std::size_t>(totals_.pages));
    collect(query->all, hits);
    std::array<long long, 2> pagesWith = {static_cast<long long>(hits.size()), 0};
    if (query->each.size() == 2 && ranksFound(hits.size()))
        for (std::size_t i = 0; i < 2; ++i)
            pagesWith[i] = pagesHolding(query->each[i]);
    orderFound(hits, query->each.size(), totals_, pagesWith);
    std::vector<FoundPage> found;
    found.reserve(hits.size());
    for (const FoundHits& page : hits) {
        const auto slot = static_cast<std::size_t>(page.page);
        found.push_back({pages_[slot].file, lines_[slot]});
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

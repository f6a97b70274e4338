#include "CompleteIndex.h"
#include "CourseIndex.h"
#include "DataFiles.h"
#include "Search.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <sstream>
#include <unistd.h>

using namespace halcyra;
namespace fs = std::filesystem;

namespace {

// A course's pages indexed as halcyra-index indexes them, into both the pair and the complete
// index, and read back as the search window reads them.
class IndexedCourse {
public:
    explicit IndexedCourse(const std::vector<std::pair<std::string, std::string>>& pages) {
        static int made = 0;
        path_ = fs::temp_directory_path() /
                ("halcyra-complete-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        std::string why;
        auto writer = CompleteIndexWriter::create(path_, why);
        EXPECT_TRUE(writer) << why;
        index_.setPageWords([&](int number, const std::string& file, const std::string& title,
                                const std::string& titleWords, const std::string& textWords) {
            EXPECT_TRUE(writer->addPage(number, file, title, titleWords, textWords, why)) << why;
        });
        for (const auto& [file, html] : pages)
            index_.addPage(file, html);
        EXPECT_TRUE(writer->finish(why)) << why;
        complete_ = CompleteIndex::open(path_.string(), why);
        EXPECT_TRUE(complete_) << why;
        PageTable table;
        WordTable words;
        std::istringstream filesIn(index_.filesZr()), wordsIn(index_.wordsZr());
        readFilesTable(filesIn, table);
        readWordsTable(wordsIn, words, true);
        pair_ = std::make_unique<PairFinder>(std::move(table), std::move(words));
    }
    ~IndexedCourse() {
        complete_.reset();
        fs::remove(path_);
    }

    static std::vector<std::string> files(const PageFinder& finder, const std::string& query) {
        std::vector<std::string> out;
        if (const auto found = finder.find(query))
            for (const FoundPage& page : *found)
                out.push_back(page.file);
        return out;
    }
    std::vector<std::string> complete(const std::string& query) const {
        return files(*complete_, query);
    }
    std::vector<std::string> pair(const std::string& query) const { return files(*pair_, query); }
    const CourseIndex& index() const { return index_; }
    const CompleteIndex& completeIndex() const { return *complete_; }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    CourseIndex index_;
    std::unique_ptr<CompleteIndex> complete_;
    std::unique_ptr<PairFinder> pair_;
};

std::string page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
           "</title></head><body>" + body + "</body></html>";
}

std::string pageName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "zr%06d.zr", number);
    return name;
}

// The file names of the pages an SQL query of the complete index gives, in its order.
std::vector<std::string> filesBySql(const fs::path& index, const std::string& sql,
                                    const std::string& query) {
    std::vector<std::string> files;
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_open_v2(index.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_bind_text(statement, 1, query.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(statement) == SQLITE_ROW)
        files.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return files;
}

} // namespace

// Typed as printed, a word finds the page that prints it in the complete index, whatever its
// length, script or punctuation; and a name as printed finds the pages that print it, not those
// holding one of its parts. The pair finds what words.zr can hold.
TEST(CompleteIndex, TheSearchFindsWhatTheTraineeReadsAsPrinted) {
    const struct {
        const char* body;
        const char* typed;
        bool inPair, inComplete;
    } rows[] = {
        {"<p>Use os.path.join() here.</p>", "os.path.join", true, true},
        {"<p>Use os.path.exists and join.</p>", "os.path.join", false, false},
        {"<p>re.subn(pattern)</p>", "re.sub", true, true},
        {"<p>the re module, and a sub-title</p>", "re.sub", false, false},
        {"<p>New in version 3.11.</p>", "3.11", true, true},
        {"<p>Python 3.1 and 11 more</p>", "3.11", false, false},
        {"<p>See PEP 8 for style.</p>", "PEP 8", true, true},
        {"<p>IEEE 754 floating point</p>", "IEEE 754", true, true},
        {"<p>What\xe2\x80\x99s New</p>", "What's New", true, true},
        {"<p>__init__ methods</p>", "__init__", true, true},
        {"<p>U+FFFD REPLACEMENT</p>", "U+FFFD", true, true},
        {"<p>%(asctime)s - %(message)s</p>", "%(asctime)s", true, true},
        {"<p>x86-64 builds</p>", "x86-64", true, true},
        {"<p>Thanks to Miro Hron\xc4\x8dok.</p>", "Hron\xc4\x8dok", true, true},
        {"<p>Thanks to Miro Hron\xc4\x8dok.</p>", "hroncok", true, false},
        {"<p>\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0</p>",
         "\xd0\xbc\xd0\xbe\xd1\x81\xd0\xba", true, true},
        {"<p>\xe4\xb8\xad\xe6\x96\x87</p>", "\xe4\xb8\xad", false, true},
        {"<p>Go to it</p>", "to", false, true},
        {"<p>Ohm&rsquo;s law, the ohm,volt pair</p>", "ohm's,law", true, true},
        {"<div role=\"navigation\"><a>Modules</a></div><p>Text</p>", "modules", false, false},
    };
    for (const auto& row : rows) {
        const IndexedCourse course({{"zr010001.zr", page("Lesson", row.body)},
                                    {"zr010002.zr", page("Other", "<p>unrelated</p>")}});
        const std::vector<std::string> found = {"zr010001.zr"};
        EXPECT_EQ(course.pair(row.typed) == found, row.inPair) << row.body << " | " << row.typed;
        EXPECT_EQ(course.complete(row.typed) == found, row.inComplete)
            << row.body << " | " << row.typed;
    }
}

// A generated course of more words than the 12,400 of words.zr: the pair leaves the rarest out,
// the complete index finds every word on the page that holds it, and a word of every page on all.
TEST(CompleteIndex, HoldsEveryWordOfACourseLargerThanWordsZr) {
    std::vector<std::pair<std::string, std::string>> pages;
    const auto rare = [](int p, int k) {
        return "rare" + std::to_string(p) + "x" + std::to_string(k);
    };
    for (int p = 1; p <= 300; ++p) {
        std::string body = "<p>Common words on every page: motor relay.";
        for (int k = 0; k < 60; ++k)
            body += " " + rare(p, k);
        char name[32];
        std::snprintf(name, sizeof name, "zr%06d.zr", p);
        pages.emplace_back(name, page("Page " + std::to_string(p), body + "</p>"));
    }
    const IndexedCourse course(pages);
    ASSERT_GT(course.index().wordsFound(), kMaxRecords);
    EXPECT_EQ(course.index().wordCount(), kMaxRecords);
    int missingFromPair = 0;
    for (int p = 1; p <= 300; p += 7)
        for (int k = 0; k < 60; k += 3) {
            char name[32];
            std::snprintf(name, sizeof name, "zr%06d.zr", p);
            EXPECT_EQ(course.complete(rare(p, k)), std::vector<std::string>{name}) << rare(p, k);
            missingFromPair += course.pair(rare(p, k)).empty();
        }
    EXPECT_GT(missingFromPair, 0);
    EXPECT_EQ(course.complete("motor relay").size(), 300u);
    EXPECT_EQ(course.completeIndex().listedPages().size(), 300u);
    EXPECT_EQ(course.completeIndex().listedPages()[41].title, "Page 42");
}

// The pages a trainee most likely wants come first: for two words those that hold them together,
// then a page called so before a page that mentions it, rare words weighing more than common ones;
// pages alike in the course's order. Every page holding both words is listed, once.
TEST(CompleteIndex, ResultsAreRankedAsATraineeWantsThem) {
    const IndexedCourse course({
        {"zr010001.zr", page("Wiring", "<p>The motor is wired to the mains through a fuse and a "
                                       "contactor. Later, a relay.</p>")},
        {"zr010002.zr", page("Relays", "<p>A motor relay protects the motor.</p>")},
        {"zr010003.zr", page("Motor relay", "<p>Choosing one.</p>")},
        {"zr010004.zr", page("Sensors", "<p>No such words.</p>")},
        {"zr010005.zr", page("Wiring again", "<p>The motor is wired to the mains through a fuse "
                                             "and a contactor. Later, a relay.</p>")},
    });
    EXPECT_EQ(
        course.complete("motor relay"),
        (std::vector<std::string>{"zr010003.zr", "zr010002.zr", "zr010001.zr", "zr010005.zr"}));
    EXPECT_EQ(course.complete("relay").front(), "zr010003.zr");
    EXPECT_TRUE(course.complete("   ").empty());
    EXPECT_FALSE(course.completeIndex().find("   "));
    EXPECT_EQ(course.completeIndex().find("motor")->front().line, "Motor relay ");
}

// The relevance is the one SQLite's full-text index computes itself (its BM25 over the title and
// the text, the title weighing ten times), and the words stand together where its NEAR finds them:
// on a generated course of pages of many lengths, with common and rare words, names cut into
// parts, and the two words near and far apart, in the title and in the text.
TEST(CompleteIndex, TheRankingIsTheFullTextIndexsOwn) {
    std::mt19937 random(11);
    const char* common[] = {"motor", "motors",       "relay", "relay.coil", "coil",
                            "the",   "os.path.join", "a",     "of"};
    const char* rare[] = {"fuse", "wiring", "wired", "contactor"};
    const auto word = [&] {
        return std::string(random() % 30 == 0 ? rare[random() % std::size(rare)]
                                              : common[random() % std::size(common)]);
    };
    std::vector<std::pair<std::string, std::string>> pages;
    for (int p = 1; p <= 150; ++p) {
        std::string title = "Lesson";
        for (int k = 0, n = static_cast<int>(random() % 3); k < n; ++k)
            title += " " + word();
        std::string body = "<p>";
        for (int k = 0, n = 1 + static_cast<int>(random() % 60); k < n; ++k)
            body +=
                word() + (random() % 5 == 0 ? ", " : " ") + (random() % 3 == 0 ? "filler " : "");
        pages.emplace_back(pageName(p), page(title, body + "</p>"));
    }
    const IndexedCourse course(pages);
    const std::string ranked =
        "SELECT file FROM (SELECT rowid AS page, bm25(words, 10.0, 1.0) AS rank FROM words "
        "WHERE words MATCH ?1) JOIN pages ON number = page ORDER BY rank, page";
    const std::string near = "SELECT file FROM (SELECT rowid AS page FROM words WHERE words MATCH "
                             "'NEAR(' || ?1 || ', 6)') JOIN pages ON number = page";
    const struct {
        const char* typed;
        const char* query;
        const char* together; // the two words for NEAR, for two typed words
    } rows[] = {
        {"motor", "\"motor\"*", nullptr},
        {"coil", "\"coil\"*", nullptr},
        {"wiring", "\"wiring\"*", nullptr},
        {"fuse", "\"fuse\"*", nullptr},
        {"join", "\"join\"*", nullptr},
        {"motor relay", "\"motor\"* AND \"relay\"*", "\"motor\"* \"relay\"*"},
        {"wir motor", "\"wir\"* AND \"motor\"*", "\"wir\"* \"motor\"*"},
        {"fuse contactor", "\"fuse\"* AND \"contactor\"*", "\"fuse\"* \"contactor\"*"},
        {"coil os.path", "\"coil\"* AND \"os.path\"*", "\"coil\"* \"os.path\"*"},
        {"relay relay", "\"relay\"* AND \"relay\"*", "\"relay\"* \"relay\"*"},
    };
    for (const auto& row : rows) {
        std::vector<std::string> expected = filesBySql(course.path(), ranked, row.query);
        if (row.together) {
            const std::vector<std::string> close = filesBySql(course.path(), near, row.together);
            std::stable_partition(expected.begin(), expected.end(), [&](const std::string& f) {
                return std::find(close.begin(), close.end(), f) != close.end();
            });
        }
        ASSERT_GT(expected.size(), 2u) << row.typed;
        EXPECT_EQ(course.complete(row.typed), expected) << row.typed;
    }
}

// A search that finds more pages than are ranked lists those whose titles hold the typed words
// first (both, then one), then the others in the course's order; one page fewer is ranked.
TEST(CompleteIndex, MorePagesThanAreRankedComeByTitleThenInTheCoursesOrder) {
    const int count = static_cast<int>(kMostRanked) + 1;
    std::vector<std::pair<std::string, std::string>> pages;
    for (int p = 1; p <= count; ++p) {
        std::string title = "Page " + std::to_string(p), text;
        if (p == 3)
            title = "Relay";
        if (p == 7)
            title = "Motor relay";
        if (p == 11)
            text = "<p>motor relay coil coil coil</p>";
        else
            text = std::string("<p>motor is far away from the word that comes in the end: relay") +
                   (p == 2 ? "" : " coil") + "</p>";
        pages.emplace_back(pageName(p), page(title, text));
    }
    const IndexedCourse course(pages);
    const auto inCourseOrder = [&](std::vector<int> first) {
        std::vector<std::string> files;
        for (int p : first)
            files.push_back(pageName(p));
        for (int p = 1; p <= count; ++p)
            if (std::find(first.begin(), first.end(), p) == first.end())
                files.push_back(pageName(p));
        return files;
    };
    EXPECT_EQ(course.complete("motor"), inCourseOrder({7}));
    // Page 11 holds the two words together, and still comes in its place.
    EXPECT_EQ(course.complete("relay motor"), inCourseOrder({7, 3}));
    const std::vector<std::string> ranked = course.complete("coil");
    ASSERT_EQ(ranked.size(), kMostRanked);
    EXPECT_EQ(ranked.front(), pageName(11));
}

// A file that is not a complete index of this format is refused with the reason, so that the
// window searches the pair instead.
TEST(CompleteIndex, AFileThatIsNoCompleteIndexIsRefused) {
    const fs::path path =
        fs::temp_directory_path() / ("halcyra-not-index-" + std::to_string(::getpid()));
    const struct {
        std::string bytes;
        const char* why;
    } cases[] = {
        {"not a database at all, just some text that goes on for a while......",
         "not a complete index"},
        {"", "not a complete index"},
    };
    for (const auto& c : cases) {
        std::ofstream(path, std::ios::binary) << c.bytes;
        std::string why;
        EXPECT_FALSE(CompleteIndex::open(path.string(), why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    fs::remove(path);
    std::string why;
    EXPECT_FALSE(CompleteIndex::open(path.string(), why));
    EXPECT_FALSE(why.empty());

    // One of the format before, which lacks what the ranking reads.
    {
        const IndexedCourse course({{"zr010001.zr", page("Lesson", "<p>motor</p>")}});
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(course.path().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "UPDATE about SET value = '1' WHERE key = 'format'", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        EXPECT_FALSE(CompleteIndex::open(course.path().string(), why));
        EXPECT_NE(why.find("a complete index of another format (1)"), std::string::npos) << why;
    }
}

/*
 * Compares the search, the index filter and the history listing with the plain reference versions
 * in LiteralAlgorithms, which serve as the measure of what is right. generate fills page and word
 * tables and a log from a seed, both versions run on the same data, and the small helpers turn
 * page numbers into the lines, titles or file names that the reference returns. Both content and
 * order must agree. Further tests spell out single quirks by hand, and the last one fills the
 * tables to kMaxRecords.
 */
#include "HistoryTitles.h"
#include "IndexFilter.h"
#include "Search.h"
#include "reference/LiteralAlgorithms.h"

#include <gtest/gtest.h>
#include <random>

using namespace halcyra;

namespace {

// A small course with the awkward cases: case variants, duplicates, empty slots, names that
// hold other names ("a.zr" inside "zra.zr"), words that are prefixes of others.
struct Fixture {
    PageTable pages;
    WordTable words;
    std::vector<std::string> log; // the records in the order read
};

// Draws all its choices from one generator, so adding or moving a call of pick changes the data
// that follows for each seed.
Fixture generate(unsigned seed, int pageCount, int wordCount, int logCount, bool gapInFiles) {
    std::mt19937 rng(seed);
    // Gives 0 to n - 1; n must be above zero, as it is the divisor.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // The calls pick(13) and pick(8) below hold the lengths of these two arrays and have to change
    // with them.
    static const char* stems[] = {"motor",      "Motors",      "MOTORISED", "relay",   "coil",
                                  "relay coil", " spaced",     "volt",      "voltage", "a",
                                  "é",          "caf\xC3\xA9", "zr"};
    static const char* names[] = {"a.zr",      "zra.zr",       "zr010001.zr", "ZR010001.ZR",
                                  "mod01a.zr", "zr0100010.zr", "b.zr",        "fig.zr"};
    Fixture f;
    for (int p = 1; p <= pageCount; ++p) {
        // About one slot in ten stays empty by chance; gapInFiles makes sure of one in the middle,
        // page 75 of 150.
        if (pick(10) == 0 || (gapInFiles && p == pageCount / 2))
            continue; // an empty slot
        // A third of the pages take a listed name. The others draw from as many numbers as there
        // are pages, so some files appear twice.
        const std::string file =
            pick(3) == 0 ? names[pick(8)] : "zr" + std::to_string(1000 + pick(pageCount)) + ".zr";
        f.pages.store(p, file, "Title " + std::to_string(p));
    }
    for (int w = 1; w <= wordCount; ++w) {
        if (pick(12) == 0)
            continue;
        const std::string word =
            std::string(stems[pick(13)]) + (pick(2) ? std::to_string(pick(5)) : "");
        std::string list;
        // One to six page numbers, possibly repeated and up to five past the last page, so that
        // lists also name pages that do not exist. n is drawn once, before the first round.
        for (int k = 0, n = 1 + pick(6); k < n; ++k)
            list += std::to_string(1 + pick(pageCount + 5)) + "\t";
        f.words.store(w, word, list);
    }
    // About one record in fifteen is empty. The rest are quoted names, a quarter of them from the
    // list whether or not a page uses that name.
    for (int i = 1; i <= logCount; ++i)
        f.log.push_back(pick(15) == 0
                            ? std::string()
                            : "\"" +
                                  std::string(pick(4) == 0 ? names[pick(8)]
                                                           : f.pages.file(1 + pick(pageCount))) +
                                  "\"");
    return f;
}

std::vector<std::string> linesOf(const SearchIndex& index, const SearchIndex::Listing& l) {
    std::vector<std::string> out;
    for (int p : l.pages)
        out.push_back(index.line(p));
    return out;
}

std::vector<std::string> filesOf(const SearchIndex& index, const SearchIndex::Listing& l) {
    std::vector<std::string> out;
    for (int p : l.pages)
        out.push_back(index.file(p));
    return out;
}

std::vector<std::string> titlesOf(const HistoryListing& h, const PageTable& pages) {
    std::vector<std::string> out;
    for (int p : h.pages)
        out.push_back(pages.title(p));
    return out;
}

std::vector<std::string> filesOf(const HistoryListing& h, const PageTable& pages) {
    const PageNames names(pages);
    std::vector<std::string> out;
    for (int p : h.pages)
        out.push_back(names.file(p));
    return out;
}

} // namespace

TEST(SearchAlgorithms, SearchMatchesTheLiteralAlgorithm) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        Fixture f = generate(seed, 120, 200, 0, false);
        // page numbers beyond the table stay out of the reference's reach
        for (int w = 1; w <= f.words.lastRecord(); ++w) {
            // Each list is written back under its own record number with the word unchanged. This
            // comes before the index is built, so that both searches work on the same lists.
            std::string kept;
            for (long p : reference::literalPageList(f.words.pages(w)))
                if (p <= kMaxRecords)
                    kept += std::to_string(p) + "\t";
            f.words.store(w, f.words.word(w), kept);
        }
        SearchIndex index(f.pages, f.words);
        // The queries vary letter case, also beyond ASCII, as well as spaces, word order and
        // prefixes.
        for (const char* q :
             {"motor", "MOTOR", "mot", "relay coil", "relay   coil voltage", "coil relay", "a", "é",
              "CAF\xC3\x89", "volt", "zr", "nothing", "  motor  ", "a motor"}) {
            const auto fast = index.search(q);
            // the literal algorithm on the words that words.zr can hold ("a" of "a motor" is none)
            std::string required;
            // The words are joined again with single spaces, since the reference takes one string.
            for (const std::string& word : requiredWords(typedWords(q)))
                required += (required.empty() ? "" : " ") + word;
            const auto slow = reference::search(required, f.pages, f.words);
            // A query with words gives a listing even when it finds nothing, as "nothing" does;
            // the query of spaces below gives none at all.
            ASSERT_TRUE(fast);
            EXPECT_EQ(linesOf(index, *fast), slow.lines)
                << "seed " << seed << " query '" << q << "'";
            EXPECT_EQ(filesOf(index, *fast), slow.files)
                << "seed " << seed << " query '" << q << "'";
        }
        EXPECT_FALSE(index.search("   "));
    }
}

TEST(SearchAlgorithms, IndexMatchesTheLiteralAlgorithm) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        // Few pages are enough here, as the filter is built from the words alone.
        const Fixture f = generate(seed, 10, 300, 0, false);
        IndexFilter filter(f.words);
        for (const char* typed :
             {"", "   ", "m", "MO", "motor", " motor ", "relay c", "é", "s", "zz"})
            EXPECT_EQ(filter.matching(typed), reference::index(typed, f.words))
                << "'" << typed << "'";
    }
}

TEST(SearchAlgorithms, HistoryTitlesMatchTheLiteralAlgorithm) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        // Even seeds force the gap in the middle of the files.
        const Fixture f = generate(seed, 150, 0, 150, seed % 2 == 0);
        const HistoryListing fast = buildHistoryListing(f.log, f.pages);
        const auto slow = reference::historyTitles(f.log, f.pages);
        EXPECT_EQ(titlesOf(fast, f.pages), slow.lines) << "seed " << seed;
        EXPECT_EQ(filesOf(fast, f.pages), slow.files) << "seed " << seed;
    }
}

TEST(SearchAlgorithms, TheQuirksByExample) {
    // Slot 4 is left out on purpose: it is the first empty slot, which keeps page 5 out of the
    // history listing.
    PageTable pages;
    pages.store(1, "zra.zr", "Contents");
    pages.store(2, "a.zr", "Page A");
    pages.store(3, "zr010003.zr", "Ohm");
    pages.store(5, "zr010005.zr", "Hidden by the gap");
    const std::vector<std::string> log = {
        "\"zra.zr\"",      // holds both zra.zr and a.zr: two lines
        "\"ZR010003.ZR\"", // letter case does not matter
        "\"zr010005.zr\"", // after the first empty slot of files.zr: no line
    };
    const HistoryListing h = buildHistoryListing(log, pages);
    EXPECT_EQ(titlesOf(h, pages), (std::vector<std::string>{"Contents", "Page A", "Ohm"}));

    WordTable words;
    words.store(1, "motor", "3\t3\t");
    words.store(2, " Motorised ", "1\tx\t99999\t3\t"); // bad pieces passed over
    words.store(3, "motor", "2");                      // no final tab: still read
    SearchIndex index(pages, words);
    // Pages come in the order they are first met, each once: word 1 gives 3, word 2 adds 1 and
    // repeats 3, and word 3 adds 2. Page 1 comes from " Motorised " alone, so the search finds
    // that word despite its leading space, unlike the filter below.
    EXPECT_EQ(filesOf(index, *index.search("MOTOR")),
              (std::vector<std::string>{"zr010003.zr", "zra.zr", "a.zr"}));
    IndexFilter filter(words);
    EXPECT_EQ(filter.matching("mot"), (std::vector<int>{1, 3})); // " Motorised " keeps its space
    EXPECT_EQ(filter.matching(""), (std::vector<int>{1, 2, 3}));
}

// The tables at their limits: 12,400 pages (some sharing a file name) and 12,400 words whose
// lists name the last page; keys that are prefixes of one another across the sorted order.
// The index never holds punctuation, so a word typed with quotes, a comma or a full stop at its
// ends is searched for without them; punctuation inside a word stays, and so do letters beyond
// ASCII.
TEST(SearchAlgorithms, PunctuationAtATypedWordsEndsIsDropped) {
    PageTable pages;
    pages.store(1, "zr010001.zr", "Voltage");
    pages.store(2, "zr010002.zr", "Relay coil");
    pages.store(3, "zr010003.zr", "Caf\xC3\xA9");
    WordTable words;
    words.store(1, "voltage", "1\t2\t");
    words.store(2, "relay", "2\t");
    words.store(3, "coil", "2\t");
    words.store(4, "caf\xC3\xA9", "3\t");
    words.store(5, "rs-485", "1\t");
    SearchIndex index(pages, words);
    // "voltage" lists pages 1 and 2 while "relay" and "coil" list page 2 alone. A query of several
    // words keeps the pages they share, so "voltage - relay" leaves page 2.
    const std::vector<std::string> both = {"zr010001.zr", "zr010002.zr"};
    const std::vector<std::string> relayPage = {"zr010002.zr"};
    const struct {
        const char* typed;
        std::vector<std::string> words;
        std::vector<std::string> found;
    } cases[] = {
        {"\"voltage\"", {"voltage"}, both},
        {"'volt'.", {"volt"}, both},
        {"(voltage),", {"voltage"}, both},
        {"\"relay coil\"", {"relay", "coil"}, relayPage},
        {"relay, coil.", {"relay", "coil"}, relayPage},
        {"\" relay \" coil", {"relay", "coil"}, relayPage}, // a lone quote is no word
        {"voltage - relay", {"voltage", "relay"}, relayPage},
        {"caf\xC3\xA9!", {"caf\xC3\xA9"}, {"zr010003.zr"}},
        {"\"rs-485\"", {"rs-485"}, {"zr010001.zr"}},
    };
    for (const auto& c : cases) {
        // The split into words is checked apart from the search, which tells a wrong split from a
        // wrong lookup. "volt" stays as typed and finds "voltage" as a prefix.
        EXPECT_EQ(typedWords(c.typed), c.words) << c.typed;
        const auto found = index.search(c.typed);
        ASSERT_TRUE(found) << c.typed;
        EXPECT_EQ(filesOf(index, *found), c.found) << c.typed;
    }
    // With no word left after the punctuation is dropped, there is no listing rather than an empty
    // one.
    for (const char* nothing : {"\"\"", " ' ", "...", ""})
        EXPECT_FALSE(index.search(nothing)) << nothing;
}

TEST(SearchAlgorithms, AtTheLimitsTheSearchMatchesTheLiteralAlgorithm) {
    PageTable pages;
    WordTable words;
    // Twelve pages, 1000 to 12000, share one file name; the others have their own, 100000 plus the
    // page number.
    for (int p = 1; p <= kMaxRecords; ++p)
        pages.store(p, p % 1000 == 0 ? "shared.zr" : "zr" + std::to_string(100000 + p) + ".zr",
                    "Title " + std::to_string(p));
    // Word w lists the last page, page w and the page as far from the end as w is from the start.
    // For the last word these are 12400, 12400 and 1, a repeat within one list.
    for (int w = 1; w <= kMaxRecords; ++w)
        words.store(w, (w % 2 ? "w" : "W") + std::to_string(w),
                    std::to_string(kMaxRecords) + "\t" + std::to_string(w) + "\t" +
                        std::to_string(kMaxRecords + 1 - w) + "\t");
    const SearchIndex index(pages, words);
    // "w124" is a prefix of twelve words: 124, 1240 to 1249 and 12400. "w12401" is one past the
    // last word and must give an empty listing.
    for (const char* q : {"w124", "W12400", "w1240 w124", "w99 w9", "w12401"}) {
        const auto fast = index.search(q);
        const auto slow = reference::search(q, pages, words);
        ASSERT_TRUE(fast);
        EXPECT_EQ(linesOf(index, *fast), slow.lines) << q;
        EXPECT_EQ(filesOf(index, *fast), slow.files) << q;
    }
    // The list of word 1000 begins with page 12400, whose file name is 100000 + 12400.
    EXPECT_EQ(filesOf(index, *index.search("w1000")).front(), "zr112400.zr");
}

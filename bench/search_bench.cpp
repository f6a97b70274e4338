// The data-file loaders, the search, the keyword index and the history titles at full scale
// (12,400 pages, 12,400 words with long page lists, 12,400 history records), each beside its
// baseline: the literal algorithm it replaces, or for a loader a plain reader that splits every
// line at its tabs. The search of the complete index (fulltext.db) on the same pages and words,
// beside the pair's. Run with --benchmark_repetitions=5 for medians.

#include "CompleteIndex.h"
#include "HistoryTitles.h"
#include "IndexFilter.h"
#include "Search.h"
#include "TextCase.h"
#include "reference/LiteralAlgorithms.h"

#include <QApplication>
#include <QListView>
#include <QStringListModel>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <unistd.h>
#include <vector>

using namespace halcyra;

namespace {

// The records all benchmarks here share. The generator's fixed seed gives the same tables in every
// run, so figures of different runs compare like with like.
struct FullScale {
    PageTable pages;
    WordTable words;
    std::vector<std::string> log; // the history records in order

    FullScale() {
        std::mt19937 rng(7);
        static const char* stems[] = {"motor",   "relay",  "coil",   "voltage",
                                      "current", "sensor", "ladder", "timer",
                                      "drive",   "fault",  "safety", "transformer"};
        // Records are numbered from 1, as everywhere in this file; page 1 is "zr100001.zr".
        for (int p = 1; p <= kMaxRecords; ++p)
            pages.store(p, "zr" + std::to_string(100000 + p) + ".zr",
                        "Page title " + std::to_string(p));
        for (int w = 1; w <= kMaxRecords; ++w) {
            std::string list;
            // Forty random page numbers, each followed by a tab. A page can come up twice in one
            // list.
            for (int k = 0; k < 40; ++k)
                list += std::to_string(1 + rng() % kMaxRecords) + "\t";
            // The number at the end makes every word different, while about a twelfth of them
            // share each stem and so match a query for it.
            words.store(w, std::string(stems[rng() % 12]) + std::to_string(w), list);
        }
        // Each record is a file name in quotes; literalHistory counts on the opening one. Pages
        // are drawn at random, so some recur and others never appear.
        for (int i = 1; i <= kMaxRecords; ++i)
            log.push_back("\"" + pages.file(1 + static_cast<int>(rng() % kMaxRecords)) + "\"");
    }
};

// Built at the first call and kept to the end of the program; later calls only return it.
const FullScale& data() {
    static const FullScale d;
    return d;
}

// The full-scale tables written out as files.zr and words.zr, once, in a folder of this run's own
// (another run at the same time writes its own), removed at the end.
struct FullScaleFiles {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("halcyra-bench-data-" + std::to_string(::getpid()));
    std::string files = (dir / "files.zr").string();
    std::string words = (dir / "words.zr").string();

    ~FullScaleFiles() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    FullScaleFiles() {
        std::filesystem::create_directories(dir);
        const auto& d = data();
        std::ofstream f(files, std::ios::binary), w(words, std::ios::binary);
        for (int n = 1; n <= kMaxRecords; ++n) {
            f << n << '\t' << d.pages.file(n) << '\t' << d.pages.title(n) << "\r\n";
            w << d.words.word(n) << '\t' << d.words.pages(n) << "\r\n";
        }
    }
};

const FullScaleFiles& files() {
    static const FullScaleFiles f;
    return f;
}

// The same pages and words as the complete index the indexer writes them, once: each page's title
// words and the words whose page lists hold it, so that both searches find the same pages.
struct FullScaleIndex {
    std::unique_ptr<CompleteIndex> index;

    FullScaleIndex() {
        const auto& d = data();
        std::vector<std::string> text(kMaxRecords + 1);
        for (int w = 1; w <= kMaxRecords; ++w)
            for (int page : parsePageList(d.words.pages(w)))
                text[static_cast<std::size_t>(page)] += d.words.word(w) + " ";
        const std::string path = (files().dir / "fulltext.db").string();
        std::string why;
        auto writer = CompleteIndexWriter::create(path, why);
        for (int p = 1; writer && p <= kMaxRecords; ++p)
            if (!writer->addPage(p, d.pages.file(p), d.pages.title(p),
                                 "page title " + std::to_string(p) + " ",
                                 text[static_cast<std::size_t>(p)], why))
                writer.reset();
        if (!writer || !writer->finish(why) || !(index = CompleteIndex::open(path, why)))
            throw std::runtime_error("cannot write the complete index " + path + ": " + why);
    }
};

const CompleteIndex& completeIndex() {
    static const FullScaleIndex i;
    return *i.index;
}

// A new stream and an empty table each time, so opening the file and filling a table from nothing
// are both part of the figure.
void BM_LoadFiles(benchmark::State& state) {
    for (auto _ : state) {
        std::ifstream in(files().files, std::ios::binary);
        PageTable table;
        benchmark::DoNotOptimize(readFilesTable(in, table));
    }
}

void BM_LoadWords(benchmark::State& state) {
    for (auto _ : state) {
        std::ifstream in(files().words, std::ios::binary);
        WordTable table;
        benchmark::DoNotOptimize(readWordsTable(in, table, true));
    }
}

// What any loader must do at least: every line read and split at its tabs, the fields kept.
void BM_SplitLines(benchmark::State& state, bool wordsFile) {
    // Fetched before the timed loop, so writing the files is not counted.
    const std::string& path = wordsFile ? files().words : files().files;
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::vector<std::string>> table;
        table.reserve(kMaxRecords);
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string>& fields = table.emplace_back();
            std::size_t start = 0;
            // Each tab closes a field, and what follows the last one is added after the loop: "a",
            // "b" and "c" joined by tabs give two fields here and the third below. The carriage
            // return stays on the last field, since getline removes only the line feed.
            for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos;
                 start = tab + 1)
                fields.push_back(line.substr(start, tab - start));
            fields.push_back(line.substr(start));
        }
        benchmark::DoNotOptimize(table);
    }
}

// The history titles as described: every log record against every page, one by one.
reference::Listing literalHistory(const std::vector<std::string>& log, const PageTable& pt) {
    // One place more than there are pages, so that page j stands at index j; index 0 is unused.
    std::vector<std::string> recs, files(kMaxRecords + 1);
    // Names and records are trimmed and upper-cased once here, which makes the comparison below
    // blind to case and leaves the double loop with nothing but searching.
    for (const std::string& record : log)
        recs.push_back(upperCased(trimSpaces(record)));
    for (int j = 1; j <= kMaxRecords; ++j)
        files[static_cast<std::size_t>(j)] = upperCased(trimSpaces(pt.file(j)));
    reference::Listing l;
    for (std::size_t i = 0; i < recs.size(); ++i)
        for (int j = 1; j <= kMaxRecords; ++j) {
            // An empty record matches nothing, and an empty file name ends the scan for this
            // record, so pages after the gap are not looked at.
            if (recs[i].empty() || files[static_cast<std::size_t>(j)].empty())
                break;
            // The search starts at the second character, past the opening quote; a name at the
            // very start of a record would not be found. A page visited twice is listed twice, in
            // the order of the log.
            if (recs[i].find(files[static_cast<std::size_t>(j)], 1) != std::string::npos) {
                l.lines.push_back(pt.title(j));
                l.files.push_back(pt.file(j));
            }
        }
    return l;
}

// Passes the page table itself, so whatever the listing has to derive from it is paid for in each
// iteration.
void BM_HistoryTitles(benchmark::State& state) {
    const auto& d = data();
    for (auto _ : state)
        benchmark::DoNotOptimize(buildHistoryListing(d.log, d.pages));
}

// A later showing of the history window: files.zr unchanged, its names kept from the first.
void BM_HistoryTitlesKeptNames(benchmark::State& state) {
    const auto& d = data();
    // Made before the timed loop, so the figure leaves out the preparing of the names; the
    // difference from BM_HistoryTitles shows what keeping them saves.
    const PageNames names(d.pages);
    for (auto _ : state)
        benchmark::DoNotOptimize(buildHistoryListing(d.log, names));
}

void BM_HistoryTitlesLiteral(benchmark::State& state) {
    const auto& d = data();
    for (auto _ : state)
        benchmark::DoNotOptimize(literalHistory(d.log, d.pages));
}

void BM_Search(benchmark::State& state, const char* query) {
    const auto& d = data();
    // Built outside the loop: the figure is that of a query on a ready index, without the cost of
    // making it.
    SearchIndex index(d.pages, d.words);
    for (auto _ : state)
        benchmark::DoNotOptimize(index.search(query));
}

// The search window's search over the complete index: the pages found ranked, their lines made.
void BM_CompleteSearch(benchmark::State& state, const char* query) {
    const CompleteIndex& index = completeIndex();
    for (auto _ : state)
        benchmark::DoNotOptimize(index.find(query));
    state.counters["pages"] = static_cast<double>(index.find(query)->size());
}

// The same over the pair, as the search window runs it (the lines made too).
void BM_PairSearch(benchmark::State& state, const char* query) {
    const auto& d = data();
    const PairFinder finder(d.pages, d.words);
    for (auto _ : state)
        benchmark::DoNotOptimize(finder.find(query));
    state.counters["pages"] = static_cast<double>(finder.find(query)->size());
}

// Works on the bare tables with no index made beforehand, so each iteration bears the whole cost
// of a query.
void BM_SearchLiteral(benchmark::State& state, const char* query) {
    const auto& d = data();
    for (auto _ : state)
        benchmark::DoNotOptimize(reference::search(query, d.pages, d.words));
}

// Typing one letter: the whole table scanned and the list view refilled.
void BM_IndexRebuild(benchmark::State& state) {
    const auto& d = data();
    IndexFilter filter(d.words);
    QStringListModel model;
    QListView view;
    // Lets the view take one row's size for all, instead of measuring thousands of rows.
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.resize(800, 600);
    for (auto _ : state) {
        // Returns the numbers of the matching words, which are turned into display lines below.
        const auto matches = filter.matching("m");
        QStringList lines;
        lines.reserve(static_cast<qsizetype>(matches.size()));
        for (int n : matches)
            lines.push_back(QString::fromStdString(d.words.word(static_cast<std::size_t>(n))) +
                            ' ');
        model.setStringList(lines);
        // The view is never shown and Qt puts off layout until it is needed, so it is forced here
        // to fall within the measured time.
        view.doItemsLayout();
    }
}

// Covers only the matching; no model or view is filled, unlike in BM_IndexRebuild.
void BM_IndexRebuildLiteral(benchmark::State& state) {
    const auto& d = data();
    for (auto _ : state)
        benchmark::DoNotOptimize(reference::index("m", d.words));
}

} // namespace

BENCHMARK(BM_LoadFiles)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SplitLines, files, false)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWords)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SplitLines, words, true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryTitles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryTitlesKeptNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryTitlesLiteral)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Search, one_word, "motor")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchLiteral, one_word, "motor")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Search, two_words, "relay coil")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchLiteral, two_words, "relay coil")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// "motor" begins one word in twelve and finds nearly every page; current5000 is one word, on 40
// pages or a few less. motor12 begins some 40 words, on about 1,600 pages, and with relay on
// about 1,500: fewer than the complete index ranks at most, so these two are ranked.
BENCHMARK_CAPTURE(BM_PairSearch, one_word, "motor")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CompleteSearch, one_word, "motor")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PairSearch, two_words, "relay coil")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CompleteSearch, two_words, "relay coil")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PairSearch, one_word_ranked, "motor12")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CompleteSearch, one_word_ranked, "motor12")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PairSearch, two_words_ranked, "motor12 relay")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CompleteSearch, two_words_ranked, "motor12 relay")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PairSearch, one_whole_word, "current5000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CompleteSearch, one_whole_word, "current5000")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexRebuildLiteral)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Must be set before the QApplication is made, which reads it to choose its platform; with
    // "offscreen" no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The list view in BM_IndexRebuild is a widget, and Qt requires the application object to
    // exist before any widget.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

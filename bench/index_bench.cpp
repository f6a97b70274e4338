// Indexing a generated course of 12,400 pages with halcyra-index's core: pages per second. And
// halcyra-index itself, the whole program, on two costly pages: 4.8 MB of text full of '&' that
// begin no reference, and a page of 50 MB: its speed and its peak memory against the page's size.
#include "CourseIndex.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Pages like a course's: a title, a navigation bar, a few paragraphs of words from a vocabulary of
// 12,000, a footer.
const std::vector<std::string>& generatedCourse() {
    static const std::vector<std::string> pages = [] {
        std::mt19937 random(12400);
        std::vector<std::string> vocabulary;
        for (int i = 0; i < 12000; ++i) {
            std::string word = "q";
            for (int n = i; n > 0 || word.size() < 5; n /= 26)
                word += static_cast<char>('a' + n % 26);
            vocabulary.push_back(word);
        }
        std::uniform_int_distribution<std::size_t> pick(0, vocabulary.size() - 1);
        std::vector<std::string> course;
        for (int p = 0; p < 12400; ++p) {
            std::string html = "<!DOCTYPE html><html><head><meta charset='utf-8'><title>Page " +
                               std::to_string(p) +
                               "</title><style>p{margin:0}</style></head><body><nav><a "
                               "href='a.zr'>Section</a><a href='b.zr'>Next</a></nav><main><h1>";
            html += vocabulary[pick(random)] + " " + vocabulary[pick(random)] + "</h1>";
            for (int para = 0; para < 4; ++para) {
                html += "<p>";
                for (int w = 0; w < 40; ++w)
                    html += vocabulary[pick(random)] + (w % 9 == 8 ? ", " : " ");
                html += "caf&eacute; &amp; r&eacute;sum&eacute;.</p>";
            }
            html += "</main><footer>Course &middot; 2026</footer></body></html>";
            course.push_back(std::move(html));
        }
        return course;
    }();
    return pages;
}

void BM_IndexCourse(benchmark::State& state) {
    const std::vector<std::string>& course = generatedCourse();
    for (auto _ : state) {
        halcyra::CourseIndex index;
        for (std::size_t p = 0; p < course.size(); ++p)
            index.addPage("zr" + std::to_string(p) + ".zr", course[p]);
        benchmark::DoNotOptimize(index.filesZr());
        benchmark::DoNotOptimize(index.wordsZr());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(course.size()));
}
BENCHMARK(BM_IndexCourse)->Unit(benchmark::kMillisecond);

// The costly pages: text where '&' begins no reference and no ';' follows (4.8 MB), and a long
// page of paragraphs, headings and lists (50 MB).
std::string costlyPage(int which) {
    std::string html = "<!DOCTYPE html><html><head><meta charset='utf-8'><title>Costly</title>"
                       "</head><body><p>";
    if (which == 0) {
        const std::string line = "Salt & pepper, volts & amps, R&D & Q&A notes & more words\n";
        while (html.size() < 4800000)
            html += line;
    } else {
        std::mt19937 random(50);
        std::vector<std::string> vocabulary;
        for (int i = 0; i < 3000; ++i) {
            std::string word = "w";
            for (int n = i; n > 0 || word.size() < 5; n /= 26)
                word += static_cast<char>('a' + n % 26);
            vocabulary.push_back(word);
        }
        std::uniform_int_distribution<std::size_t> pick(0, vocabulary.size() - 1);
        while (html.size() < 50000000) {
            html += "<h2>" + vocabulary[pick(random)] + "</h2><p>";
            for (int w = 0; w < 60; ++w)
                html += vocabulary[pick(random)] + (w % 9 == 8 ? ", " : " ");
            html +=
                "caf&eacute; &amp; 4-20mA.</p><ul><li>" + vocabulary[pick(random)] + "</li></ul>\n";
        }
    }
    return html + "</p></body></html>";
}

// One run of the whole halcyra-index program on a course folder: its peak resident memory in MB,
// or nothing when it could not run or failed.
std::optional<double> runIndexTool(const std::string& course, const std::string& out) {
    const std::string binary = INDEX_BINARY;
    char* argv[] = {const_cast<char*>(binary.c_str()), const_cast<char*>(course.c_str()),
                    const_cast<char*>(out.c_str()), nullptr};
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return std::nullopt;
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return usage.ru_maxrss / 1024.0;
}

// Runs the whole program on the course folder written by `write` into `dir`/course: real time,
// and its peak resident memory as the counter peak_MB.
template <typename Write>
double timeIndexTool(benchmark::State& state, const std::filesystem::path& dir, Write write) {
    namespace fs = std::filesystem;
    fs::create_directories(dir / "course");
    write(dir / "course");
    double peakMb = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto peak = runIndexTool((dir / "course").string(), (dir / "out").string());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!peak) {
            state.SkipWithError("halcyra-index failed");
            break;
        }
        peakMb = std::max(peakMb, *peak);
    }
    state.counters["peak_MB"] = peakMb;
    fs::remove_all(dir);
    return peakMb;
}

std::filesystem::path benchFolder(const std::string& what) {
    return std::filesystem::temp_directory_path() /
           ("halcyra-index-bench-" + std::to_string(::getpid()) + "-" + what);
}

// halcyra-index run on a course of the one page: real time, and the counters peak_MB (the
// program's peak resident memory), page_MB, peak_per_page_MB (their ratio) and MB_per_s.
void BM_IndexToolOnCostlyPage(benchmark::State& state) {
    const std::string page = costlyPage(static_cast<int>(state.range(0)));
    const double peakMb = timeIndexTool(state, benchFolder(std::to_string(state.range(0))),
                                        [&](const std::filesystem::path& c) {
                                            std::ofstream(c / "page.zr", std::ios::binary) << page;
                                        });
    const double pageMb = page.size() / 1e6;
    state.counters["page_MB"] = pageMb;
    state.counters["peak_per_page_MB"] = peakMb / pageMb;
    state.counters["MB_per_s"] = benchmark::Counter(
        pageMb * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IndexToolOnCostlyPage)
    ->ArgName("page")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// halcyra-index run on the generated course written as files: pages a second, peak_MB.
void BM_IndexToolOnGeneratedCourse(benchmark::State& state) {
    const std::vector<std::string>& course = generatedCourse();
    timeIndexTool(state, benchFolder("course"), [&](const std::filesystem::path& c) {
        for (std::size_t p = 0; p < course.size(); ++p)
            std::ofstream(c / ("zr" + std::to_string(p) + ".zr"), std::ios::binary) << course[p];
    });
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(course.size()));
}
BENCHMARK(BM_IndexToolOnGeneratedCourse)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

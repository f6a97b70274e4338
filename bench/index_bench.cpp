// Indexing a generated course of 12,400 pages with halcyra-index's core: pages per second.
#include "CourseIndex.h"

#include <benchmark/benchmark.h>
#include <random>
#include <string>
#include <vector>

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

} // namespace

BENCHMARK_MAIN();

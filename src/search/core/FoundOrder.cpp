#include "FoundOrder.h"

#include <algorithm>
#include <cmath>

namespace halcyra {
namespace {

constexpr double kTitleWeight = 10.0;
constexpr double kTextWeight = 1.0;
constexpr double kK1 = 1.2;
constexpr double kB = 0.75;

// A word's weight: the rarer, the more. A word on half the pages or more weighs next to nothing
// (never nothing, so that its count still orders pages alike otherwise).
double weightOf(long long pages, long long pagesWith) {
    const double weight = std::log((pages - pagesWith + 0.5) / (pagesWith + 0.5));
    return weight > 0.0 ? weight : 1e-6;
}

// Computed in the steps and the order SQLite's own ranking takes, so that pages it ranked alike
// stay alike.
double relevance(const FoundHits& page, std::size_t typed, const std::array<double, 2>& weights,
                 double averageWords) {
    double score = 0.0;
    const double length = static_cast<double>(page.words);
    for (std::size_t i = 0; i < typed; ++i) {
        const double count = kTitleWeight * page.titleHits[i] + kTextWeight * page.textHits[i];
        score += weights[i] *
                 ((count * (kK1 + 1.0)) / (count + kK1 * (1 - kB + kB * length / averageWords)));
    }
    return score;
}

std::size_t titleWordsOf(const FoundHits& page) {
    return (page.titleHits[0] > 0 ? 1u : 0u) + (page.titleHits[1] > 0 ? 1u : 0u);
}

} // namespace

void orderFound(std::vector<FoundHits>& found, std::size_t typed, const IndexTotals& totals,
                const std::array<long long, 2>& pagesWith) {
    const auto byPage = [](const FoundHits& a, const FoundHits& b) { return a.page < b.page; };
    typed = std::min<std::size_t>(typed, 2);
    if (!ranksFound(found.size())) {
        // The index gives its pages in the course's order already: sorted only when it did not.
        if (!std::is_sorted(found.begin(), found.end(), byPage))
            std::sort(found.begin(), found.end(), byPage);
        const auto titled = [](const FoundHits& page) { return titleWordsOf(page) > 0; };
        if (std::none_of(found.begin(), found.end(), titled))
            return;
        const auto rest =
            std::stable_partition(found.begin(), found.end(),
                                  [](const FoundHits& page) { return titleWordsOf(page) == 2; });
        std::stable_partition(rest, found.end(), titled);
        return;
    }
    const double pages = static_cast<double>(std::max<long long>(totals.pages, 1));
    // Never nothing, so that a page's score is a number whatever a file says.
    const double averageWords = std::max(static_cast<double>(totals.words) / pages, 1.0);
    std::array<double, 2> weights{};
    for (std::size_t i = 0; i < typed; ++i)
        weights[i] = weightOf(totals.pages, pagesWith[i]);
    struct Ranked {
        bool apart;
        double score;
        FoundHits hits;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(found.size());
    for (const FoundHits& page : found)
        ranked.push_back(
            {typed == 2 && !page.together, relevance(page, typed, weights, averageWords), page});
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.apart != b.apart)
            return b.apart;
        if (a.score != b.score)
            return a.score > b.score;
        return a.hits.page < b.hits.page;
    });
    for (std::size_t i = 0; i < ranked.size(); ++i)
        found[i] = ranked[i].hits;
}

} // namespace halcyra

/*
 * Keeps the upper-cased words and their record numbers in two parallel lists, so position i means
 * the same word in both; matching() scans them in record order and returns the numbers whose key
 * begins with the typed text.
 */
#include "IndexFilter.h"

#include "TextCase.h"
#include "WordRule.h"

namespace halcyra {

IndexFilter::IndexFilter(const WordTable& words) {
    for (int n = 1; n <= words.lastRecord(); ++n) {
        if (words.word(n).empty())
            continue;
        numbers_.push_back(n);
        keys_.push_back(upperCased(words.word(n)));
    }
}

std::vector<int> IndexFilter::matching(const std::string& typed) const {
    const std::string key = upperCased(foldedLetters(trimSpaces(typed)));
    std::vector<int> out;
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i].compare(0, key.size(), key) == 0 && keys_[i].size() >= key.size())
            out.push_back(numbers_[i]);
    return out;
}

} // namespace halcyra

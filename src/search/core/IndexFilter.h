#pragma once

#include "DataFiles.h"

#include <string>
#include <vector>

namespace halcyra {

// The keyword index: the words of words.zr, upper-cased once, narrowed by what the user types.
class IndexFilter {
public:
    explicit IndexFilter(const WordTable& words);

    // The record numbers of the words whose first characters, as many as the trimmed text has,
    // equal it ignoring case; stored words are compared as stored (not trimmed). The text's
    // letters are taken as the rule of words takes them (foldedLetters: "ﬁ" is fi, a decomposed
    // letter is one). An empty text lists every word. Duplicates in words.zr are listed as often
    // as they stand there.
    std::vector<int> matching(const std::string& typed) const;

private:
    std::vector<int> numbers_;
    std::vector<std::string> keys_;
};

} // namespace halcyra

#pragma once

#include <optional>
#include <string>
#include <vector>

namespace halcyra {

// What the complete index is asked for the words typed (see typedWords): its full-text queries.
struct FullTextQuery {
    // The pages holding a word that begins with each typed word.
    std::string all;
    // For each typed word, the pages holding a word that begins with it.
    std::vector<std::string> each;
};
// Nothing when no word was typed.
std::optional<FullTextQuery> fullTextQuery(const std::vector<std::string>& typedWords);

} // namespace halcyra

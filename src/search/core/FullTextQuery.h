#pragma once

#include <optional>
#include <string>
#include <vector>

namespace halcyra {

// What the complete index is asked for the words typed (see typedWords): its full-text queries.
struct FullTextQuery {
    // The pages holding a word that begins with each typed word.
    std::string all;
    // Of those, the ones where the typed words stand close together (within a few words, in
    // either order); empty for one word.
    std::string together;
};
// Nothing when no word was typed.
std::optional<FullTextQuery> fullTextQuery(const std::vector<std::string>& typedWords);

} // namespace halcyra

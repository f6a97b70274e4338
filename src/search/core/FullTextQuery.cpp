#include "FullTextQuery.h"

namespace halcyra {
namespace {

// A word of the rule as the beginning of the stored words it finds: a quoted string (its own
// quotes doubled), so that no character of it is read as the query language's own.
std::string prefixOf(const std::string& word) {
    std::string out = "\"";
    for (char c : word) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"*";
}

} // namespace

std::optional<FullTextQuery> fullTextQuery(const std::vector<std::string>& typedWords) {
    if (typedWords.empty())
        return std::nullopt;
    FullTextQuery query;
    for (const std::string& word : typedWords) {
        query.each.push_back(prefixOf(word));
        query.all += (query.all.empty() ? "" : " AND ") + query.each.back();
    }
    return query;
}

} // namespace halcyra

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

// Words this close (the words between them, a name's parts included) count as standing together.
constexpr int kTogether = 6;

} // namespace

std::optional<FullTextQuery> fullTextQuery(const std::vector<std::string>& typedWords) {
    if (typedWords.empty())
        return std::nullopt;
    FullTextQuery query;
    for (const std::string& word : typedWords)
        query.all += (query.all.empty() ? "" : " AND ") + prefixOf(word);
    if (typedWords.size() > 1) {
        query.together = "NEAR(";
        for (const std::string& word : typedWords)
            query.together += prefixOf(word) + " ";
        query.together += ", " + std::to_string(kTogether) + ")";
    }
    return query;
}

} // namespace halcyra

#pragma once

#include <functional>
#include <optional>
#include <string>

namespace halcyra {

// The titles of the pages in a course's pages folder (zr_cbt/zr/ of a course folder), each read
// from its page as the indexer reads it when asked: nothing for a name that is no page of the
// folder (a name with a folder part or "..", a file that is not there or cannot be read).
std::function<std::optional<std::string>(const std::string& file)>
pageTitlesIn(std::string pagesFolder);

} // namespace halcyra

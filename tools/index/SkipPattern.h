#pragma once

#include <string>

namespace halcyra {

// Whether a page's file name matches a --skip pattern: shell wildcards ('*' any run of
// characters, '?' one character, '[abc]', '[a-z]', '[!abc]' one of or none of a set, '\' taking
// the next character as it is), compared letter for letter.
bool skipPatternMatches(const std::string& pattern, const std::string& name);

// The same matching without the C library's own, for systems that have none.
bool wildcardMatches(const std::string& pattern, const std::string& name);

} // namespace halcyra

#pragma once

#include <string>

namespace halcyra {

// Whether a page's file name matches a --skip pattern, by the shell's wildcards, the same on
// every system: '*' any run of characters, '?' one character, '[abc]', '[a-z]', '[!abc]' or
// '[^abc]' one of or none of a set, with the classes '[[:digit:]]', '[[:alpha:]]', '[[:upper:]]'
// and the others of the C locale (ASCII), '\' taking the next character as it is. Characters are
// those of the UTF-8 names ('?' matches "ü"), compared exactly (letter case counts); a '[' that
// opens no set is itself.
bool skipPatternMatches(const std::string& pattern, const std::string& name);

} // namespace halcyra

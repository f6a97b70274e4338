#include "SkipPattern.h"

#ifndef _WIN32
#include <fnmatch.h>
#endif

namespace halcyra {
namespace {

// Matches the bracket expression starting at pattern[p] (just after '[') against c; returns the
// position after the closing ']', or npos when the bracket is not closed (then '[' is itself).
std::size_t matchBracket(const std::string& pattern, std::size_t p, char c, bool& matched) {
    matched = false;
    bool negated = false;
    if (p < pattern.size() && (pattern[p] == '!' || pattern[p] == '^')) {
        negated = true;
        ++p;
    }
    bool first = true;
    while (p < pattern.size() && (first || pattern[p] != ']')) {
        first = false;
        char low = pattern[p];
        if (low == '\\' && p + 1 < pattern.size())
            low = pattern[++p];
        char high = low;
        if (p + 2 < pattern.size() && pattern[p + 1] == '-' && pattern[p + 2] != ']') {
            p += 2;
            high = pattern[p];
            if (high == '\\' && p + 1 < pattern.size())
                high = pattern[++p];
        }
        const auto u = static_cast<unsigned char>(c);
        if (static_cast<unsigned char>(low) <= u && u <= static_cast<unsigned char>(high))
            matched = true;
        ++p;
    }
    if (p >= pattern.size())
        return std::string::npos;
    matched = matched != negated;
    return p + 1;
}

bool matchFrom(const std::string& pattern, std::size_t p, const std::string& name, std::size_t n) {
    while (p < pattern.size()) {
        const char c = pattern[p];
        if (c == '*') {
            while (p < pattern.size() && pattern[p] == '*')
                ++p;
            if (p == pattern.size())
                return true;
            for (std::size_t from = n; from <= name.size(); ++from)
                if (matchFrom(pattern, p, name, from))
                    return true;
            return false;
        }
        if (n == name.size())
            return false;
        if (c == '?') {
            ++p;
        } else if (c == '[') {
            bool matched = false;
            const std::size_t after = matchBracket(pattern, p + 1, name[n], matched);
            if (after == std::string::npos) { // an unclosed '[' stands for itself
                if (name[n] != '[')
                    return false;
                ++p;
            } else {
                if (!matched)
                    return false;
                p = after;
            }
        } else {
            char literal = c;
            if (c == '\\' && p + 1 < pattern.size())
                literal = pattern[++p];
            if (name[n] != literal)
                return false;
            ++p;
        }
        ++n;
    }
    return n == name.size();
}

} // namespace

bool wildcardMatches(const std::string& pattern, const std::string& name) {
    return matchFrom(pattern, 0, name, 0);
}

bool skipPatternMatches(const std::string& pattern, const std::string& name) {
#ifdef _WIN32
    return wildcardMatches(pattern, name);
#else
    return ::fnmatch(pattern.c_str(), name.c_str(), 0) == 0;
#endif
}

} // namespace halcyra

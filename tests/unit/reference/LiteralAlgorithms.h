/*
 * Answers word searches, index look-ups and history listings by plain scans over the records 1 to
 * kMaxRecords, keeping nothing between calls. A search matches word records by prefix, turns each
 * match's page list into page numbers and collects titles and files in the order met, each file
 * once. Index look-ups return word record numbers instead, and history listings look for page
 * files inside the logged records.
 */
#pragma once

// The search, the index and the history titles exactly as their step-by-step descriptions read:
// slow, quadratic and kept only to check the fast versions against.

#include "DataFiles.h"
#include "TextCase.h"

#include <string>
#include <vector>

namespace halcyra::reference {

inline std::string trim(const std::string& s) {
    return std::string(trimSpaces(s));
}

// Left(s, n) upper-cased equals key (already upper-cased), counting in bytes of upper-cased text.
inline bool startsWithIgnoringCase(const std::string& stored, const std::string& upperKey) {
    const std::string u = upperCased(stored);
    return u.substr(0, upperKey.size()) == upperKey;
}

struct Listing {
    std::vector<std::string> lines, files;
};

// Each number, the last one included, must end in a tab, since the loop stops only when nothing is
// left: "12\t7\t" gives 12, then 7.
inline std::vector<long> literalPageList(std::string rest) {
    std::vector<long> out;
    while (!rest.empty()) {
        const auto tab = rest.find('\t');
        out.push_back(std::stol(rest.substr(0, tab)));
        rest = rest.substr(tab + 1);
    }
    return out;
}

inline Listing search(const std::string& text, const PageTable& pt, const WordTable& wt) {
    Listing l;
    const std::string q = trim(text);
    const auto matches = [&](int n, const std::string& w) {
        // A blank record never matches; without this check an empty query would match it, as an
        // empty prefix fits every word.
        const std::string k = trim(wt.word(n));
        return !k.empty() && startsWithIgnoringCase(k, upperCased(w));
    };
    if (q.find(' ') == std::string::npos) {
        for (int n = 1; n <= kMaxRecords; ++n) {
            if (!matches(n, q))
                continue;
            for (long p : literalPageList(wt.pages(n))) {
                const std::string& f = pt.file(p);
                // Starting from true for a page without a file keeps it out of the list just as a
                // duplicate is.
                bool seen = f.empty();
                for (const auto& listed : l.files)
                    seen = seen || listed == f;
                if (!seen) {
                    l.lines.push_back(pt.title(p) + " ");
                    l.files.push_back(f);
                }
            }
        }
        return l;
    }
    const std::string w1 = q.substr(0, q.find(' '));
    const std::string rest = trim(q.substr(q.find(' ') + 1));
    // Words after the second are ignored: "ohm law test" searches for "ohm" and "law".
    const std::string w2 =
        rest.find(' ') == std::string::npos ? rest : rest.substr(0, rest.find(' '));
    std::vector<std::pair<std::string, std::string>> candidates;
    std::vector<std::string> second;
    for (int n = 1; n <= kMaxRecords; ++n)
        if (matches(n, w1))
            for (long p : literalPageList(wt.pages(n)))
                candidates.push_back({pt.file(p), pt.title(p)});
    for (int n = 1; n <= kMaxRecords; ++n)
        if (matches(n, w2))
            for (long p : literalPageList(wt.pages(n)))
                second.push_back(pt.file(p));
    // The first word's matches set the order and supply the titles; the second word's only decide
    // which files stay.
    for (const auto& [file, title] : candidates) {
        if (file.empty())
            continue;
        bool inSecond = false, listed = false;
        for (const auto& s : second)
            inSecond = inSecond || s == file;
        for (const auto& f : l.files)
            listed = listed || f == file;
        if (inSecond && !listed) {
            l.lines.push_back(title + " ");
            l.files.push_back(file);
        }
    }
    return l;
}

inline std::vector<int> index(const std::string& typed, const WordTable& wt) {
    const std::string q = upperCased(trim(typed));
    std::vector<int> out;
    // Stored words are compared untrimmed here, unlike in the search, and a blank query returns
    // every non-empty record.
    for (int i = 1; i <= kMaxRecords; ++i)
        if (!wt.word(i).empty() && upperCased(wt.word(i)).substr(0, q.size()) == q &&
            upperCased(wt.word(i)).size() >= q.size())
            out.push_back(i);
    return out;
}

inline Listing historyTitles(const std::vector<std::string>& log, const PageTable& pt) {
    Listing l;
    for (const std::string& record : log) {
        for (int j = 1; j <= kMaxRecords; ++j) {
            const std::string rec = upperCased(trim(record));
            const std::string file = upperCased(trim(pt.file(j)));
            // The first page without a file ends the scan for this record, so pages after a gap
            // are not reached.
            if (rec.empty() || file.empty())
                break;
            // Looking from position 1 means a file name at the very start does not count: "/A.HTM"
            // contains "A.HTM", but "A.HTM" alone gives nothing. Repeated visits are listed again.
            if (rec.size() > 1 && rec.find(file, 1) != std::string::npos) {
                l.lines.push_back(pt.title(j));
                l.files.push_back(trim(pt.file(j)));
            }
        }
    }
    return l;
}

} // namespace halcyra::reference

/*
 * Turns notes into the text of the notes file and reads them back, keeping what is whole in a
 * damaged one. Writing sorts the notes and puts each under a record line with its four byte
 * lengths and check sum. Reading settles the header first, then walks from record to record; one
 * is taken only when its lengths, check sum, line feeds and field limits all agree. After a bad
 * one the walk resumes at the next line that starts like a record, and the result is marked
 * Damaged.
 */
#include "NotesFormat.h"

#include "NoteText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>

namespace halcyra {
namespace {

constexpr std::string_view kHeaderWord = "halcyra-notes ";
constexpr int kVersion = 1;
constexpr std::string_view kRecordWord = "note ";
constexpr std::size_t kCourseBytesLimit = 65536;
constexpr std::size_t kPageBytesLimit = 1024;
// A character takes at most four bytes in UTF-8.
constexpr std::size_t kTextBytesLimit = 4 * kNoteCharacterLimit;

// The table holds the effect of each byte value and is built once, on the first call; each byte of
// the input then costs one lookup. The text "123456789" gives cbf43926.
std::uint32_t crc32(std::string_view bytes) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char b : bytes)
        c = table[(c ^ static_cast<unsigned char>(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Fills from the last digit back, so small values keep their leading zeros: 0x1A2B becomes
// "00001a2b". The digits are lower case because checkIn takes no others.
std::string hex8(std::uint32_t value) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(8, '0');
    for (int i = 7; i >= 0; --i, value >>= 4)
        out[static_cast<std::size_t>(i)] = digits[value & 0xF];
    return out;
}

// The exact bytes the check sum covers and the lengths measure; recordAt splits them in this same
// order.
std::string body(const Note& n) {
    return n.course + '\n' + n.page + '\n' + n.title + '\n' + n.text + '\n';
}

// A decimal count as the writer writes it: digits only, no more than the file could hold.
std::optional<std::size_t> countIn(std::string_view s) {
    // Seven digits keep the value at 9999999 or less, so neither this sum nor the total of four
    // lengths can overflow. "0" passes, "07" does not.
    if (s.empty() || s.size() > 7 || (s.size() > 1 && s.front() == '0'))
        return std::nullopt;
    std::size_t n = 0;
    for (const char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    return n;
}

std::optional<std::uint32_t> checkIn(std::string_view s) {
    if (s.size() != 8)
        return std::nullopt;
    std::uint32_t v = 0;
    for (const char c : s) {
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0)
            return std::nullopt;
        v = (v << 4) | static_cast<std::uint32_t>(d);
    }
    return v;
}

// Two spaces in a row yield an empty word, which countIn and checkIn refuse, so a record line must
// have single spaces.
std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start <= line.size()) {
        const auto space = line.find(' ', start);
        const auto end = space == std::string_view::npos ? line.size() : space;
        words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

struct Record {
    Note note;
    std::size_t end = 0;
};

// The whole record that begins at `at`, or nothing.
std::optional<Record> recordAt(std::string_view file, std::size_t at) {
    const auto eol = file.find('\n', at);
    if (eol == std::string_view::npos)
        return std::nullopt;
    const std::string_view line = file.substr(at, eol - at);
    if (!line.starts_with(kRecordWord))
        return std::nullopt;
    const auto words = wordsOf(line.substr(kRecordWord.size()));
    if (words.size() != 5)
        return std::nullopt;
    std::array<std::size_t, 4> sizes{};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto n = countIn(words[i]);
        if (!n)
            return std::nullopt;
        sizes[i] = *n;
    }
    const auto check = checkIn(words[4]);
    if (!check)
        return std::nullopt;
    // The one added to each size is the field's line feed: sizes 3, 4, 0 and 5 make 16 bytes.
    std::size_t length = 0;
    for (const std::size_t s : sizes)
        length += s + 1;
    const std::size_t start = eol + 1;
    // Compared with what remains after the record line; eol lies inside the file, so the
    // subtraction cannot wrap below zero.
    if (length > file.size() - start)
        return std::nullopt;
    const std::string_view all = file.substr(start, length);
    if (crc32(all) != *check)
        return std::nullopt;
    std::array<std::string, 4> fields;
    std::size_t p = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // The check sum covers the fields but not their lengths, so lengths that add up to the
        // right total yet split the fields elsewhere are caught here. The index stays within
        // `all`, whose last byte is the fourth field's line feed.
        if (all[p + sizes[i]] != '\n')
            return std::nullopt;
        fields[i] = std::string(all.substr(p, sizes[i]));
        p += sizes[i] + 1;
    }
    Record r{{fields[0], fields[1], fields[2], fields[3]}, start + length};
    // A matching check sum only shows the bytes are as written; the limits on page name and sizes
    // are tested as well.
    if (!keepableNote(r.note))
        return std::nullopt;
    return r;
}

bool keepablePage(std::string_view page) {
    if (page.empty() || page.size() > kPageBytesLimit || page.front() == '/')
        return false;
    for (const char c : page) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '?' ||
            c == '#')
            return false;
    }
    // Every part of the name between slashes: none leads out of the course's folder.
    std::size_t start = 0;
    // The test is <= so that a slash at the end leaves one more, empty part: "a/" is refused just
    // like "a//b".
    while (start <= page.size()) {
        const auto slash = page.find('/', start);
        const auto end = slash == std::string_view::npos ? page.size() : slash;
        const std::string_view part = page.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

// Both text limits count: 10001 ASCII letters fit the byte limit but fail the character count. The
// cheap byte test comes first, so an oversized text is never walked.
bool keepableNote(const Note& n) {
    return !n.course.empty() && n.course.size() <= kCourseBytesLimit && keepablePage(n.page) &&
           n.title.size() <= kTitleBytesLimit && !n.text.empty() &&
           n.text.size() <= kTextBytesLimit && characterCount(n.text) <= kNoteCharacterLimit;
}

std::string formatNotesFile(std::vector<Note> notes) {
    // Sorted by course, then page, so the order in which the caller holds its notes does not
    // decide their order in the file.
    std::sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) {
        return std::tie(a.course, a.page) < std::tie(b.course, b.page);
    });
    std::string out = std::string(kHeaderWord) + std::to_string(kVersion) + '\n';
    for (const Note& n : notes) {
        const std::string all = body(n);
        out += std::string(kRecordWord) + std::to_string(n.course.size()) + ' ' +
               std::to_string(n.page.size()) + ' ' + std::to_string(n.title.size()) + ' ' +
               std::to_string(n.text.size()) + ' ' + hex8(crc32(all)) + '\n' + all;
    }
    return out;
}

ReadNotes parseNotesFile(std::string_view file) {
    ReadNotes read;
    if (file.empty())
        return read;
    std::size_t at = 0;
    const auto eol = file.find('\n');
    const std::string_view first = file.substr(0, eol);
    if (first.starts_with(kHeaderWord) && eol != std::string_view::npos) {
        const auto version = countIn(first.substr(kHeaderWord.size()));
        // Tested before any record is read: a newer file comes back with no notes and its state as
        // Newer, not Damaged.
        if (version && *version > static_cast<std::size_t>(kVersion)) {
            read.state = ReadNotes::State::Newer;
            return read;
        }
        // With an unreadable or older version `at` stays 0, and the loop below still looks for
        // whole records from the start of the file.
        if (version == static_cast<std::size_t>(kVersion))
            at = eol + 1;
        else
            read.state = ReadNotes::State::Damaged;
    } else {
        read.state = ReadNotes::State::Damaged;
    }
    // Maps course and page to the note's index in read.notes. A later record for the same page
    // replaces the earlier one in its place, so a page has one note at most.
    std::map<std::pair<std::string, std::string>, std::size_t> placeOf;
    while (at < file.size()) {
        if (auto record = recordAt(file, at)) {
            const auto key = std::make_pair(record->note.course, record->note.page);
            if (const auto found = placeOf.find(key); found != placeOf.end()) {
                read.notes[found->second] = std::move(record->note);
            } else {
                placeOf.emplace(key, read.notes.size());
                read.notes.push_back(std::move(record->note));
            }
            at = record->end;
            continue;
        }
        read.state = ReadNotes::State::Damaged;
        // The search includes the line feed, so only "note " at the start of a line matches. The
        // next try begins after it, always beyond `at`, so the loop moves forward even through
        // damage.
        const auto next = file.find(std::string_view("\nnote "), at);
        if (next == std::string_view::npos)
            break;
        at = next + 1;
    }
    return read;
}

} // namespace halcyra

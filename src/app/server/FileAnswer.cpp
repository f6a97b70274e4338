/*
 * Turns a file's size and modification time into the validators HTTP compares, and judges a
 * request's conditional and range headers against them. httpDate and entityTag write the two
 * validators; isNotModified and answerRange read them back from the request, through
 * parseHttpDate, split and digits. The functions share no changing state and open no file: each
 * result depends on its arguments alone. A header that cannot be read is no error here: it leads
 * to the full answer, which is correct for any client.
 */
#include "FileAnswer.h"

#include "AsciiText.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <limits>
#include <vector>

namespace halcyra {
namespace {

using namespace std::chrono;

constexpr std::array<std::string_view, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 7> kLongDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A header's optional white space.
std::string_view trim(std::string_view s) {
    return trimmed(s, " \t");
}

// A run of digits as a number; a number too large for 64 bits stays at the largest value, which
// lies beyond any file.
std::optional<std::uint64_t> digits(std::string_view s) {
    if (s.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    for (char c : s) {
        if (!isDigit(c))
            return std::nullopt;
        const auto d = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, so the product cannot wrap. Once at the largest value it
        // stays there, while the loop still runs on to refuse a later character that is no digit.
        value = value > (most - d) / 10 ? most : value * 10 + d;
    }
    return value;
}

// Gives at least one part, an empty one for empty input, and keeps empty parts between separators,
// so callers skip those themselves. The parts are views into the text of `s` and last no longer
// than it.
std::vector<std::string_view> split(std::string_view s, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = s.find(separator);
        parts.push_back(trim(s.substr(0, at)));
        if (at == std::string_view::npos)
            return parts;
        s.remove_prefix(at + 1);
    }
}

// The opaque part of an entity tag ("W/" dropped: the weak comparison of If-None-Match).
std::string_view opaqueTag(std::string_view tag) {
    if (tag.starts_with("W/"))
        tag.remove_prefix(2);
    return tag;
}

bool ifRangeMatches(std::string_view ifRange, const FileVersion& version) {
    ifRange = trim(ifRange);
    if (ifRange.starts_with("W/"))
        return false; // a weak tag never allows a part
    if (ifRange.starts_with('"'))
        return ifRange == entityTag(version);
    // A date must equal the file's to the second, not merely be as late: a part may only be joined
    // to bytes of the very same version. A date that cannot be read matches nothing.
    const auto date = parseHttpDate(ifRange);
    return date && *date == version.modifiedSeconds;
}

} // namespace

std::string httpDate(std::int64_t secondsSinceEpoch) {
    const sys_seconds time{seconds{secondsSinceEpoch}};
    // Rounded down, not toward zero, so that times before 1970 keep a clock that is not negative:
    // -1 is 23:59:59 on Wed, 31 Dec 1969.
    const sys_days day = floor<days>(time);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> clock{time - day};
    const int yearNumber = static_cast<int>(ymd.year());
    const std::string_view weekDay = kDays[weekday{day}.c_encoding()];
    const std::string_view month = kMonths[static_cast<unsigned>(ymd.month()) - 1];
    // The fixed layout below has room for exactly four digits of year, so other years are
    // formatted at whatever length they need.
    if (yearNumber < 0 || yearNumber > 9999) {
        char text[48];
        // The names can be passed as C strings because each view covers a whole literal, with its
        // ending zero.
        std::snprintf(text, sizeof text, "%s, %02u %s %04d %02d:%02d:%02d GMT", weekDay.data(),
                      static_cast<unsigned>(ymd.day()), month.data(), yearNumber,
                      static_cast<int>(clock.hours().count()),
                      static_cast<int>(clock.minutes().count()),
                      static_cast<int>(clock.seconds().count()));
        return text;
    }
    // Written by hand: every answer carries one or two of these.
    std::string text = "Sun, 00 Jan 0000 00:00:00 GMT";
    // Fills `width` places from the right, with leading zeros: put(5, 7, 2) writes 7 at place 6,
    // then 0 at place 5. The places are those of the pattern text above, so the two must change
    // together.
    const auto put = [&](std::size_t at, unsigned value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            text[at + static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
    };
    text.replace(0, 3, weekDay);
    put(5, static_cast<unsigned>(ymd.day()), 2);
    text.replace(8, 3, month);
    put(12, static_cast<unsigned>(yearNumber), 4);
    put(17, static_cast<unsigned>(clock.hours().count()), 2);
    put(20, static_cast<unsigned>(clock.minutes().count()), 2);
    put(23, static_cast<unsigned>(clock.seconds().count()), 2);
    return text;
}

std::optional<std::int64_t> parseHttpDate(std::string_view text) {
    // The three forms share their pieces: a week day, the day and year as numbers (the day
    // first), the month's name, the time with two colons and, but for the oldest, "GMT".
    std::vector<std::string_view> tokens;
    std::size_t start = 0;
    // Runs one step past the last character, so that the final token is closed like the others.
    // Separators in a row, as in ", ", make no empty token.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ' || text[i] == ',' || text[i] == '-') {
            if (i > start)
                tokens.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    std::optional<unsigned> month;
    std::optional<std::uint64_t> day, yearNumber;
    std::size_t yearDigits = 0;
    std::optional<std::string_view> time;
    bool weekDay = false;
    // Each token must fill a piece still missing, or the whole date is refused; a second month or
    // a second time is therefore an error. "Tuesday, 02-Jan-24 10:00:00 GMT" gives the week day,
    // day 2, month 1, year 24 and the time.
    for (const std::string_view token : tokens) {
        bool known = false;
        for (unsigned m = 0; m < kMonths.size() && !known; ++m)
            if (token == kMonths[m] && !month) {
                month = m + 1;
                known = true;
            }
        for (std::size_t d = 0; d < kDays.size() && !known; ++d)
            if ((token == kDays[d] || token == kLongDays[d]) && !weekDay)
                weekDay = known = true;
        if (!known && token == "GMT")
            known = true;
        if (!known && token.size() == 8 && token[2] == ':' && token[5] == ':' && !time)
            time = token, known = true;
        // The first short number is the day and only a later one can be the year, which tells 02
        // from 24 in "02-Jan-24".
        if (!known && (token.size() == 1 || token.size() == 2) && !day)
            day = digits(token), known = day.has_value();
        else if (!known && (token.size() == 2 || token.size() == 4) && day && !yearNumber)
            yearNumber = digits(token), yearDigits = token.size(), known = yearNumber.has_value();
        if (!known)
            return std::nullopt;
    }
    if (!month || !day || !yearNumber || !time || !weekDay)
        return std::nullopt;
    const auto hour = digits(time->substr(0, 2)), minute = digits(time->substr(3, 2)),
               second = digits(time->substr(6, 2));
    // Second 60 is let through for leap seconds; the sum below then carries it into the next
    // minute.
    if (!hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 60)
        return std::nullopt;
    // The number of digits decides, not the value: "24" becomes 2024, while "0024" stays the year
    // 24.
    auto fullYear = static_cast<int>(*yearNumber);
    if (yearDigits == 2) // two-digit years of the oldest forms: 1970 to 2069
        fullYear += fullYear < 70 ? 2000 : 1900;
    const year_month_day ymd{year{fullYear}, std::chrono::month{*month},
                             std::chrono::day{static_cast<unsigned>(*day)}};
    // Refuses days the month does not have, such as 0, 31 April, or 29 February outside a leap
    // year.
    if (!ymd.ok())
        return std::nullopt;
    const auto dayStart = sys_days{ymd}.time_since_epoch();
    return duration_cast<seconds>(dayStart).count() +
           static_cast<std::int64_t>(*hour * 3600 + *minute * 60 + *second);
}

// Made from size and time alone, so the file need not be read: size 418 and 255 ticks give 1a2-ff
// between quotes. The same version must give the same text, since tags are compared as strings.
std::string entityTag(const FileVersion& version) {
    char tag[36]; // two 64-bit numbers in hexadecimal, a dash and the quotes
    std::size_t length = 0;
    const auto hex = [&](std::uint64_t value) {
        // Counts the digits needed, at least one so that zero is written as 0. The bound of 16
        // also keeps the shift below 64 bits, beyond which it would be undefined.
        int digits = 1;
        while (digits < 16 && (value >> (4 * digits)) != 0)
            ++digits;
        while (digits-- > 0)
            tag[length++] = "0123456789abcdef"[(value >> (4 * digits)) & 15];
    };
    tag[length++] = '"';
    hex(version.size);
    tag[length++] = '-';
    hex(static_cast<std::uint64_t>(version.modifiedTicks));
    tag[length++] = '"';
    return std::string(tag, length);
}

bool isNotModified(std::optional<std::string_view> ifNoneMatch,
                   std::optional<std::string_view> ifModifiedSince, const FileVersion& version) {
    // When tags are given they decide alone, and the date is not looked at even if no tag matches:
    // a tag tells apart changes that a date in whole seconds cannot.
    if (ifNoneMatch) {
        const std::string ours = entityTag(version);
        for (const std::string_view tag : split(*ifNoneMatch, ','))
            if (tag == "*" || opaqueTag(tag) == ours)
                return true;
        return false;
    }
    if (ifModifiedSince) {
        const auto since = parseHttpDate(trim(*ifModifiedSince));
        return since && version.modifiedSeconds <= *since;
    }
    return false;
}

RangeAnswer answerRange(std::string_view range, std::optional<std::string_view> ifRange,
                        const FileVersion& version) {
    const RangeAnswer whole;
    // The client holds a part of another version, so a further part would not fit it: it gets the
    // whole file.
    if (ifRange && !ifRangeMatches(*ifRange, version))
        return whole;
    range = trim(range);
    const auto equals = range.find('=');
    if (equals == std::string_view::npos ||
        !equalsIgnoringAsciiCase(trim(range.substr(0, equals)), "bytes"))
        return whole;
    std::vector<std::string_view> ranges;
    for (const std::string_view asked : split(range.substr(equals + 1), ','))
        if (!asked.empty()) // a list may hold empty elements
            ranges.push_back(asked);
    // Several ranges are answered with the whole file, which HTTP allows and no player asks for.
    if (ranges.size() != 1)
        return whole;
    const std::string_view asked = ranges.front();
    const auto dash = asked.find('-');
    if (dash == std::string_view::npos)
        return whole;
    const auto firstText = trim(asked.substr(0, dash)), lastText = trim(asked.substr(dash + 1));
    // Starts as unsatisfiable, so the early returns below refuse the range; only a range that
    // overlaps the file becomes a part. Both ends are inclusive.
    RangeAnswer answer;
    answer.kind = RangeAnswer::Kind::Unsatisfiable;
    if (firstText.empty()) { // the last N bytes
        const auto count = digits(lastText);
        if (!count)
            return whole;
        // An empty file has no last byte to give; leaving here also keeps the size - 1 further
        // down from wrapping.
        if (*count == 0 || version.size == 0)
            return answer;
        // Asking for more than there is gives the whole file as a part: of 1000 bytes, "-200"
        // starts at 800 and "-5000" at 0.
        answer.first = version.size - std::min(*count, version.size);
    } else {
        const auto first = digits(firstText);
        // An open end counts as the largest number and is cut to the file's last byte below:
        // "500-" of 1000 bytes becomes 500 to 999.
        const auto last =
            lastText.empty()
                ? std::optional<std::uint64_t>(std::numeric_limits<std::uint64_t>::max())
                : digits(lastText);
        if (!first || !last || *last < *first)
            return whole; // malformed: the header is ignored
        // Comes after the check for malformed ranges, so "5000-10" is ignored rather than refused.
        // It also catches every range of an empty file before size - 1 is taken.
        if (*first >= version.size)
            return answer;
        answer.first = *first;
        answer.last = std::min(*last, version.size - 1);
        answer.kind = RangeAnswer::Kind::Part;
        return answer;
    }
    answer.last = version.size - 1;
    answer.kind = RangeAnswer::Kind::Part;
    return answer;
}

} // namespace halcyra

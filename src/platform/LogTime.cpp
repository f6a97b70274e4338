/*
 * Writes a moment as 23 characters, such as 1970-01-01T00:00:00.000, using integer arithmetic
 * alone. The offset is added first, then days and time of day are split. No terminating zero is
 * written.
 */
#include "LogTime.h"

namespace halcyra {
namespace {

// Division rounding toward minus infinity, for moments before 1970.
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    // Plain division truncates toward zero. One millisecond before 1970 must give day -1, so that
    // inDay is 86399999, or 23:59:59.999.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

void writeDigits(char* out, std::int64_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

} // namespace

void writeLogTime(char* out, std::int64_t unixMilliseconds, std::int64_t utcOffsetSeconds) {
    const std::int64_t ms = unixMilliseconds + utcOffsetSeconds * 1000;
    const std::int64_t days = floorDiv(ms, 86400000);
    const std::int64_t inDay = ms - days * 86400000;
    // The civil date of a day count from 1970-01-01, in eras of 400 years (146097 days).
    const std::int64_t z = days + 719468;
    // Days are counted from 1 March of year 0, which puts a leap day at the end of its year.
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t dayOfEra = z - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Day 306 gives month 10 and day 1, which is 1 January; January and February therefore add one
    // to the year below.
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153; // March is 0
    const std::int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const std::int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2);

    writeDigits(out, year, 4);
    out[4] = '-';
    writeDigits(out + 5, month, 2);
    out[7] = '-';
    writeDigits(out + 8, day, 2);
    out[10] = 'T';
    writeDigits(out + 11, inDay / 3600000, 2);
    out[13] = ':';
    writeDigits(out + 14, inDay / 60000 % 60, 2);
    out[16] = ':';
    writeDigits(out + 17, inDay / 1000 % 60, 2);
    out[19] = '.';
    writeDigits(out + 20, inDay % 1000, 3);
}

} // namespace halcyra

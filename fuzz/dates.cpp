// Date and time-of-day reading on arbitrary text, under all three regional date orders and under
// locales' own short forms; and the decoding of arbitrary text as a locale's pattern.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "database/dates.h"
#include "database/fixtures.h"
#include "fuzz_support.h"

namespace {

using fs::CalendarDate;
using fs::DateOrder;

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

std::string twoDigits(int n) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

// The same day written numerically in the given order, with a four-digit year.
std::string written(const CalendarDate& d, DateOrder order, const char* sep) {
    char year[16];
    std::snprintf(year, sizeof year, "%04d", d.year);
    switch (order) {
    case DateOrder::DMY: return twoDigits(d.day) + sep + twoDigits(d.month) + sep + year;
    case DateOrder::MDY: return twoDigits(d.month) + sep + twoDigits(d.day) + sep + year;
    case DateOrder::YMD: return std::string(year) + sep + twoDigits(d.month) + sep + twoDigits(d.day);
    }
    return {};
}

// The form's fields stand in the order the form names (a pattern such as "yy.dd.MM" does not: its
// own form reads the fields where it has them, the order only approximates it).
bool fieldsInOrder(const fs::ShortDateForm& form) {
    using Kind = fs::PatternPiece::Kind;
    std::vector<Kind> fields;
    for (const fs::PatternPiece& p : form.pieces)
        if (p.kind != Kind::Literal) fields.push_back(p.kind);
    switch (form.order) {
    case DateOrder::DMY: return fields == std::vector<Kind>{Kind::Day, Kind::Month, Kind::Year};
    case DateOrder::MDY: return fields == std::vector<Kind>{Kind::Month, Kind::Day, Kind::Year};
    case DateOrder::YMD: return fields == std::vector<Kind>{Kind::Year, Kind::Month, Kind::Day};
    }
    return false;
}

void checkDate(const std::string& text, const fs::ShortDateForm& form) {
    const DateOrder order = form.order;
    const std::optional<CalendarDate> d = fs::readDate(text, form);
    const std::optional<std::string> weekday = fs::weekdayName(text, form);
    // The own form adds to what the order reads, and changes none of it.
    if (const std::optional<CalendarDate> byOrder = fs::readDate(text, order))
        FUZZ_REQUIRE(d == byOrder || !fieldsInOrder(form), "the own form reads a date of the order otherwise");
    FUZZ_REQUIRE(d.has_value() == weekday.has_value(), "a date without a weekday name, or the other way round");
    if (!d) return;
    // A date read is a real day of the calendar.
    FUZZ_REQUIRE(d->year >= 1 && d->year <= 9999, "year %d", d->year);
    FUZZ_REQUIRE(d->month >= 1 && d->month <= 12, "month %d", d->month);
    FUZZ_REQUIRE(d->day >= 1 && d->day <= daysInMonth(d->year, d->month), "day %d of %d-%d", d->day, d->year,
                 d->month);
    const int number = fs::weekdayNumber(*d);
    FUZZ_REQUIRE(number >= 1 && number <= 7, "weekday number %d", number);
    FUZZ_REQUIRE(*weekday == fs::weekdayName(number) && !weekday->empty(), "weekday name of the text is not that of its date");

    // Written again in every form the order and ISO take, it reads as the same day.
    for (const char* sep : {"/", "-", "."}) {
        const std::string again = written(*d, order, sep);
        FUZZ_REQUIRE(fs::readDate(again, form) == d, "\"%s\" does not read back as it was read", again.c_str());
    }
    for (DateOrder any : {DateOrder::DMY, DateOrder::MDY, DateOrder::YMD})
        FUZZ_REQUIRE(fs::readDate(written(*d, DateOrder::YMD, "-"), any) == d, "ISO form depends on the order");
}

// Hours, then minutes, then any seconds, as every clock writes them.
bool fieldsInOrder(const fs::ShortTimeForm& form) {
    using Kind = fs::PatternPiece::Kind;
    std::vector<Kind> fields;
    for (const fs::PatternPiece& p : form.pieces)
        if (p.kind != Kind::Literal && p.kind != Kind::DayHalf) fields.push_back(p.kind == Kind::Hour12 ? Kind::Hour24 : p.kind);
    return fields == std::vector<Kind>{Kind::Hour24, Kind::Minute} ||
           fields == std::vector<Kind>{Kind::Hour24, Kind::Minute, Kind::Second};
}

void checkTime(const std::string& text, const fs::ShortTimeForm& form = {}) {
    const std::optional<int> seconds = fs::readTimeOfDay(text, form);
    if (const std::optional<int> plain = fs::readTimeOfDay(text))
        FUZZ_REQUIRE(seconds == plain || !fieldsInOrder(form), "the own form reads a time otherwise");
    if (!seconds) return;
    FUZZ_REQUIRE(*seconds >= 0 && *seconds < 24 * 3600, "a time of day of %d seconds", *seconds);
    // Written back on the 24-hour clock, it is the same moment.
    const std::string again =
        twoDigits(*seconds / 3600) + ":" + twoDigits(*seconds / 60 % 60) + ":" + twoDigits(*seconds % 60);
    FUZZ_REQUIRE(fs::readTimeOfDay(again) == seconds, "\"%s\" does not read back", again.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (DateOrder order : {DateOrder::DMY, DateOrder::MDY, DateOrder::YMD}) checkDate(text, order);
    for (const char* pattern : {"yyyy. MM. dd.", "yy. M. d.", "dd. MM. yyyy.", "d.M.yyyy.", "yyyyMMdd", "d 'de' M yy"})
        checkDate(text, fs::shortDateFormOfPattern(pattern));
    checkTime(text);
    for (const char* pattern : {"H.mm", "AP h:mm", "h:mm tt", "HH:mm:ss", "HHmm"}) checkTime(text, fs::shortTimeFormOfPattern(pattern));
    // The text as a locale's pattern, and read in the form it gives.
    checkDate(text, fs::shortDateFormOfPattern(text));
    checkTime(text, fs::shortTimeFormOfPattern(text));
    return 0;
}

// Date and time-of-day reading on arbitrary text, under all three regional date orders.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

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

void checkDate(const std::string& text, DateOrder order) {
    const std::optional<CalendarDate> d = fs::readDate(text, order);
    const std::optional<std::string> weekday = fs::weekdayName(text, order);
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
        FUZZ_REQUIRE(fs::readDate(again, order) == d, "\"%s\" does not read back as it was read", again.c_str());
    }
    for (DateOrder any : {DateOrder::DMY, DateOrder::MDY, DateOrder::YMD})
        FUZZ_REQUIRE(fs::readDate(written(*d, DateOrder::YMD, "-"), any) == d, "ISO form depends on the order");
}

void checkTime(const std::string& text) {
    const std::optional<int> seconds = fs::readTimeOfDay(text);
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
    checkTime(text);
    return 0;
}

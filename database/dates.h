// Reading the date and kick-off lines of the database under the user's regional short date and
// time forms.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"

namespace fs {

struct CalendarDate {
    int year = 0, month = 0, day = 0;
    bool operator==(const CalendarDate& o) const { return year == o.year && month == o.month && day == o.day; }
    bool operator<(const CalendarDate& o) const {
        if (year != o.year) return year < o.year;
        if (month != o.month) return month < o.month;
        return day < o.day;
    }
};

// A date text in the user's own short form or one of the other accepted forms
// (docs/database-format.md), or nothing.
std::optional<CalendarDate> readDate(const std::string& text, const ShortDateForm& form);

// A time-of-day text in the user's own short form or one of the other accepted forms, as seconds
// since midnight, or nothing.
std::optional<int> readTimeOfDay(const std::string& text, const ShortTimeForm& form = {});

// Weekday number of a date, Sunday counting as 1.
int weekdayNumber(const CalendarDate& date);

}  // namespace fs

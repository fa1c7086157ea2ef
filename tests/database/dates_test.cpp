#include "database/dates.h"

#include <gtest/gtest.h>

namespace fs {
namespace {

constexpr DateOrder kOrders[] = {DateOrder::DMY, DateOrder::MDY, DateOrder::YMD};

const char* orderName(DateOrder o) { return o == DateOrder::DMY ? "DMY" : o == DateOrder::MDY ? "MDY" : "YMD"; }

TEST(ReadDate, ReadsTheRegionalOrderWithAnyOfItsSeparators) {
    struct Case {
        DateOrder order;
        const char* text;
        CalendarDate date;
    };
    const Case cases[] = {
        {DateOrder::DMY, "16/01/2027", {2027, 1, 16}},  {DateOrder::DMY, "16-1-2027", {2027, 1, 16}},
        {DateOrder::DMY, "6.1.27", {2027, 1, 6}},       {DateOrder::DMY, "16 01 2027", {2027, 1, 16}},
        {DateOrder::DMY, " 16/01/2027 ", {2027, 1, 16}}, {DateOrder::DMY, "01/02/2027", {2027, 2, 1}},
        {DateOrder::MDY, "01/16/2027", {2027, 1, 16}},  {DateOrder::MDY, "1-6-27", {2027, 1, 6}},
        {DateOrder::MDY, "01/02/2027", {2027, 1, 2}},   {DateOrder::MDY, "12.31.2026", {2026, 12, 31}},
        {DateOrder::YMD, "2027/01/16", {2027, 1, 16}},  {DateOrder::YMD, "27.1.16", {2027, 1, 16}},
        {DateOrder::YMD, "2027 1 6", {2027, 1, 6}},
        // Two-digit years: 00-29 are this century, 30-99 the last.
        {DateOrder::DMY, "1/1/00", {2000, 1, 1}},       {DateOrder::DMY, "1/1/29", {2029, 1, 1}},
        {DateOrder::DMY, "1/1/30", {1930, 1, 1}},       {DateOrder::DMY, "1/1/99", {1999, 1, 1}},
        {DateOrder::DMY, "29/02/2028", {2028, 2, 29}},  {DateOrder::DMY, "29/02/2000", {2000, 2, 29}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readDate(c.text, c.order), c.date) << orderName(c.order) << " \"" << c.text << "\"";
}

TEST(ReadDate, ReadsIsoAndMonthNamesUnderEveryOrder) {
    struct Case {
        const char* text;
        CalendarDate date;
    };
    const Case cases[] = {
        {"2027-01-16", {2027, 1, 16}},
        {"2027-1-6", {2027, 1, 6}},
        {"16 January 2027", {2027, 1, 16}},
        {"16 Jan 2027", {2027, 1, 16}},
        {"16 jan 27", {2027, 1, 16}},
        {"1 MAY 2027", {2027, 5, 1}},
        {"Jan 16, 2027", {2027, 1, 16}},
        {"January 16, 2027", {2027, 1, 16}},
        {"Sep 4 2027", {2027, 9, 4}},
        {"Saturday 16 January 2027", {2027, 1, 16}},
        {"Saturday, 16 January 2027", {2027, 1, 16}},
        {"Sat 16 Jan 2027", {2027, 1, 16}},
        {"Saturday, January 16, 2027", {2027, 1, 16}},
        {"  16   January   2027  ", {2027, 1, 16}},
        {"Tuesday 29 February 2028", {2028, 2, 29}},
    };
    for (DateOrder order : kOrders)
        for (const Case& c : cases)
            EXPECT_EQ(readDate(c.text, order), c.date) << orderName(order) << " \"" << c.text << "\"";
}

TEST(ReadDate, RejectsImpossibleDatesAndOtherForms) {
    const char* const everywhere[] = {
        "",           " ",          "31/02/2027",     "2027-02-29",         "29 February 2027", "0 January 2027",
        "32 January 2027", "2027-13-01", "2027-00-10", "16/01/027",        "16/01/20270",      "016/01/2027",
        "16/01-2027", "16//01/2027", "16/01/2027x",   "16th January 2027",  "16 Janu 2027",     "16 Sept 2027",
        "Friday 16 January 2027",  // 16 January 2027 is a Saturday
        "Someday 16 January 2027", "Saturday16 January 2027", "January 2027", "16 January", "2027",
        "16,01,2027", "16:01:2027", "\xA3" "16/01/2027", "16/01/2027 15:00", "2027.01.16.", "16 January, 2027",
        "Jan. 16, 2027", "Saturday", "0000-01-01"};
    for (DateOrder order : kOrders)
        for (const char* text : everywhere)
            EXPECT_FALSE(readDate(text, order).has_value()) << orderName(order) << " \"" << text << "\"";

    // A date in one order is no date in another.
    EXPECT_FALSE(readDate("16/01/2027", DateOrder::MDY).has_value());
    EXPECT_FALSE(readDate("16/01/2027", DateOrder::YMD).has_value());
    EXPECT_FALSE(readDate("01/16/2027", DateOrder::DMY).has_value());
    EXPECT_FALSE(readDate("2027/01/16", DateOrder::DMY).has_value());
    EXPECT_FALSE(readDate("2027/01/16", DateOrder::MDY).has_value());
}

TEST(ReadTimeOfDay, ReadsTheTwentyFourHourAndTheTwelveHourClock) {
    struct Case {
        const char* text;
        int seconds;
    };
    const Case cases[] = {
        {"15:00", 54000},   {"15:00:00", 54000}, {"15:00:30", 54030}, {"09:05", 32700},   {"9:05", 32700},
        {"0:00", 0},        {"23:59:59", 86399}, {"3:00 PM", 54000},  {"3:00pm", 54000},  {"3 PM", 54000},
        {"3pm", 54000},     {"3:00 am", 10800},  {"12:00 AM", 0},     {"12:30 PM", 45000}, {"12 pm", 43200},
        {"11:59:59 PM", 86399}, {" 15:00 ", 54000}, {"7:45 Pm", 71100},
    };
    for (const Case& c : cases) EXPECT_EQ(readTimeOfDay(c.text), c.seconds) << "\"" << c.text << "\"";
}

TEST(ReadTimeOfDay, RejectsAnythingElse) {
    const char* const texts[] = {"",       "15",      "24:00",    "15:60",     "15:00:60", "15:0",   "15:000",
                                 "3:00 XM", "13:00 PM", "0:30 AM", "3: 00 PM", "15.00",    "15h00",  "3 P M",
                                 "quarter past three", "15:00:00:00", "-1:00", "TBC"};
    for (const char* text : texts) EXPECT_FALSE(readTimeOfDay(text).has_value()) << "\"" << text << "\"";
}

TEST(WeekdayNumber, CountsSundayAsOne) {
    struct Case {
        CalendarDate date;
        int number;
    };
    const Case cases[] = {
        {{2027, 1, 17}, 1}, {{2027, 1, 16}, 7}, {{2027, 1, 1}, 6}, {{2026, 12, 22}, 3},
        {{2000, 2, 29}, 3}, {{1970, 1, 1}, 5}, {{1900, 1, 1}, 2}, {{2028, 3, 1}, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(weekdayNumber(c.date), c.number) << c.date.year << "-" << c.date.month << "-" << c.date.day;
}

}  // namespace
}  // namespace fs

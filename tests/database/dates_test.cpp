/*
 * Checks the reading of dates, times of day and weekday numbers with tables of texts and expected
 * values. The first tests give readDate a bare field order and readTimeOfDay the text alone. The
 * later ones build a form from a locale's pattern first and pass that along, then compare the
 * outcome with the locale tables or with the reading without the form. A refused text is expected
 * to give an empty optional, so a wrong date and a refusal are told apart. Each loop prints the
 * text, with its order, pattern or locale where it has one, when a check fails.
 */
#include "database/dates.h"

#include <gtest/gtest.h>

#include "support/locale_forms.h"

namespace fs {
namespace {

// For the tests whose outcome may not depend on the regional order; they repeat each text under
// all three.
constexpr DateOrder kOrders[] = {DateOrder::DMY, DateOrder::MDY, DateOrder::YMD};

// Used in failure messages. Anything that is neither DMY nor MDY is shown as YMD, so a new order
// needs a branch here.
const char* orderName(DateOrder o) { return o == DateOrder::DMY ? "DMY" : o == DateOrder::MDY ? "MDY" : "YMD"; }

TEST(ReadDate, ReadsTheRegionalOrderWithAnyOfItsSeparators) {
    struct Case {
        DateOrder order;
        const char* text;
        CalendarDate date;
    };
    // The same text can be two dates: "01/02/2027" is 1 February under DMY and 2 January under
    // MDY. The order also says which field is the year, so "27.1.16" under YMD is 16 January 2027.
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
        // 2000 divides by 400 and is a leap year; the days around 1900's and 2100's missing
        // 29 February are read, and so are years that divide by 4 next to those centuries.
        {DateOrder::MDY, "02/29/2000", {2000, 2, 29}},  {DateOrder::YMD, "2000/02/29", {2000, 2, 29}},
        {DateOrder::DMY, "29/02/00", {2000, 2, 29}},
        {DateOrder::DMY, "28/02/1900", {1900, 2, 28}},  {DateOrder::DMY, "01/03/1900", {1900, 3, 1}},
        {DateOrder::MDY, "02/28/2100", {2100, 2, 28}},  {DateOrder::YMD, "2100/03/01", {2100, 3, 1}},
        {DateOrder::DMY, "29/02/1904", {1904, 2, 29}},  {DateOrder::MDY, "02/29/2096", {2096, 2, 29}},
        {DateOrder::YMD, "2104/02/29", {2104, 2, 29}},  {DateOrder::DMY, "29/02/1896", {1896, 2, 29}},
    };
    // The optional is compared with a plain date, so a text that was not read fails the check too.
    for (const Case& c : cases)
        EXPECT_EQ(readDate(c.text, c.order), c.date) << orderName(c.order) << " \"" << c.text << "\"";
}

TEST(ReadDate, ReadsIsoAndMonthNamesUnderEveryOrder) {
    struct Case {
        const char* text;
        CalendarDate date;
    };
    // These forms name their fields by themselves, through the ISO layout or the month's name, so
    // the order has no say. Names are read in either case, the ISO month and day need no leading
    // zero, and a weekday in front may be followed by a comma.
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
        {"2000-02-29", {2000, 2, 29}},
        {"29 February 2000", {2000, 2, 29}},
        {"Feb 29, 2000", {2000, 2, 29}},
    };
    for (DateOrder order : kOrders)
        for (const Case& c : cases)
            EXPECT_EQ(readDate(c.text, order), c.date) << orderName(order) << " \"" << c.text << "\"";
}

TEST(ReadDate, RejectsImpossibleDatesAndOtherForms) {
    // Most of these are one step from a text that is read. "16/01-2027" mixes two separators,
    // "16//01/2027" has an empty field, "016/01/2027" has a day of three digits, and "16 Sept
    // 2027" uses neither the three-letter nor the full month name. A weekday that disagrees with
    // the date makes the whole text unreadable.
    const char* const everywhere[] = {
        "",           " ",          "31/02/2027",     "2027-02-29",         "29 February 2027", "0 January 2027",
        "32 January 2027", "2027-13-01", "2027-00-10", "16/01/027",        "16/01/20270",      "016/01/2027",
        "16/01-2027", "16//01/2027", "16/01/2027x",   "16th January 2027",  "16 Janu 2027",     "16 Sept 2027",
        "Friday 16 January 2027",  // 16 January 2027 is a Saturday
        "Someday 16 January 2027", "Saturday16 January 2027", "January 2027", "16 January", "2027",
        "16,01,2027", "16:01:2027", "\xA3" "16/01/2027", "16/01/2027 15:00", "2027.01.16.", "16 January, 2027",
        "Jan. 16, 2027", "Saturday", "0000-01-01",
        // A century is a leap year only when it divides by 400.
        "1900-02-29", "2100-02-29", "29 February 1900", "29 February 2100", "Feb 29, 1900", "Feb 29, 2100"};
    for (DateOrder order : kOrders)
        for (const char* text : everywhere)
            EXPECT_FALSE(readDate(text, order).has_value()) << orderName(order) << " \"" << text << "\"";

    // The same century days in each order's own numeric form: 1900 and 2100 have no 29 February.
    const struct {
        // The order is given with each text here, because "29/02/1900" under MDY would be refused
        // for its month 29 and would prove nothing about leap years.
        DateOrder order;
        const char* text;
    } centuries[] = {
        {DateOrder::DMY, "29/02/1900"}, {DateOrder::DMY, "29/02/2100"}, {DateOrder::DMY, "29.2.2100"},
        {DateOrder::MDY, "02/29/1900"}, {DateOrder::MDY, "02/29/2100"}, {DateOrder::MDY, "2-29-2100"},
        {DateOrder::YMD, "1900/02/29"}, {DateOrder::YMD, "2100/02/29"}, {DateOrder::YMD, "2100.2.29"},
    };
    for (const auto& c : centuries)
        EXPECT_FALSE(readDate(c.text, c.order).has_value()) << orderName(c.order) << " \"" << c.text << "\"";

    // A date in one order is no date in another.
    EXPECT_FALSE(readDate("16/01/2027", DateOrder::MDY).has_value());
    // Taken as year, month and day, this text would have 2027 as its day.
    EXPECT_FALSE(readDate("16/01/2027", DateOrder::YMD).has_value());
    // Month 16 is refused; the reader does not swap the fields to rescue the date.
    EXPECT_FALSE(readDate("01/16/2027", DateOrder::DMY).has_value());
    EXPECT_FALSE(readDate("2027/01/16", DateOrder::DMY).has_value());
    EXPECT_FALSE(readDate("2027/01/16", DateOrder::MDY).has_value());
}

// The expected values are seconds since midnight: 7:45 PM is 19 * 3600 + 45 * 60 = 71100.
TEST(ReadTimeOfDay, ReadsTheTwentyFourHourAndTheTwelveHourClock) {
    struct Case {
        const char* text;
        int seconds;
    };
    // Twelve is the odd hour of the twelve-hour clock: 12:00 AM is 0 and 12 pm is 43200. The
    // minutes may be left out only when AM or PM follows, as in "3 PM"; the next test refuses a
    // bare "15".
    const Case cases[] = {
        {"15:00", 54000},   {"15:00:00", 54000}, {"15:00:30", 54030}, {"09:05", 32700},   {"9:05", 32700},
        {"0:00", 0},        {"23:59:59", 86399}, {"3:00 PM", 54000},  {"3:00pm", 54000},  {"3 PM", 54000},
        {"3pm", 54000},     {"3:00 am", 10800},  {"12:00 AM", 0},     {"12:30 PM", 45000}, {"12 pm", 43200},
        {"11:59:59 PM", 86399}, {" 15:00 ", 54000}, {"7:45 Pm", 71100},
    };
    for (const Case& c : cases) EXPECT_EQ(readTimeOfDay(c.text), c.seconds) << "\"" << c.text << "\"";
}

TEST(ReadTimeOfDay, RejectsAnythingElse) {
    // With AM or PM the hour has to be 1 to 12, so "13:00 PM" and "0:30 AM" fail, while without it
    // 0 to 23 are read. Minutes take exactly two digits, which rules out "15:0" and "15:000".
    const char* const texts[] = {"",       "15",      "24:00",    "15:60",     "15:00:60", "15:0",   "15:000",
                                 "3:00 XM", "13:00 PM", "0:30 AM", "3: 00 PM", "15.00",    "15h00",  "3 P M",
                                 "quarter past three", "15:00:00:00", "-1:00", "TBC"};
    for (const char* text : texts) EXPECT_FALSE(readTimeOfDay(text).has_value()) << "\"" << text << "\"";
}

// Each locale's own short forms read, on both systems' patterns. Hungarian, Korean and Croatian
// dates were refused when only the order of the fields counted.
TEST(ReadDate, ReadsEachLocalesOwnShortDateAndTimeForms) {
    for (const auto* table : {&test::kQtLocaleForms, &test::kWindowsLocaleForms}) {
        for (const test::LocaleForm& l : *table) {
            // The trace names the locale and both patterns in every failure below, since the
            // checks themselves print just the text.
            SCOPED_TRACE(std::string(l.locale) + " \"" + l.datePattern + "\" \"" + l.timePattern + "\"");
            const ShortDateForm dateForm = shortDateFormOfPattern(l.datePattern);
            EXPECT_EQ(readDate(l.dateText, dateForm), l.date) << l.dateText;
            // A tab counts as a blank here, unlike in trimSpaces.
            EXPECT_EQ(readDate(std::string("  ") + l.dateText + "\t", dateForm), l.date) << "blanks around";
            EXPECT_EQ(readTimeOfDay(l.timeText, shortTimeFormOfPattern(l.timePattern)), l.seconds) << l.timeText;
        }
    }
    // The counterpart to the loop above: these texts end in a point or put a blank after it, which
    // no bare order allows, so it is the pattern that makes such dates readable.
    for (const char* text : {"2028. 01. 13.", "28. 1. 13.", "13. 01. 2028."})
        for (DateOrder order : kOrders) EXPECT_FALSE(readDate(text, order).has_value()) << "the order alone: " << text;
}

// The own form adds to what is read; it takes nothing away, and changes no reading.
TEST(ReadDate, TheOwnFormKeepsEveryOtherAcceptedFormAndItsReading) {
    // The list holds refused texts as well, such as "31/02/2027" and "16/01". The form must not
    // make them readable.
    const char* const texts[] = {"16/01/2027", "16-1-2027", "6.1.27",          "16 01 2027",    "01/16/2027",
                                 "2027/01/16", "27.1.16",   "2027-01-16",      "16 January 2027", "Jan 16, 2027",
                                 "Sat 16 Jan 2027", "31/02/2027", "16/01",       ""};
    for (const auto* table : {&test::kQtLocaleForms, &test::kWindowsLocaleForms}) {
        for (const test::LocaleForm& l : *table) {
            const ShortDateForm form = shortDateFormOfPattern(l.datePattern);
            // A form without pieces would leave nothing but its order, and the comparisons below
            // would then hold without testing the form.
            ASSERT_FALSE(form.pieces.empty()) << l.locale;
            // Both sides are optionals, so two refusals count as equal; what is compared is the
            // reading with the form against the reading with that form's order alone.
            for (const char* text : texts)
                EXPECT_EQ(readDate(text, form), readDate(text, form.order)) << l.locale << " \"" << text << '"';
            const ShortTimeForm time = shortTimeFormOfPattern(l.timePattern);
            // "24:00" and "15" have to stay refused under each locale's form, and the other five
            // have to keep their seconds.
            for (const char* text : {"15:00", "3:00 PM", "3 pm", "12:00 am", "23:59:59", "24:00", "15"})
                EXPECT_EQ(readTimeOfDay(text, time), readTimeOfDay(text)) << l.locale << " \"" << text << '"';
        }
    }
}

TEST(ReadDate, TheOwnFormRefusesImpossibleDatesAndOtherLiterals) {
    // Each text breaks one rule of the pattern beside it. "2028113" has seven digits where
    // yyyyMMdd takes 4 + 2 + 2 = 8, so the borders between its fields cannot be found.
    const struct {
        const char* pattern;
        const char* text;
    } refused[] = {
        {"yyyy. MM. dd.", "2027. 02. 29."},  // no leap year
        {"yyyy. MM. dd.", "2028. 13. 01."},  // no month 13
        {"yyyy. MM. dd.", "2028. 01. 13,"},  // another literal
        {"yyyy. MM. dd.", "2028.01.13."},    // the pattern's blanks are wanted
        {"yyyy. MM. dd.", "2028. 001. 13."}, // three digits for a month
        {"yyyy. MM. dd.", "202. 01. 13."},   // a year of three digits
        {"yy. M. d.", "28. 1. 13. x"},       // something left over
        {"dd. MM. yyyy.", "13. 01. 2028"},   // the closing point is part of the form
        {"yyyyMMdd", "2028113"},             // fields without a literal take their letters' digits
        {"d.M.yyyy.", ".13.1.2028."},
    };
    for (const auto& r : refused)
        EXPECT_FALSE(readDate(r.text, shortDateFormOfPattern(r.pattern)).has_value()) << r.pattern << " \"" << r.text << '"';
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(readDate("20280113", shortDateFormOfPattern("yyyyMMdd")), (CalendarDate{2028, 1, 13}));
    // Two apostrophes in a pattern stand for one apostrophe in the text.
    EXPECT_EQ(readDate("13'01'2028", shortDateFormOfPattern("dd''MM''yyyy")), (CalendarDate{2028, 1, 13}));
    EXPECT_EQ(readDate("13 de 01 de 2028", shortDateFormOfPattern("dd 'de' MM 'de' yyyy")), (CalendarDate{2028, 1, 13}));
    // The letters of a quoted literal match in either case; its blanks and points have to be there
    // as written.
    EXPECT_EQ(readDate("13 DE 01 De 2028", shortDateFormOfPattern("dd 'de' MM 'de' yyyy")), (CalendarDate{2028, 1, 13}));
}

TEST(ReadTimeOfDay, TheOwnFormRefusesWhatItsClockCannotSay) {
    // The pattern settles the clock: "H" runs to 23 and takes no PM after it, "h" runs from 1 to
    // 12. Minutes and seconds stop at 59, and "19.5" has too few digits for "mm".
    const struct {
        const char* pattern;
        const char* text;
    } refused[] = {
        {"H.mm", "24.00"}, {"H.mm", "19.60"}, {"H.mm", "19.5"}, {"AP h:mm", "PM 13:00"}, {"AP h:mm", "PM 0:30"},
        {"AP h:mm", "XM 7:45"}, {"H.mm.ss", "19.45.61"}, {"H.mm", "19.45 PM"},
    };
    for (const auto& r : refused)
        EXPECT_FALSE(readTimeOfDay(r.text, shortTimeFormOfPattern(r.pattern)).has_value()) << r.pattern << " \"" << r.text << '"';
    // Half past twelve at night is hour 0, so 30 minutes remain. The AM mark is read in front
    // because the pattern puts it there.
    EXPECT_EQ(readTimeOfDay("am 12:30", shortTimeFormOfPattern("tt h:mm")), 30 * 60);
    EXPECT_EQ(readTimeOfDay("19.45.30", shortTimeFormOfPattern("H.mm.ss")), 71130);
}

// The numbers run from Sunday, 1, to Saturday, 7.
TEST(WeekdayNumber, CountsSundayAsOne) {
    struct Case {
        CalendarDate date;
        int number;
    };
    // The dates include a leap day, the day after one (1 March 2028, a Wednesday, 4) and 1 January
    // 1900, so that a slip in the leap-year count shows as a shifted number.
    const Case cases[] = {
        {{2027, 1, 17}, 1}, {{2027, 1, 16}, 7}, {{2027, 1, 1}, 6}, {{2026, 12, 22}, 3},
        {{2000, 2, 29}, 3}, {{1970, 1, 1}, 5}, {{1900, 1, 1}, 2}, {{2028, 3, 1}, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(weekdayNumber(c.date), c.number) << c.date.year << "-" << c.date.month << "-" << c.date.day;
}

}  // namespace
}  // namespace fs

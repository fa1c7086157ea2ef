// The user's regional short date and time forms, decoded from the system's pattern text (Qt's
// QLocale and Win32's LOCALE_SSHORTDATE / LOCALE_SSHORTTIME write them alike), one decoder for
// every desktop adapter.
#pragma once

#include <string>
#include <vector>

namespace fs {

// Order of day, month and year in the user's regional short date format.
enum class DateOrder { DMY, MDY, YMD };

// One piece of a decoded pattern: a numeric field, the day-half designator, or literal text.
struct PatternPiece {
    enum class Kind { Day, Month, Year, Hour24, Hour12, Minute, Second, DayHalf, Literal };
    Kind kind = Kind::Literal;
    int letters = 0;   // how many pattern letters wrote the field ("yyyy" 4); 0 for a literal
    std::string text;  // a literal's text, Windows-1252; each blank of the pattern is one ' '
    bool operator==(const PatternPiece& o) const { return kind == o.kind && letters == o.letters && text == o.text; }
};

// The short date form: its order, and the pieces of the user's own written form. The pieces are
// empty when the pattern is not one of three numeric fields and literals (a month or weekday
// name, an era, or a character Windows-1252 lacks): then only the order counts.
struct ShortDateForm {
    DateOrder order = DateOrder::MDY;
    std::vector<PatternPiece> pieces;
    ShortDateForm() = default;
    // Just an order, as the older setting gives it: no written form of its own.
    ShortDateForm(DateOrder o) : order(o) {}  // NOLINT(google-explicit-constructor): an order is a form
};

// The short time form: hours and minutes (seconds and a day-half designator optional) and the
// literals between them; empty when the pattern is not of that kind.
struct ShortTimeForm {
    std::vector<PatternPiece> pieces;
};

// The form of a pattern such as "dd/MM/yyyy" or "yyyy. MM. dd." (UTF-8; 'd', 'M' and 'y' mark the
// fields, quotes enclose literal text, "''" is one quote). A pattern lacking any of the three
// fields gives month-day-year, the system's own default order, and no pieces.
ShortDateForm shortDateFormOfPattern(const std::string& pattern);

// The form of a pattern such as "HH:mm", "H.mm" or "h:mm tt" ('H' 24-hour, 'h' 12-hour, 'm', 's',
// and "tt", "t", "AP", "ap", "A" or "a" for the day-half designator).
ShortTimeForm shortTimeFormOfPattern(const std::string& pattern);

// Just the order of day, month and year of a short date pattern.
inline DateOrder dateOrderOfPattern(const std::string& pattern) { return shortDateFormOfPattern(pattern).order; }

}  // namespace fs

#include "database/dates.h"

#include <array>
#include <cstdint>
#include <vector>

namespace fs {

namespace {

struct Token {
    enum class Kind { Number, Word, Punct, Blank } kind;
    std::string text;  // digits, letters (lower-cased) or the punctuation character
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string trimBlanks(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Splits into runs of digits, runs of letters, runs of blanks and single punctuation marks;
// any other character makes the text unreadable.
std::optional<std::vector<Token>> tokenize(const std::string& text) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        Token t{Token::Kind::Punct, {}};
        std::size_t j = i + 1;
        if (isDigit(c)) {
            t.kind = Token::Kind::Number;
            while (j < text.size() && isDigit(text[j])) ++j;
        } else if (isLetter(c)) {
            t.kind = Token::Kind::Word;
            while (j < text.size() && isLetter(text[j])) ++j;
        } else if (isBlank(c)) {
            t.kind = Token::Kind::Blank;
            while (j < text.size() && isBlank(text[j])) ++j;
        } else if (c != '/' && c != '-' && c != '.' && c != ',' && c != ':') {
            return std::nullopt;
        }
        for (std::size_t k = i; k < j; ++k) t.text += lower(text[k]);
        if (t.kind == Token::Kind::Blank) t.text = " ";
        tokens.push_back(std::move(t));
        i = j;
    }
    return tokens;
}

int toNumber(const std::string& digits) {
    int n = 0;
    for (char c : digits) n = n * 10 + (c - '0');
    return n;
}

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int year, int month) {
    static const std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && isLeapYear(year)) return 29;
    return days[static_cast<std::size_t>(month - 1)];
}

// Day, month and year as written; the year has 2 or 4 digits (two: 00-29 is 20xx, 30-99 19xx).
std::optional<CalendarDate> makeDate(const std::string& day, int month, const std::string& year) {
    if (day.empty() || day.size() > 2) return std::nullopt;
    if (year.size() != 2 && year.size() != 4) return std::nullopt;
    int y = toNumber(year);
    if (year.size() == 2) y += y <= 29 ? 2000 : 1900;
    const int d = toNumber(day);
    if (y < 1 || month < 1 || month > 12 || d < 1 || d > daysInMonth(y, month)) return std::nullopt;
    return CalendarDate{y, month, d};
}

std::optional<CalendarDate> makeDate(const std::string& day, const std::string& month, const std::string& year) {
    if (month.empty() || month.size() > 2) return std::nullopt;
    return makeDate(day, toNumber(month), year);
}

const std::array<const char*, 12> kMonths = {"january", "february", "march",     "april",   "may",      "june",
                                              "july",    "august",   "september", "october", "november", "december"};
const std::array<const char*, 7> kWeekdays = {"sunday",   "monday", "tuesday", "wednesday",
                                               "thursday", "friday", "saturday"};

// 1-based position of a lower-case word in a list of names, by the full name or its first
// three letters; 0 when it is neither.
template <std::size_t N>
int nameNumber(const std::string& word, const std::array<const char*, N>& names) {
    for (std::size_t i = 0; i < N; ++i) {
        const std::string name = names[i];
        if (word == name || word == name.substr(0, 3)) return static_cast<int>(i + 1);
    }
    return 0;
}

bool is(const Token& t, Token::Kind kind, const char* text = nullptr) {
    return t.kind == kind && (!text || t.text == text);
}
bool isNumber(const Token& t) { return t.kind == Token::Kind::Number; }

std::optional<CalendarDate> readNumericDate(const std::vector<Token>& t, DateOrder order) {
    if (t.size() != 5 || !isNumber(t[0]) || !isNumber(t[2]) || !isNumber(t[4])) return std::nullopt;
    const Token& sep = t[1];
    const bool sepAllowed =
        sep.kind == Token::Kind::Blank || (sep.kind == Token::Kind::Punct && (sep.text == "/" || sep.text == "-" || sep.text == "."));
    if (!sepAllowed || t[3].kind != sep.kind || t[3].text != sep.text) return std::nullopt;
    // ISO year-month-day is read whatever the regional order: no day or month has four digits.
    if (t[0].text.size() == 4 && sep.text == "-") return makeDate(t[4].text, t[2].text, t[0].text);
    switch (order) {
    case DateOrder::DMY: return makeDate(t[0].text, t[2].text, t[4].text);
    case DateOrder::MDY: return makeDate(t[2].text, t[0].text, t[4].text);
    case DateOrder::YMD: return makeDate(t[4].text, t[2].text, t[0].text);
    }
    return std::nullopt;
}

// "16 January 2027", "16 Jan 2027", "January 16, 2027", "Jan 16 2027".
std::optional<CalendarDate> readMonthNameDate(const std::vector<Token>& t, std::size_t at) {
    const std::size_t n = t.size() - at;
    auto tok = [&](std::size_t i) -> const Token& { return t[at + i]; };
    const Token::Kind Blank = Token::Kind::Blank, Word = Token::Kind::Word;
    if (n == 5 && isNumber(tok(0)) && is(tok(1), Blank) && is(tok(2), Word) && is(tok(3), Blank) && isNumber(tok(4))) {
        const int month = nameNumber(tok(2).text, kMonths);
        if (month == 0) return std::nullopt;
        return makeDate(tok(0).text, month, tok(4).text);
    }
    const bool comma = n == 6 && is(tok(3), Token::Kind::Punct, ",");
    if ((n == 5 || comma) && is(tok(0), Word) && is(tok(1), Blank) && isNumber(tok(2)) && is(tok(n - 2), Blank) &&
        isNumber(tok(n - 1))) {
        const int month = nameNumber(tok(0).text, kMonths);
        if (month == 0) return std::nullopt;
        return makeDate(tok(2).text, month, tok(n - 1).text);
    }
    return std::nullopt;
}

// The text read against the pieces of the user's own form: each field its digits, each blank of a
// literal one or more blanks, any other literal character itself (letters in either case), and
// nothing left over. A field right beside another has exactly as many digits as its
// pattern letters; otherwise a day, month or hour has one or two, minutes and seconds two, a year
// two or four. A day-half designator is "am" or "pm". Gives each piece's text, or nothing.
std::optional<std::vector<std::string>> matchPieces(const std::string& s, const std::vector<PatternPiece>& pieces) {
    using Kind = PatternPiece::Kind;
    std::vector<std::string> parts;
    std::size_t i = 0;
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        const PatternPiece& piece = pieces[p];
        if (piece.kind == Kind::Literal) {
            for (char c : piece.text) {
                if (c == ' ') {
                    if (i >= s.size() || !isBlank(s[i])) return std::nullopt;
                    while (i < s.size() && isBlank(s[i])) ++i;
                } else {
                    if (i >= s.size() || lower(s[i]) != lower(c)) return std::nullopt;
                    ++i;
                }
            }
            parts.emplace_back();
            continue;
        }
        if (piece.kind == Kind::DayHalf) {
            if (i + 2 > s.size()) return std::nullopt;
            std::string half{lower(s[i]), lower(s[i + 1])};
            if (half != "am" && half != "pm") return std::nullopt;
            parts.push_back(half);
            i += 2;
            continue;
        }
        std::size_t j = i;
        while (j < s.size() && isDigit(s[j])) ++j;
        std::size_t length = j - i;
        auto isNumeric = [&](std::size_t k) { return pieces[k].kind != Kind::Literal && pieces[k].kind != Kind::DayHalf; };
        if ((p + 1 < pieces.size() && isNumeric(p + 1)) || (p > 0 && isNumeric(p - 1))) {
            length = static_cast<std::size_t>(piece.letters);
            if (j - i < length) return std::nullopt;
        }
        const bool twoDigits = piece.kind == Kind::Minute || piece.kind == Kind::Second;
        if (piece.kind == Kind::Year ? (length != 2 && length != 4)
                                     : twoDigits ? length != 2 : (length < 1 || length > 2))
            return std::nullopt;
        parts.push_back(s.substr(i, length));
        i += length;
    }
    if (i != s.size()) return std::nullopt;
    return parts;
}

const std::string& partOf(const std::vector<std::string>& parts, const std::vector<PatternPiece>& pieces,
                          PatternPiece::Kind kind) {
    static const std::string none;
    for (std::size_t p = 0; p < pieces.size(); ++p)
        if (pieces[p].kind == kind) return parts[p];
    return none;
}

std::optional<CalendarDate> readOwnForm(const std::string& s, const ShortDateForm& form) {
    if (form.pieces.empty()) return std::nullopt;
    const std::optional<std::vector<std::string>> parts = matchPieces(s, form.pieces);
    if (!parts) return std::nullopt;
    using Kind = PatternPiece::Kind;
    return makeDate(partOf(*parts, form.pieces, Kind::Day), partOf(*parts, form.pieces, Kind::Month),
                    partOf(*parts, form.pieces, Kind::Year));
}

// Seconds since midnight of hours, minutes, seconds and an optional "am"/"pm", or nothing when a
// number is out of range; "12 am" is midnight. A bare number is no time of day: minutes are needed.
std::optional<int> makeTime(const std::string& hours, const std::string& minutes, const std::string& seconds,
                            const std::string& dayHalf) {
    if (hours.empty() || minutes.empty()) return std::nullopt;
    int h = toNumber(hours);
    const int m = toNumber(minutes);
    const int sec = seconds.empty() ? 0 : toNumber(seconds);
    if (m > 59 || sec > 59) return std::nullopt;
    if (dayHalf.empty()) {
        if (h > 23) return std::nullopt;
    } else {
        if (h < 1 || h > 12) return std::nullopt;
        if (h == 12) h = 0;
        if (dayHalf == "pm") h += 12;
    }
    return (h * 60 + m) * 60 + sec;
}

}  // namespace

std::optional<CalendarDate> readDate(const std::string& text, const ShortDateForm& form) {
    const std::string trimmed = trimBlanks(text);
    if (auto date = readOwnForm(trimmed, form)) return date;
    const std::optional<std::vector<Token>> tokens = tokenize(trimmed);
    if (!tokens || tokens->empty()) return std::nullopt;
    const std::vector<Token>& t = *tokens;
    if (auto date = readNumericDate(t, form.order)) return date;

    // A leading weekday name, with or without a comma, must be the date's own weekday.
    std::size_t at = 0;
    int weekday = 0;
    if (is(t[0], Token::Kind::Word) && (weekday = nameNumber(t[0].text, kWeekdays)) != 0) {
        at = 1;
        if (at < t.size() && is(t[at], Token::Kind::Punct, ",")) ++at;
        if (at >= t.size() || !is(t[at], Token::Kind::Blank)) return std::nullopt;
        ++at;
    }
    if (at >= t.size()) return std::nullopt;
    const std::optional<CalendarDate> date = readMonthNameDate(t, at);
    if (!date || (weekday != 0 && weekdayNumber(*date) != weekday)) return std::nullopt;
    return date;
}

std::optional<int> readTimeOfDay(const std::string& text, const ShortTimeForm& form) {
    const std::string s = trimBlanks(text);
    if (!form.pieces.empty()) {
        if (const std::optional<std::vector<std::string>> parts = matchPieces(s, form.pieces)) {
            using Kind = PatternPiece::Kind;
            const std::string& h24 = partOf(*parts, form.pieces, Kind::Hour24);
            if (auto seconds = makeTime(h24.empty() ? partOf(*parts, form.pieces, Kind::Hour12) : h24,
                                        partOf(*parts, form.pieces, Kind::Minute),
                                        partOf(*parts, form.pieces, Kind::Second),
                                        partOf(*parts, form.pieces, Kind::DayHalf)))
                return seconds;
        }
    }
    std::size_t i = 0;
    auto digits = [&](std::size_t most) {
        const std::size_t start = i;
        while (i < s.size() && isDigit(s[i]) && i - start < most) ++i;
        return s.substr(start, i - start);
    };
    const std::string hours = digits(2);
    if (hours.empty()) return std::nullopt;
    std::string minutes, seconds;
    if (i < s.size() && s[i] == ':') {
        ++i;
        minutes = digits(2);
        if (minutes.size() != 2) return std::nullopt;
        if (i < s.size() && s[i] == ':') {
            ++i;
            seconds = digits(2);
            if (seconds.size() != 2) return std::nullopt;
        }
    }
    while (i < s.size() && isBlank(s[i])) ++i;
    std::string suffix;
    for (; i < s.size(); ++i) suffix += lower(s[i]);
    if (suffix.empty()) {
        // A bare number is no time of day; the 24-hour clock needs its minutes.
        if (minutes.empty()) return std::nullopt;
    } else if (suffix != "am" && suffix != "pm") {
        return std::nullopt;
    }
    // "3 PM" keeps the reading it always had: the hour alone, minutes 0.
    return makeTime(hours, minutes.empty() ? "0" : minutes, seconds, suffix);
}

int weekdayNumber(const CalendarDate& date) {
    // Days since 1970-01-01 (a Thursday) in the proleptic Gregorian calendar.
    const int y = date.year - (date.month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t days = era * 146097 + doe - 719468;
    const std::int64_t sundayBased = ((days % 7) + 7 + 4) % 7;  // 0 = Sunday
    return static_cast<int>(sundayBased) + 1;
}

}  // namespace fs

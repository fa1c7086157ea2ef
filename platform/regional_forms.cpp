#include "platform/regional_forms.h"

#include <algorithm>
#include <optional>

#include "platform/codepage.h"

namespace fs {

namespace {

using Kind = PatternPiece::Kind;

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The pattern in Windows-1252, each kind of space (no-break and narrow ones too, which recent
// locale data puts before a day-half designator) as one ' '. Nothing when the pattern holds a
// character the code page lacks: a database line could never be written in that form.
std::optional<std::string> inCodePage(std::string pattern) {
    for (const char* space : {"\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x89", "\xE2\x80\x87"}) {
        const std::string s = space;
        for (std::size_t at; (at = pattern.find(s)) != std::string::npos;) pattern.replace(at, s.size(), " ");
    }
    const std::string converted = utf8ToWindows1252(pattern);
    if (std::count(converted.begin(), converted.end(), '?') != std::count(pattern.begin(), pattern.end(), '?'))
        return std::nullopt;
    return converted;
}

void appendLiteral(std::vector<PatternPiece>& pieces, const std::string& text) {
    if (text.empty()) return;
    if (!pieces.empty() && pieces.back().kind == Kind::Literal) {
        pieces.back().text += text;
        return;
    }
    pieces.push_back(PatternPiece{Kind::Literal, 0, text});
}

// Splits a pattern into runs of one letter and literal text. Unquoted letters that mark no field
// of the kind asked for make the pattern unusable: their meaning (a name, an era, a zone) cannot
// be read from a database line. A day-half designator is "tt"/"t" (Win32) or "AP"/"ap"/"A"/"a" (Qt).
std::optional<std::vector<PatternPiece>> decode(const std::string& pattern, bool time) {
    std::vector<PatternPiece> pieces;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'') {
            std::string literal;
            std::size_t j = i + 1;
            if (j < pattern.size() && pattern[j] == '\'') {  // '' outside quotes: one quote
                appendLiteral(pieces, "'");
                i = j + 1;
                continue;
            }
            for (; j < pattern.size(); ++j) {
                if (pattern[j] != '\'') {
                    literal += pattern[j];
                } else if (j + 1 < pattern.size() && pattern[j + 1] == '\'') {
                    literal += '\'';
                    ++j;
                } else {
                    break;
                }
            }
            appendLiteral(pieces, literal);
            i = j + 1;  // past the closing quote (or the end of an unclosed one)
            continue;
        }
        if (!isAsciiLetter(c)) {
            appendLiteral(pieces, std::string(1, c));
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < pattern.size() && pattern[j] == c) ++j;
        const int letters = static_cast<int>(j - i);
        PatternPiece piece{Kind::Literal, letters, {}};
        if (!time && c == 'd' && letters <= 2) piece.kind = Kind::Day;
        else if (!time && c == 'M' && letters <= 2) piece.kind = Kind::Month;
        else if (!time && c == 'y' && letters <= 4) piece.kind = Kind::Year;
        else if (time && c == 'H' && letters <= 2) piece.kind = Kind::Hour24;
        else if (time && c == 'h' && letters <= 2) piece.kind = Kind::Hour12;
        else if (time && c == 'm' && letters <= 2) piece.kind = Kind::Minute;
        else if (time && c == 's' && letters <= 2) piece.kind = Kind::Second;
        else if (time && c == 't' && letters <= 2) piece.kind = Kind::DayHalf;
        else if (time && (c == 'A' || c == 'a') && letters == 1) {
            piece.kind = Kind::DayHalf;
            if (j < pattern.size() && (pattern[j] == 'P' || pattern[j] == 'p')) ++j;
        } else {
            return std::nullopt;
        }
        pieces.push_back(piece);
        i = j;
    }
    return pieces;
}

int countOf(const std::vector<PatternPiece>& pieces, Kind kind) {
    return static_cast<int>(std::count_if(pieces.begin(), pieces.end(), [&](const PatternPiece& p) { return p.kind == kind; }));
}

std::size_t positionOf(const std::string& pattern, char letter) {
    // The order only: the first letter of each field outside quotes.
    bool quoted = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '\'') quoted = !quoted;
        else if (!quoted && pattern[i] == letter) return i;
    }
    return std::string::npos;
}

}  // namespace

ShortDateForm shortDateFormOfPattern(const std::string& pattern) {
    ShortDateForm form;
    const auto d = positionOf(pattern, 'd');
    const auto m = positionOf(pattern, 'M');
    const auto y = positionOf(pattern, 'y');
    if (d == std::string::npos || m == std::string::npos || y == std::string::npos) return form;  // MDY
    if (y < m && m < d) form.order = DateOrder::YMD;
    else if (d < m) form.order = DateOrder::DMY;
    else form.order = DateOrder::MDY;

    const std::optional<std::string> text = inCodePage(pattern);
    if (!text) return form;
    std::optional<std::vector<PatternPiece>> pieces = decode(*text, false);
    if (!pieces || countOf(*pieces, Kind::Day) != 1 || countOf(*pieces, Kind::Month) != 1 ||
        countOf(*pieces, Kind::Year) != 1)
        return form;
    form.pieces = std::move(*pieces);
    return form;
}

ShortTimeForm shortTimeFormOfPattern(const std::string& pattern) {
    ShortTimeForm form;
    const std::optional<std::string> text = inCodePage(pattern);
    if (!text) return form;
    std::optional<std::vector<PatternPiece>> pieces = decode(*text, true);
    if (!pieces) return form;
    const int hours = countOf(*pieces, Kind::Hour24) + countOf(*pieces, Kind::Hour12);
    // A 12-hour field needs its designator to name the hour; a 24-hour one has none.
    const int dayHalves = countOf(*pieces, Kind::DayHalf);
    if (hours != 1 || countOf(*pieces, Kind::Minute) != 1 || countOf(*pieces, Kind::Second) > 1 ||
        dayHalves != countOf(*pieces, Kind::Hour12))
        return form;
    form.pieces = std::move(*pieces);
    return form;
}

}  // namespace fs

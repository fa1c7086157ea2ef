/*
 * Turns the fixtures section of the database into ready-to-show messages, working through a line
 * reader that is already placed at the section's first line. A fixture takes five lines: date,
 * heading, match, kick-off and one that is dropped. The date decides what happens next: a past
 * fixture only raises a flag, while one for today or later is checked, joined with its special
 * note and weekday, and appended. After "End Fixtures" the flags decide which warnings follow, and
 * these take places in the same limited list.
 */
#include "database/fixtures.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

#include "database/catalogue.h"
#include "database/entries.h"
#include "platform/platform.h"
#include "startup/text.h"

namespace fs {

namespace {

// Passed with the failures built here and with those from lineReadFailure, so both name the same
// source.
const char* const kSource = "readFixtureSection";

std::string dateOrderWords(DateOrder order) {
    switch (order) {
    case DateOrder::DMY: return "day/month/year";
    case DateOrder::MDY: return "month/day/year";
    case DateOrder::YMD: return "year/month/day";
    }
    return "";
}

// For lines that were read but hold unusable content, and for a full list; failed reads go through
// lineReadFailure instead.
LoadFailure other(int code, std::string description) {
    return LoadFailure{FailureKind::Other, code, std::move(description), kSource};
}

// The pieces as one text allocated at its own length. A message is kept for the whole run;
// grown piece by piece, its buffer would double past the text and keep up to half of it unused
// (a third of every message of three long lines).
std::string joinedExactly(std::initializer_list<std::string_view> pieces) {
    std::size_t length = 0;
    for (const std::string_view piece : pieces) length += piece.size();
    std::string text;
    text.reserve(length);
    for (const std::string_view piece : pieces) text.append(piece);
    return text;
}

}  // namespace

// A namespace-scope const is local to its source file by default; the extern declaration in the
// header is what lets other files link to these two.
const std::string SomeFixturesPastWarning =
    "Some of your fixtures are out of date. Please upgrade using the screensaver control panel.";
const std::string AllFixturesPastWarning =
    "All your fixtures are out of date. Please upgrade using the screensaver control panel.";

std::optional<TeamNames> splitTeams(const std::string& text) {
    const std::size_t vs = text.find("vs");
    if (vs == std::string::npos) return TeamNames{};
    // The characters on either side of "vs" (normally blanks) belong to neither name, so a
    // "vs" that begins or ends the text leaves no room for one of them.
    if (vs == 0 || vs + 2 == text.size()) return std::nullopt;
    // For "Leeds vs York" the "vs" is at 6, so the names are characters 0 to 4 and everything from
    // 9 on. The check above keeps vs - 1 from wrapping below zero and vs + 3 from passing the end
    // of the text.
    return TeamNames{trimSpaces(text.substr(0, vs - 1)), trimSpaces(text.substr(vs + 3))};
}

std::optional<std::string> specialNoteFor(const std::string& matchLine, const std::vector<SpecialFixture>& specials,
                                          int specialCount) {
    const std::optional<TeamNames> teams = splitTeams(matchLine);
    if (!teams) return std::nullopt;
    // A negative count becomes 0 before the cast; cast directly it would turn into a huge number
    // and let the whole list through.
    const std::size_t count = std::min(specials.size(), static_cast<std::size_t>(std::max(specialCount, 0)));
    std::string note;
    // There is no early exit, so a later match overwrites an earlier one. A match line without
    // "vs" has two empty names and therefore matches a special fixture whose names are both empty.
    for (std::size_t i = 0; i < count; ++i) {
        const SpecialFixture& s = specials[i];
        if ((teams->first == s.firstTeam && teams->second == s.secondTeam) ||
            (teams->second == s.firstTeam && teams->first == s.secondTeam))
            note = s.note + CRLF;
    }
    return note;
}

const std::string& weekdayName(int weekdayNumber) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::array<std::string, 7> names = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                     "Thursday", "Friday", "Saturday"};
    static const std::string none;
    if (weekdayNumber < 1 || weekdayNumber > 7) return none;
    return names[static_cast<std::size_t>(weekdayNumber - 1)];
}

std::optional<std::string> weekdayName(const std::string& dateText, const ShortDateForm& form) {
    const std::optional<CalendarDate> date = readDate(dateText, form);
    if (!date) return std::nullopt;
    return weekdayName(weekdayNumber(*date));
}

std::optional<LoadFailure> readFixtureSection(LineReader& file, Platform& platform,
                                              const std::vector<SpecialFixture>& specials, int specialCount,
                                              std::vector<std::string>& fixtureMessages, std::int16_t& fixtureCount) {
    // The date and time forms are fetched once, so the whole section is read under the same forms
    // even though the clock is read again for each fixture.
    const ShortDateForm dateForm = platform.shortDateForm();
    const ShortTimeForm timeForm = platform.shortTimeForm();
    bool somePast = false;
    bool someCurrent = false;
    std::string dateLine, heading, match, kickOff;

    // Reaching the end of the file counts as a failure here too, since the section has to be
    // closed by its end line.
    auto readInto = [&](std::string& line) -> std::optional<LoadFailure> {
        const LineStatus status = file.read(line);
        if (status == LineStatus::Read) return std::nullopt;
        return lineReadFailure(status, file, kSource);
    };
    // `what` names the entry that did not fit, for the failure description.
    auto append = [&](std::string message, const std::string& what) -> std::optional<LoadFailure> {
        if (appendEntry(fixtureMessages, fixtureCount, MessageCatalogue::FixtureCapacity, std::move(message)))
            return std::nullopt;
        return other(FailureCode::FixtureListFull,
                     "The fixture list is full (" + std::to_string(MessageCatalogue::FixtureCapacity) +
                         " entries, out-of-date warnings included): " + what + " does not fit.");
    };

    // The date line is read ahead of the loop and again at the end of each pass, because the same
    // position may hold the end marker.
    if (auto failure = readInto(dateLine)) return failure;
    // The comparison is exact: with other capitals or a trailing blank the line is taken for the
    // date of another fixture.
    while (dateLine != "End Fixtures") {
        const int dateLineNumber = file.lineNumber();
        if (auto failure = readInto(heading)) return failure;
        if (auto failure = readInto(match)) return failure;
        if (auto failure = readInto(kickOff)) return failure;
        if (const LineStatus spare = file.skip(); spare != LineStatus::Read)
            return lineReadFailure(spare, file, kSource);

        // Checked only after all five lines are consumed, so a fixture cut short by the end of the
        // file is reported as a read failure, not as a bad date.
        const std::optional<CalendarDate> date = readDate(dateLine, dateForm);
        if (!date)
            return other(FailureCode::NotADate, lineOfFile(dateLineNumber) + ", " + quotedForMessage(dateLine) +
                                                    ", is not a date (dates are read as " + dateOrderWords(dateForm.order) +
                                                    ", or as in \"16 January 2027\" or \"2027-01-16\").");
        // One reading of the clock per fixture, so the date and the time agree across midnight.
        const LocalDateTime now = platform.now();
        const CalendarDate today{now.year, now.month, now.day};
        // The match and kick-off lines of a past fixture are not examined, so a mistake in them
        // stops nothing.
        if (*date < today) {
            somePast = true;
        } else {
            const std::optional<int> kickOffSeconds = readTimeOfDay(kickOff, timeForm);
            if (!kickOffSeconds)
                return other(FailureCode::NotATime, lineOfFile(dateLineNumber + 3) + ", " + quotedForMessage(kickOff) +
                                                        ", is not a kick-off time (write it as in \"15:00\" or "
                                                        "\"3:00 PM\").");
            const int nowSeconds = (now.hour * 60 + now.minute) * 60 + now.second;
            // At 14:30:00 nowSeconds is 52200, below the 54000 of a 15:00 kick-off, so the fixture
            // is marked. From 15:00:00 on the mark is gone, but today's fixture still counts as
            // current.
            const bool matchDay = *date == today && nowSeconds < *kickOffSeconds;
            const std::optional<std::string> note = specialNoteFor(match, specials, specialCount);
            if (!note)
                return other(FailureCode::MatchLineNotSplit,
                             lineOfFile(dateLineNumber + 2) + ", " + quotedForMessage(match) +
                                 ", is not a match line: its first \"vs\" begins or ends it.");
            // A note brings its own line end, so it stands on a line above the heading; without
            // one the message starts with the heading, as in "Cup - Saturday, 16 January 2027".
            std::string message = joinedExactly({*note, heading, " - ", weekdayName(weekdayNumber(*date)), ", ",
                                                 dateLine, CRLF, match, " - K/O: ", kickOff,
                                                 matchDay ? " **TODAY!**" : ""});
            if (auto failure = append(std::move(message), "the fixture dated on line " + std::to_string(dateLineNumber)))
                return failure;
            someCurrent = true;
        }
        if (auto failure = readInto(dateLine)) return failure;
    }

    // A mix of past and current fixtures adds the warning twice, only past ones add theirs once,
    // and an empty section adds none. With a single place left, the first of the two is stored and
    // the second fails.
    if (somePast && someCurrent) {
        for (int i = 0; i < 2; ++i)
            if (auto failure = append(SomeFixturesPastWarning, "the out-of-date warning")) return failure;
    } else if (somePast) {
        if (auto failure = append(AllFixturesPastWarning, "the out-of-date warning")) return failure;
    }
    return std::nullopt;
}

}  // namespace fs

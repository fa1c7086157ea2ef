// The largest database the loader keeps whole: every list full and every line that may be long
// as long as the line reader keeps (65,535 characters), for memory tests and benchmarks.
#pragma once

#include <string>

#include "database/lines.h"
#include "database_text.h"

namespace fs::test {

// `text` repeated and cut to exactly `length` characters.
inline std::string longLine(const std::string& text, std::size_t length = LineReader::DefaultMaxLength) {
    std::string line;
    line.reserve(length + text.size());
    while (line.size() < length) line += text;
    line.resize(length);
    return line;
}

// Which lines besides the teams, headings, match lines, trivia and ads are at the cap.
enum class CapsNotes {
    // The special notes and the spare fixture lines too: every line that may be long is.
    Long,
    // Notes and spare lines short: each long line is kept exactly once (a teams line split
    // into its team names, a heading and a match line in their message), so what the catalogue
    // keeps is about the file's size when it holds each line at its own length.
    Short
};

// 10 special fixtures (teams line and note), 100 fixtures whose heading and match lines are at
// the cap (every match is one of the special fixtures, so each message carries its note), 99
// trivia lines and 99 ads at the cap, each list's terminator on top. Loaded on 16 January 2027
// its first two fixtures have passed: the fixture list is full with 98 fixtures and the two
// out-of-date warnings.
inline DatabaseText capsDatabase(CapsNotes notes = CapsNotes::Long) {
    const std::size_t cap = LineReader::DefaultMaxLength;
    auto maybeLong = [&](const std::string& text) { return notes == CapsNotes::Long ? longLine(text) : text; };
    DatabaseText db;
    std::vector<std::string> teams;
    for (int i = 0; i < 10; ++i) {
        const std::string head = "Halmoor FC vs Rival " + std::to_string(i) + " ";
        teams.push_back(head + longLine("Moorside Wanderers ", cap - head.size()));
        db.specials.push_back({teams.back(), maybeLong("Special fixture note " + std::to_string(i) + ": be loud! ")});
    }
    db.fixtures.push_back({"2 January 2027", longLine("Past league heading "), teams[0], "15:00", maybeLong("Home ")});
    db.fixtures.push_back({"9 January 2027", longLine("Past cup heading "), teams[1], "15:00", maybeLong("Away ")});
    for (int i = 0; i < 98; ++i) {
        const int day = 16 + i % 12, month = 1 + i / 12;
        db.fixtures.push_back({std::to_string(day) + "/" + std::to_string(month) + "/2027",
                               longLine("League heading " + std::to_string(i) + " "),
                               teams[static_cast<std::size_t>(i % 10)], i % 2 ? "15:00" : "7:45 PM",
                               maybeLong("Home and away " + std::to_string(i) + " ")});
    }
    db.trivia.clear();
    for (int i = 0; i < 99; ++i)
        db.trivia.push_back(longLine("Trivia " + std::to_string(i) + ": Halmoor FC have played at Fellside Park since 1903. "));
    db.ads.clear();
    for (int i = 0; i < 99; ++i) db.ads.push_back(longLine("Advertisement " + std::to_string(i) + " - Tanner's Bakery. "));
    return db;
}

}  // namespace fs::test

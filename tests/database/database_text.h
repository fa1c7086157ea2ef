// Small databases for tests, written as the publisher would write them.
#pragma once

#include <string>
#include <vector>

namespace fs::test {

// One fixture's five lines in file order. The defaults let a test give just the date: {"20 January
// 2027"} is a whole fixture with a 15:00 kick-off.
struct FixtureLines {
    std::string date;
    std::string heading = "League";
    std::string match = "Halmoor FC vs Yarrowby United";
    std::string kickOff = "15:00";
    std::string spare = "Home";
};

struct DatabaseText {
    std::string requiredVersion = "1";
    std::vector<std::pair<std::string, std::string>> specials;  // teams line, note line
    std::vector<FixtureLines> fixtures;
    std::vector<std::string> trivia = {"Founded in 1889."};  // the terminator is added
    std::vector<std::string> ads = {"Tanner's Bakery"};      // the terminator is added
    std::string separator = "-----";
    std::string lineEnd = "\r\n";

    // Lists the file from top to bottom; a separator follows each section's terminator except the
    // last. The default values give 16 lines: 7 of header, then 2, 2, 3 and 2 for the four
    // sections.
    std::vector<std::string> lines() const {
        std::vector<std::string> l = {"halmoor", "Halmoor FC", "Season 2026-27", "3", "", requiredVersion, separator};
        for (const auto& [teams, note] : specials) {
            l.push_back(teams);
            l.push_back(note);
        }
        l.push_back("End special fixtures");
        l.push_back(separator);
        for (const FixtureLines& f : fixtures) l.insert(l.end(), {f.date, f.heading, f.match, f.kickOff, f.spare});
        l.push_back("End Fixtures");
        l.push_back(separator);
        l.insert(l.end(), trivia.begin(), trivia.end());
        l.push_back("End Trivia");
        l.push_back(separator);
        l.insert(l.end(), ads.begin(), ads.end());
        l.push_back("End Ads");
        return l;
    }

    std::string bytes() const { return join(lines(), lineEnd); }

    // The last line gets its line end too, and an empty list gives an empty string. Static, so
    // that a test can join just a part of a database.
    static std::string join(const std::vector<std::string>& lines, const std::string& lineEnd = "\r\n") {
        std::string out;
        for (const std::string& line : lines) out += line + lineEnd;
        return out;
    }
};

}  // namespace fs::test

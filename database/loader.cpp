/*
 * Empties the catalogue, fills it from the database in one forward pass and answers a failure
 * itself. Each step returns an optional LoadFailure, empty on success, so the first failure
 * travels up unchanged to loadDatabase, which chooses a substitute message or the error box by its
 * kind. Entries go straight into the catalogue as they are read, so those stored before a failure
 * stay unless the answer clears them. The steps must keep the order of the file, because each one
 * takes up where the last one ended.
 */
#include "database/loader.h"

#include <fstream>

#include "database/database_file.h"
#include "database/entries.h"
#include "database/fixtures.h"
#include "database/lines.h"
#include "database/load_failure.h"
#include "startup/product_identity.h"
#include "startup/text.h"

namespace fs {

namespace {

using ID = ProductIdentity;

const char* const kSource = "loadDatabase";

const std::string kNotFoundMessage = "The Halmoor team information database could not be found.";
const std::string kNotAccessibleMessage = "Could not access database.";
const std::string kCorruptedMessage = "The database is corrupted.";
const std::string kNewerVersionMessage = "The database requires a newer version of this screensaver.";

// A failure built here has no substitute message, so its description is what the user sees in the
// error box.
LoadFailure other(int code, std::string description) {
    return LoadFailure{FailureKind::Other, code, std::move(description), kSource};
}

// Reads the sections of an open database into the catalogue, stopping at the first failure.
class SectionReader {
public:
    SectionReader(std::istream& in, Platform& platform, MessageCatalogue& catalogue)
        : file_(in), platform_(platform), c_(catalogue) {}

    std::optional<LoadFailure> readAll() {
        for (int i = 1; i <= 5; ++i)
            if (auto f = skip()) return f;
        std::string required;
        // An equal or lower text passes, and so does an empty line, which sorts before any other
        // text.
        if (auto f = read(required)) return f;
        // Compared as texts, by character code, so "10" and "1.0" need a newer program too.
        if (required.compare(ID::APP_VERSION) > 0)
            return LoadFailure{FailureKind::NewerVersionNeeded, 0,
                               "The database needs program version " + quotedForMessage(required) + ".", kSource};
        if (auto f = skip()) return f;
        if (auto f = readSpecialFixtures()) return f;
        if (auto f = skip()) return f;
        // The special fixtures must be complete by now, because the fixture section is handed them
        // together with their count.
        if (auto f = readFixtureSection(file_, platform_, c_.specialFixtures, c_.specialCount, c_.fixtureMessages,
                                        c_.fixtureCount))
            return f;
        if (auto f = skip()) return f;
        if (auto f = readList("End Trivia", "trivia", MessageCatalogue::TriviaCapacity, FailureCode::TriviaListFull,
                              c_.triviaMessages, c_.triviaCount))
            return f;
        if (auto f = skip()) return f;
        return readList("End Ads", "ad", MessageCatalogue::AdCapacity, FailureCode::AdListFull, c_.adMessages,
                        c_.adCount);
    }

private:
    std::optional<LoadFailure> read(std::string& line) {
        const LineStatus status = file_.read(line);
        if (status == LineStatus::Read) return std::nullopt;
        return lineReadFailure(status, file_, kSource);
    }

    std::optional<LoadFailure> skip() {
        const LineStatus status = file_.skip();
        if (status == LineStatus::Read) return std::nullopt;
        return lineReadFailure(status, file_, kSource);
    }

    std::optional<LoadFailure> readSpecialFixtures() {
        std::string teams, note;
        if (auto f = read(teams)) return f;
        // The terminator is looked for only where a teams line is due; in the place of a note it
        // is taken as the note. Unlike the trivia and ad terminators it is not stored.
        while (teams != "End special fixtures") {
            const int teamsLine = file_.lineNumber();
            if (auto f = read(note)) return f;
            // Split only after the note was read, so a file that ends right after a bad teams line
            // is reported as read past the end.
            const std::optional<TeamNames> names = splitTeams(teams);
            if (!names)
                return other(FailureCode::TeamsLineNotSplit,
                             lineOfFile(teamsLine) + ", " + quotedForMessage(teams) +
                                 ", is not a teams line of a special fixture: its first \"vs\" begins or ends it.");
            if (!appendEntry(c_.specialFixtures, c_.specialCount, MessageCatalogue::SpecialCapacity,
                             SpecialFixture{note, names->first, names->second}))
                return other(FailureCode::TooManySpecialFixtures,
                             "There are more than " + std::to_string(MessageCatalogue::SpecialCapacity) +
                                 " special fixtures: the one on " + lineOfFile(teamsLine) + " does not fit.");
            if (auto f = read(teams)) return f;
        }
        return std::nullopt;
    }

    // Trivia and ads: every line is stored, the terminator too, which ends the list.
    std::optional<LoadFailure> readList(const std::string& terminator, const std::string& name, int capacity,
                                        int fullCode, std::vector<std::string>& list, std::int16_t& count) {
        std::string line;
        // Storing comes before the comparison, so the terminator needs a place of its own: a
        // capacity of 3 would hold two entries and the terminator, and a third entry would leave
        // the terminator without room.
        do {
            if (auto f = read(line)) return f;
            if (!appendEntry(list, count, capacity, line))
                return other(fullCode, "The " + name + " list is full (" + std::to_string(capacity) +
                                           " lines, \"" + terminator + "\" included): " +
                                           lineOfFile(file_.lineNumber()) + " does not fit.");
        } while (line != terminator);
        return std::nullopt;
    }

    LineReader file_;
    Platform& platform_;
    MessageCatalogue& c_;
};

// Makes the message the sole fixture entry and the sole trivia entry, dropping whatever those
// lists had received. Lists and counts change together, since the counts are kept apart from the
// list sizes.
void substitute(MessageCatalogue& c, const std::string& message, bool keepSpecialsAndAds) {
    c.fixtureMessages.assign(1, message);
    c.fixtureCount = 1;
    c.triviaMessages.assign(1, message);
    c.triviaCount = 1;
    if (!keepSpecialsAndAds) {
        c.specialFixtures.clear();
        c.specialCount = 0;
        c.adMessages.clear();
        c.adCount = 0;
    }
}

std::string errorBoxTitle() { return "An error occurred - contact " + ID::SCREENSAVER_COMPANY + " tech support"; }

std::string errorBoxText(const LoadFailure& f) {
    return "There was an error, but the " + ID::SCREENSAVER_NAME +
           " does not know what to do. Please e-mail the information below to us and tell us what you were doing "
           "at the time (or anything that may have caused the error)." +
           CRLF + "Error code: " + std::to_string(f.code) + CRLF + "Error description: " + f.description + CRLF +
           "Error source: " + f.source + CRLF + CRLF + "Web site: " + ID::SITE_URL + CRLF +
           "E-mail: " + ID::SUPPORT_EMAIL;
}

}  // namespace

void loadDatabase(Platform& platform, MessageCatalogue& catalogue) {
    MessageCatalogue& c = catalogue;
    // Cleared before the file is opened, so no entry of an earlier load survives, even when
    // opening fails with an error that gets no substitute.
    c.specialFixtures.clear();
    c.specialCount = 0;
    c.fixtureMessages.clear();
    c.fixtureCount = 0;
    c.triviaMessages.clear();
    c.triviaCount = 0;
    c.adMessages.clear();
    c.adCount = 0;

    std::optional<LoadFailure> failure;
    {
        std::ifstream in;
        failure = openDatabaseFile(platform.programFolder(), in);
        // The section reader is a temporary that borrows the stream, so it is gone before the
        // stream closes.
        if (!failure) failure = SectionReader(in, platform, c).readAll();
    }  // the file is closed here, before any box is shown
    if (!failure) return;

    switch (failure->kind) {
    case FailureKind::FileNotFound: substitute(c, kNotFoundMessage, false); break;
    case FailureKind::NotAccessible: substitute(c, kNotAccessibleMessage, false); break;
    // Special fixtures and ads read before the end stay here. A file that breaks off among its ads
    // loses its fixtures and trivia to the message but keeps the ads read so far.
    case FailureKind::ReadPastEnd: substitute(c, kCorruptedMessage, true); break;
    case FailureKind::NewerVersionNeeded: substitute(c, kNewerVersionMessage, false); break;
    // Nothing is substituted for this kind: the catalogue keeps what was read before the failure,
    // which is nothing when the file could not be opened.
    case FailureKind::Other:
        platform.messageBox(errorBoxText(*failure), errorBoxTitle(), MessageStyle::Information);
        break;
    }
}

}  // namespace fs

/*
 * Turns command-line words into a configured simulation and writes its results as JSON lines. The
 * parser fills one options record from left to right, checks for options that exclude each other
 * once the loop is over, and returns nothing after writing its error. The runner then builds the
 * platform from that record and takes one of three ways: the database version, which needs no
 * program object; the catalogue, which is loaded but not run; or a full run. In a full run the
 * timed actions are scheduled first, then the program's entry is called, the platform is told that
 * it returned, and simulated time moves on.
 */
#include "tools/fixturesim_cli.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "app/program.h"
#include "database/catalogue.h"
#include "database/version.h"
#include "platform/codepage.h"
#include "platform/sim/sim_platform.h"
#include "platform/win32_encoding.h"

namespace fs::sim {

namespace {

// With no options given, the program starts with seed 1, an empty command text and no timed
// actions, and the simulation runs until 0 ms.
struct Options {
    SimConfig config;
    bool catalogue = false;
    bool databaseVersion = false;
    std::uint64_t seed = 1;
    std::int64_t runMs = 0;
    std::vector<std::pair<std::int64_t, std::string>> actions;
    std::string commandText;
};

// Takes decimal text only as a whole and within min and max, both included. `value` is written on
// success alone, so a caller's earlier number survives a refusal.
bool parseWholeNumber(const std::string& s, long long& value, long long min, long long max) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    // On overflow strtoll returns the nearest limit and sets errno, which is why errno is cleared
    // before the call. For "12x" the end pointer stops at the x, so the text is refused.
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    value = v;
    return true;
}

bool parseNow(const std::string& s, LocalDateTime& t) {
    int y, mo, d, h, mi, sec;
    char tail;
    // Exactly six conversions must succeed. The seventh catches anything after the seconds:
    // "2024-03-01T12:00:00Z" gives 7 and is refused, as is a text that stops early. The year is
    // read from at most four characters, the other fields from at most two.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &sec, &tail) != 6) return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || sec > 59 || h < 0 || mi < 0 || sec < 0)
        return false;
    LocalDateTime candidate{y, mo, d, h, mi, sec, 0};
    // Reject days the month does not have.
    const LocalDateTime back = fromEpochMs(toEpochMs(candidate));
    // A real date comes back from the round trip with the same day and month. 30 February passes
    // the range checks above but cannot come back as itself, so it is refused here, before `t` is
    // touched.
    if (back.day != d || back.month != mo) return false;
    t = candidate;
    return true;
}

LocalDateTime realNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t tt = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
#ifdef _WIN32
    // The two systems' functions take the same arguments in opposite order: the result first here,
    // the time first below.
    localtime_s(&tm, &tt);
#else
    localtime_r(&tt, &tm);
#endif
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1. The last field,
    // below the second, starts at 0.
    return LocalDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0};
}

// Lists and counts are copied from separate fields of the catalogue; no count is worked out from
// the length of its list.
Json catalogueObject(const MessageCatalogue& c) {
    Json fixtures = Json::array(), trivia = Json::array(), ads = Json::array(), specials = Json::array();
    for (const auto& m : c.fixtureMessages) fixtures.push(m);
    for (const auto& m : c.triviaMessages) trivia.push(m);
    for (const auto& m : c.adMessages) ads.push(m);
    for (const auto& s : c.specialFixtures)
        specials.push(Json::object().set("note", s.note).set("firstTeam", s.firstTeam).set("secondTeam", s.secondTeam));
    return Json::object()
        .set("t", 0)
        .set("kind", "catalogue")
        .set("fixtures", fixtures)
        .set("fixtureCount", c.fixtureCount)
        .set("trivia", trivia)
        .set("triviaCount", c.triviaCount)
        .set("ads", ads)
        .set("adCount", c.adCount)
        .set("specials", specials)
        .set("specialCount", c.specialCount)
        .set("fixtureCursor", c.fixtureCursor);
}

// Parses the options; on a bad one writes one line naming it and returns nothing.
std::optional<Options> parse(const std::vector<std::string>& args, std::ostream& err) {
    Options o;
    // The real clock is only the default; --now replaces it.
    o.config.start = realNow();
    bool haveNow = false;
    bool haveDateOrder = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` on to the value, so the loop does not read it as an option. `a` was bound
        // before that and still refers to the option, which keeps the messages right even after
        // two values are taken.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                err << "fixturesim: option " << a << " needs a value\n";
                return false;
            }
            v = args[++i];
            return true;
        };
        // Returns nullopt so that a caller can write the message and leave the parser in one
        // statement.
        auto bad = [&](const std::string& v) {
            err << "fixturesim: bad value for " << a << ": " << v << "\n";
            return std::nullopt;
        };
        std::string v;
        long long n = 0;
        if (a == "--") {
            // Everything after "--" belongs to the program, even words that look like options. The
            // words are joined with single blanks: "--", "/p", "123" gives "/p 123".
            for (std::size_t j = i + 1; j < args.size(); ++j) {
                if (j > i + 1) o.commandText += ' ';
                o.commandText += args[j];
            }
#ifndef _WIN32
            // A Linux command line is UTF-8, as the Qt program reads its own; the program keeps
            // Windows-1252 bytes. Windows hands main its ANSI code page's bytes already.
            o.commandText = utf8ToWindows1252(o.commandText);
#endif
            break;
        } else if (a == "--folder") {
            if (!value(v)) return std::nullopt;
            o.config.folder = v;
        } else if (a == "--user-folder") {
            if (!value(v)) return std::nullopt;
            o.config.userFolder = v;
        } else if (a == "--now") {
            if (!value(v)) return std::nullopt;
            if (!parseNow(v, o.config.start)) return bad(v);
            haveNow = true;
        } else if (a == "--date-order") {
            if (!value(v)) return std::nullopt;
            if (v == "DMY") o.config.dateOrder = DateOrder::DMY;
            else if (v == "MDY") o.config.dateOrder = DateOrder::MDY;
            else if (v == "YMD") o.config.dateOrder = DateOrder::YMD;
            else return bad(v);
            haveDateOrder = true;
        } else if (a == "--date-pattern") {
            if (!value(v)) return std::nullopt;
            // The check after the loop takes a non-empty pattern as the sign that this option was
            // given, so an empty one must not get through.
            if (v.empty()) return bad(v);
            o.config.datePattern = v;
        } else if (a == "--time-pattern") {
            if (!value(v)) return std::nullopt;
            o.config.timePattern = v;
        } else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            // The option may be repeated; each one adds to the list in the order given, as
            // --answer does too.
            o.config.windows.push_back(v);
        } else if (a == "--answer") {
            if (!value(v)) return std::nullopt;
            // The numbers the system's message box returns for its buttons.
            const std::optional<BoxAnswer> answer = parseWholeNumber(v, n, 1, 7) ? boxAnswerOfWin32Code(static_cast<int>(n)) : std::nullopt;
            // Empty for text that is no number from 1 to 7, and for a number the conversion has no
            // answer for.
            if (!answer) return bad(v);
            o.config.answers.push_back(*answer);
        } else if (a == "--catalogue") {
            o.catalogue = true;
        } else if (a == "--database-version") {
            o.databaseVersion = true;
        } else if (a == "--screen") {
            if (!value(v)) return std::nullopt;
            // Splits at the first x: "1024x768" gives 1024 and 768. In "800x600x2" the second part
            // is "600x2", which is not a whole number and is refused.
            const auto x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !parseWholeNumber(v.substr(0, x), w, 1, 10000000) ||
                !parseWholeNumber(v.substr(x + 1), h, 1, 10000000))
                return bad(v);
            o.config.screen = SizeF{static_cast<double>(w), static_cast<double>(h)};
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!parseWholeNumber(v, n, 0, 9007199254740991LL)) return bad(v);
            o.seed = static_cast<std::uint64_t>(n);
        } else if (a == "--run") {
            if (!value(v)) return std::nullopt;
            // The limit is 100 years of 365 days in milliseconds, 3153600000000. That is past 32
            // bits, so the LL on the first factor has to stay.
            if (!parseWholeNumber(v, n, 0, 100LL * 365 * 86400000)) return bad(v);
            o.runMs = n;
        } else if (a == "--at") {
            std::string action;
            // Takes two values, the time and then the action. Both must be there before either is
            // checked.
            if (!value(v) || !value(action)) return std::nullopt;
            if (!parseWholeNumber(v, n, 0, 100LL * 365 * 86400000)) return bad(v);
            if (!SimPlatform::validAction(action)) {
                err << "fixturesim: bad action for --at: " << action << "\n";
                return std::nullopt;
            }
            o.actions.emplace_back(n, action);
        } else {
            err << "fixturesim: unknown option " << a << "\n";
            return std::nullopt;
        }
    }
    if (o.catalogue && o.databaseVersion) {
        err << "fixturesim: option --catalogue goes without --database-version\n";
        return std::nullopt;
    }
    // Checked after the loop, so the order in which the two options were given makes no
    // difference.
    if (haveDateOrder && !o.config.datePattern.empty()) {
        err << "fixturesim: option --date-order goes without --date-pattern\n";
        return std::nullopt;
    }
    (void)haveNow;
    return o;
}

}  // namespace

int runFixtureSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<Options> options = parse(args, err);
    if (!options) return 2;

    SimPlatform platform(options->config);
    // The handler keeps a reference to `out`, so the stream must outlive the platform. It is set
    // before the program exists, so that no event from the program's construction onwards is
    // missed.
    platform.onEvent = [&out](const Json& event) { out << event.dump() << '\n'; };

    if (options->databaseVersion) {
        out << Json::object()
                   .set("t", 0)
                   .set("kind", "databaseVersion")
                   .set("value", readDatabaseVersion(platform.programFolder()))
                   .dump()
            << '\n';
        return 0;
    }

    FixtureSaverProgram program(platform, options->seed);
    if (options->catalogue) {
        program.loadCatalogue();
        out << catalogueObject(program.catalogue).dump() << '\n';
        return 0;
    }

    // Scheduling comes before the entry call, so the actions are already waiting when the program
    // starts.
    for (const auto& [at, action] : options->actions) platform.schedule(at, action);
    program.run(options->commandText);
    platform.entryReturned();
    // A failed simulation also ends with status 2, with the platform's own error text; events
    // written before the failure stay in the output.
    if (!platform.runUntil(options->runMs)) {
        err << "fixturesim: " << platform.lastError() << "\n";
        return 2;
    }
    return 0;
}

}  // namespace fs::sim

// Huge databases: the saver starts as on any bad file, and the loader's memory stays bounded.
// It keeps at most one line beyond the catalogue, and a line it keeps is at most
// LineReader::DefaultMaxLength characters; lines it skips cost nothing however long.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "allocation_counter.h"
#include "database/caps_database.h"
#include "database/catalogue.h"
#include "database/database_text.h"
#include "database/lines.h"
#include "database/load_failure.h"
#include "database/loader.h"
#include "database/version.h"
#include "platform/sim/sim_platform.h"
#include "saver_start.h"
#include "startup/product_identity.h"
#include "support/temp_folder.h"

namespace fs {
namespace {

using test::DatabaseText;
using test::TempFolder;
using ID = ProductIdentity;

constexpr std::size_t k200MB = 200u << 20;

// A kept line grows to twice the longest line kept; the file buffer and the texts of one
// failure come on top. Anything near the size of the file would be far beyond this.
constexpr std::size_t kOneLineAndChange = 2 * (LineReader::DefaultMaxLength + 1) + (64u << 10);

// Bytes this process has read from files so far (Linux), or -1.
long long bytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = -1;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

struct Measured {
    test::SaverStart seen;
    std::size_t peak = 0;      // the most held at once while the saver started
    std::ptrdiff_t kept = 0;   // what the catalogue and the records kept afterwards
    long long read = -1;       // bytes read from files meanwhile
};

Measured startAndMeasure(const std::string& folder) {
    Measured m;
    const long long readBefore = bytesRead();
    {
        test::AllocationPeak peak;
        m.seen = test::loadAsTheSaverDoes(folder);
        m.peak = peak.bytes();
        m.kept = peak.heldNow();
    }
    if (readBefore >= 0) m.read = bytesRead() - readBefore;
    return m;
}

std::string header() {
    DatabaseText db;
    std::vector<std::string> lines = db.lines();
    // Everything before the trivia: header, special fixtures, fixtures, separators.
    lines.resize(static_cast<std::size_t>(std::find(lines.begin(), lines.end(), "End Fixtures") - lines.begin()) + 2);
    return DatabaseText::join(lines);
}

void expectBounded(const Measured& m) {
    EXPECT_LE(m.peak, static_cast<std::size_t>(std::max<std::ptrdiff_t>(m.kept, 0)) + kOneLineAndChange)
        << "held " << m.peak << " bytes at the most, kept " << m.kept;
}

std::string errorCodeOf(const test::SaverStart& seen) {
    if (seen.boxes.size() != 1) return "no single box";
    const std::string text = seen.boxes[0]["text"].asString();
    const auto at = text.find("Error code: ");
    return at == std::string::npos ? text : text.substr(at + 12, text.find('\r', at) - at - 12);
}

TEST(HugeDatabase, A200MegabyteSingleLineIsCorruptedAndNeverHeld) {
    TempFolder temp;
    test::writeLargeFile(temp.file(ID::DATABASE_FILE), "", 'x', k200MB, "");
    const Measured m = startAndMeasure(temp.path());
    EXPECT_TRUE(m.seen.boxes.empty());
    EXPECT_EQ(m.seen.catalogue.fixtureMessages, std::vector<std::string>{"The database is corrupted."});
    expectBounded(m);
}

TEST(HugeDatabase, A200MegabyteTriviaLineShowsTheErrorBoxAndIsNeverHeld) {
    TempFolder temp;
    test::writeLargeFile(temp.file(ID::DATABASE_FILE), header(), 't', k200MB,
                         "\r\nEnd Trivia\r\n-----\r\nAd\r\nEnd Ads\r\n");
    const Measured m = startAndMeasure(temp.path());
    EXPECT_EQ(errorCodeOf(m.seen), std::to_string(FailureCode::LineTooLong));
    EXPECT_EQ(m.seen.catalogue.triviaCount, 0);
    expectBounded(m);
}

TEST(HugeDatabase, AMillionTriviaLinesStopAtTheFullListWithoutReadingOn) {
    TempFolder temp;
    {
        std::ofstream out(temp.file(ID::DATABASE_FILE), std::ios::binary);
        out << header();
        for (int i = 0; i < 1000000; ++i) out << "Trivia line number " << i << "\r\n";
        out << "End Trivia\r\n-----\r\nEnd Ads\r\n";
    }
    const Measured m = startAndMeasure(temp.path());
    EXPECT_EQ(errorCodeOf(m.seen), std::to_string(FailureCode::TriviaListFull));
    EXPECT_EQ(m.seen.catalogue.triviaCount, MessageCatalogue::TriviaCapacity);
    expectBounded(m);
    // The file is some 25 MB; the loader reads little beyond the 101st line.
    if (m.read < 0) GTEST_SKIP() << "this system does not count the bytes a process reads";
    EXPECT_LT(m.read, 1 << 20) << "the loader read on past the full list";
}

TEST(HugeDatabase, AMillionLinesOfPastFixturesKeepOnlyTheWarning) {
    TempFolder temp;
    {
        std::ofstream out(temp.file(ID::DATABASE_FILE), std::ios::binary);
        DatabaseText db;
        std::vector<std::string> lines = db.lines();
        const auto fixtures = std::find(lines.begin(), lines.end(), "End Fixtures");
        out << DatabaseText::join({lines.begin(), fixtures});
        for (int i = 0; i < 200000; ++i) out << "1 August 2026\r\nLeague\r\nHalmoor FC vs Team " << i << "\r\n15:00\r\nHome\r\n";
        out << DatabaseText::join({fixtures, lines.end()});
    }
    const Measured m = startAndMeasure(temp.path());
    EXPECT_TRUE(m.seen.boxes.empty());
    EXPECT_EQ(m.seen.catalogue.fixtureMessages,
              std::vector<std::string>{"All your fixtures are out of date. Please upgrade using the screensaver control panel."});
    expectBounded(m);
}

TEST(HugeDatabase, AMillionLinesAfterTheAdsAreNeverRead) {
    TempFolder temp;
    {
        std::ofstream out(temp.file(ID::DATABASE_FILE), std::ios::binary);
        out << DatabaseText().bytes();
        for (int i = 0; i < 1000000; ++i) out << "Left over line " << i << "\r\n";
    }
    const Measured m = startAndMeasure(temp.path());
    EXPECT_TRUE(m.seen.boxes.empty());
    EXPECT_EQ(m.seen.catalogue.triviaCount, 2);
    expectBounded(m);
    if (m.read < 0) GTEST_SKIP() << "this system does not count the bytes a process reads";
    EXPECT_LT(m.read, 1 << 20);
}

// Every list full and every long line at the most the reader keeps: the catalogue holds each
// kept line once, at its own length, so it costs about the file's own size. With long notes the
// lines it does not keep (past fixtures, spare lines) about make up for each note kept again in
// the messages of its matches; with short ones each long line is kept exactly once.
TEST(HugeDatabase, ADatabaseAtTheCapsCostsAboutItsOwnSize) {
    for (const test::CapsNotes notes : {test::CapsNotes::Long, test::CapsNotes::Short}) {
        const char* const name = notes == test::CapsNotes::Long ? "long notes" : "short notes";
        TempFolder temp;
        const std::string bytes = test::capsDatabase(notes).bytes();
        temp.write(ID::DATABASE_FILE, bytes);
        sim::SimConfig config;
        config.folder = temp.path();
        config.start = test::kMatchDay;
        sim::SimPlatform platform(config);
        MessageCatalogue catalogue;
        test::AllocationPeak peak;
        loadDatabase(platform, catalogue);
        const std::size_t held = peak.bytes();
        const std::ptrdiff_t kept = peak.heldNow();
        ASSERT_EQ(catalogue.fixtureCount, MessageCatalogue::FixtureCapacity) << name;
        ASSERT_EQ(catalogue.triviaCount, MessageCatalogue::TriviaCapacity) << name;
        ASSERT_EQ(catalogue.adCount, MessageCatalogue::AdCapacity) << name;
        const double fileSize = static_cast<double>(bytes.size());
        EXPECT_LE(static_cast<double>(kept), 1.02 * fileSize)
            << name << ": the catalogue keeps " << kept << " bytes of a file of " << bytes.size();
        EXPECT_LE(held, static_cast<std::size_t>(std::max<std::ptrdiff_t>(kept, 0)) + 4 * kOneLineAndChange)
            << name << ": held " << held << " bytes at the most, kept " << kept;
    }
}

// The settings dialog's upgrade check reads the version from the same file.
TEST(HugeDatabase, TheVersionProbeOfA200MegabyteLineIsMinusOneAndNeverHeld) {
    TempFolder temp;
    test::writeLargeFile(temp.file(ID::DATABASE_FILE), "", '7', k200MB, "");
    test::AllocationPeak peak;
    EXPECT_EQ(readDatabaseVersion(temp.path()), -1);
    EXPECT_LE(peak.bytes(), kOneLineAndChange * 4);
}

TEST(HugeDatabase, TheVersionProbeReadsOnlyTheStartOfAHugeFile) {
    TempFolder temp;
    {
        std::ofstream out(temp.file(ID::DATABASE_FILE), std::ios::binary);
        out << DatabaseText().bytes();
        for (int i = 0; i < 1000000; ++i) out << "Left over line " << i << "\r\n";
    }
    const long long before = bytesRead();
    test::AllocationPeak peak;
    EXPECT_EQ(readDatabaseVersion(temp.path()), 3);
    EXPECT_LE(peak.bytes(), kOneLineAndChange);
    if (before < 0) GTEST_SKIP() << "this system does not count the bytes a process reads";
    EXPECT_LT(bytesRead() - before, 1 << 20);
}

// Four items must be complete within four of the longest lines the loader keeps.
TEST(HugeDatabase, AVersionBeyondTheProbesReachIsUnreadable) {
    TempFolder temp;
    const std::string longName(LineReader::DefaultMaxLength, 'n');
    temp.write(ID::DATABASE_FILE, "halmoor\r\n" + longName + "\r\n" + longName + "\r\n3\r\n");
    EXPECT_EQ(readDatabaseVersion(temp.path()), 3) << "long lines within the reach still read";
    temp.write(ID::DATABASE_FILE, "halmoor\r\n" + longName + longName + longName + longName + "\r\nx\r\n3\r\n");
    EXPECT_EQ(readDatabaseVersion(temp.path()), -1);
}

}  // namespace
}  // namespace fs

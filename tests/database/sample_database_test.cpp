// The sample database that ships beside the program.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "database/loader.h"
#include "database/version.h"
#include "platform/sim/sim_platform.h"
#include "startup/product_identity.h"
#include "support/temp_folder.h"

namespace fs {
namespace {

// Binary mode keeps the CR LF pairs as they stand. A file that cannot be opened gives an empty
// string, which the ASSERT in the format test reports.
std::string sampleBytes() {
    std::ifstream in(FS_SAMPLE_DATABASE, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives the loader the sample in a folder of its own, on a simulated platform with the caller's
// clock and date order. `events` must not be null: it is overwritten with what the platform
// recorded, copied out before the platform goes at return.
MessageCatalogue loadSample(LocalDateTime now, DateOrder order, std::vector<sim::Json>* events) {
    test::TempFolder folder;
    folder.write(ProductIdentity::DATABASE_FILE, sampleBytes());
    sim::SimConfig config;
    config.folder = folder.path();
    config.start = now;
    config.dateOrder = order;
    sim::SimPlatform platform(config);
    MessageCatalogue c;
    loadDatabase(platform, c);
    *events = platform.events();
    return c;
}

TEST(SampleDatabase, IsWindows1252WithCrLfLineEnds) {
    const std::string bytes = sampleBytes();
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.substr(0, 9), "halmoor\r\n");
    EXPECT_EQ(bytes.substr(bytes.size() - 9), "End Ads\r\n");
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            // at() checks its bounds: a CR as the last byte, or an LF as the first (where i - 1
            // wraps round), throws and fails the test instead of reading outside the string.
            EXPECT_EQ(bytes.at(i + 1), '\n') << "lone CR at byte " << i;
        }
        if (bytes[i] == '\n') {
            EXPECT_EQ(bytes.at(i - 1), '\r') << "lone LF at byte " << i;
        }
    }
    // UTF-8 writes the pound sign as C2 A3, which also holds the byte A3, so this check passes for
    // either encoding and the next one tells them apart.
    EXPECT_NE(bytes.find('\xA3'), std::string::npos) << "a pound sign as the single byte 0xA3";
    EXPECT_EQ(bytes.find("\xC2\xA3"), std::string::npos) << "no UTF-8 pound sign";
}

TEST(SampleDatabase, LoadsCleanlyBeforeTheSeasonUnderEveryDateOrder) {
    for (DateOrder order : {DateOrder::DMY, DateOrder::MDY, DateOrder::YMD}) {
        for (LocalDateTime now : {LocalDateTime{2026, 12, 22, 9, 30, 0, 0}, LocalDateTime{2027, 1, 1, 23, 59, 59, 0}}) {
            std::vector<sim::Json> events;
            const MessageCatalogue c = loadSample(now, order, &events);
            EXPECT_TRUE(events.empty()) << "no error box";
            ASSERT_GT(c.fixtureCount, 10);
            for (const std::string& m : c.fixtureMessages) {
                EXPECT_EQ(m.find("out of date"), std::string::npos) << m;
                EXPECT_EQ(m.find("**TODAY!**"), std::string::npos) << m;
                EXPECT_NE(m.find("Halmoor FC"), std::string::npos) << m;
            }
            EXPECT_GE(c.triviaCount, 36);
            // The count includes the end marker, so 36 means at least 35 items before it.
            EXPECT_EQ(c.trivia(c.triviaCount), "End Trivia");
            EXPECT_GE(c.adCount, 9);
            EXPECT_EQ(c.ad(c.adCount), "End Ads");
            EXPECT_GE(c.specialCount, 2);
            bool noted = false;
            // The first and last line breaks differ only when a message holds two or more; with
            // one or none the two searches agree.
            for (const std::string& m : c.fixtureMessages) noted = noted || m.find("\r\n") != m.rfind("\r\n");
            EXPECT_TRUE(noted) << "some fixture carries a special note";
        }
    }
}

TEST(SampleDatabase, DeclaresItsVersionOnLineFour) {
    test::TempFolder folder;
    folder.write(ProductIdentity::DATABASE_FILE, sampleBytes());
    EXPECT_EQ(readDatabaseVersion(folder.path()), 3);
}

}  // namespace
}  // namespace fs

/*
 * Checks the version number read from the database file in a given folder. The number is the
 * fourth item, where items end at commas as well as line ends, so a comma in an unquoted name
 * moves the count along. Contents are written to a temporary folder, read back through the
 * folder's path and compared. Text that is no number, a number outside -32768 to 32767 and a file
 * that cannot be read all give -1.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "database/version.h"
#include "startup/product_identity.h"
#include "support/temp_folder.h"

namespace fs {
namespace {

using test::TempFolder;

// The range applies after rounding: 32767.4 becomes 32767 and passes, while 32767.5 goes to the
// even 32768 and fails.
TEST(ReadDatabaseVersion, ReadsTheFourthItem) {
    struct Case {
        std::string bytes;
        int version;
    };
    const Case cases[] = {
        {"halmoor\r\nName\r\nSeason\r\n3\r\n\r\n1\r\n", 3},
        {"halmoor\r\nName, with a comma\r\nSeason\r\n3\r\n", -1},  // the fourth item is then line 3, a word
        {"halmoor\r\nName, more\r\n12\r\n3\r\n", 12},
        {"halmoor\r\n\"Name, quoted\"\r\nSeason\r\n3\r\n", 3},    // a quoted item keeps its comma
        {"halmoor\r\nName\r\nSeason\r\n\r\n", 0},                 // an empty item counts as 0
        {"halmoor\r\nName\r\nSeason\r\n  7  \r\n", 7},
        {"halmoor\r\nName\r\nSeason\r\n\"7\"\r\n", 7},
        {"halmoor\r\nName\r\nSeason\r\n2.5\r\n", 2},              // halves go to the even neighbour
        {"halmoor\r\nName\r\nSeason\r\n3.5\r\n", 4},
        {"halmoor\r\nName\r\nSeason\r\n2.51\r\n", 3},
        {"halmoor\r\nName\r\nSeason\r\n-2.5\r\n", -2},
        {"halmoor\r\nName\r\nSeason\r\n+4\r\n", 4},
        {"halmoor\r\nName\r\nSeason\r\n.5\r\n", 0},
        {"halmoor\r\nName\r\nSeason\r\n1e2\r\n", 100},
        {"halmoor\r\nName\r\nSeason\r\n32767\r\n", 32767},
        {"halmoor\r\nName\r\nSeason\r\n-32768\r\n", -32768},
        {"halmoor\r\nName\r\nSeason\r\n32767.4\r\n", 32767},
        {"halmoor\rName\nSeason\r\n5", 5},                        // items end at any line end, or the file's end
        {"halmoor,Name,Season,6,rest", 6},
        // Failures are -1.
        {"halmoor\r\nName\r\nSeason\r\nthree\r\n", -1},
        {"halmoor\r\nName\r\nSeason\r\n32768\r\n", -1},
        {"halmoor\r\nName\r\nSeason\r\n32767.5\r\n", -1},
        {"halmoor\r\nName\r\nSeason\r\n-32769\r\n", -1},
        {"halmoor\r\nName\r\nSeason\r\n3 beta\r\n", -1},
        {"halmoor\r\nName\r\nSeason\r\ninf\r\n", -1},
        {"halmoor\r\nName\r\nSeason\r\n0x10\r\n", -1},
        {"halmoor\r\nName\r\nSeason\r\n1e400\r\n", -1},
        {"halmoor\r\nName\r\nSeason\r\n", -1},                      // fewer than four items
        {"", -1},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        folder.write(ProductIdentity::DATABASE_FILE, c.bytes);
        EXPECT_EQ(readDatabaseVersion(folder.path()), c.version) << c.bytes;
        // Windows refuses to delete a file that is still open, so a handle left behind by the
        // reader shows up here as an error. The error_code form reports it without throwing, and
        // the remaining cases still run.
        std::error_code ec;
        std::filesystem::remove(folder.file(ProductIdentity::DATABASE_FILE), ec);
        EXPECT_FALSE(ec) << "the file is closed after the call";
    }
}

// Three ways to have no file: an existing folder without one, a folder that does not exist, and a
// directory standing under the database's name, which exists but cannot be read as a file.
TEST(ReadDatabaseVersion, IsMinusOneWithoutAReadableFile) {
    TempFolder folder;
    EXPECT_EQ(readDatabaseVersion(folder.path()), -1);
    EXPECT_EQ(readDatabaseVersion(folder.file("missing")), -1);
    std::filesystem::create_directory(folder.file(ProductIdentity::DATABASE_FILE));
    EXPECT_EQ(readDatabaseVersion(folder.path()), -1);
}

}  // namespace
}  // namespace fs

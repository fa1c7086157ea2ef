// readItem on arbitrary bytes, and the two settings files made of them (read only up to their
// limit: the seeds and -max_len reach past it, and past the loader's longest line).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_support.h"
#include "startup/file_access.h"
#include "startup/paths.h"
#include "startup/product_identity.h"
#include "startup/settings_files.h"

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

void checkItems(const std::string& bytes) {
    std::istringstream in(bytes);
    std::size_t total = 0;
    std::streamoff before = 0;
    for (std::size_t calls = 0;; ++calls) {
        // Every item takes at least one character, so the items cannot outnumber them.
        FUZZ_REQUIRE(calls <= bytes.size(), "more items than characters");
        const std::size_t at = static_cast<std::size_t>(before);
        const std::optional<std::string> item = fs::readItem(in);
        if (!item) {
            FUZZ_REQUIRE(at == bytes.size(), "a read failure with %zu characters left", bytes.size() - at);
            // Reading on past the end keeps failing.
            FUZZ_REQUIRE(!fs::readItem(in), "an item after the end");
            break;
        }
        const std::streamoff position = in.tellg();
        const std::streamoff after = position < 0 ? static_cast<std::streamoff>(bytes.size()) : position;
        FUZZ_REQUIRE(after > before, "an item that took no character");
        total += item->size();
        FUZZ_REQUIRE(total <= bytes.size(), "items hold more characters than the text");

        // Where the item began, after the blanks it skips.
        std::size_t start = at;
        while (start < bytes.size() && bytes[start] == ' ') ++start;
        const bool quoted = start < bytes.size() && bytes[start] == '"';
        if (quoted) {
            FUZZ_REQUIRE(item->find('"') == std::string::npos, "a quoted item kept a quote");
            FUZZ_REQUIRE(bytes.compare(start + 1, item->size(), *item) == 0, "a quoted item is not what was quoted");
        } else {
            for (char c : *item) FUZZ_REQUIRE(c != ',' && !isLineEnd(c), "an item holds a separator");
            FUZZ_REQUIRE(item->empty() || (item->front() != ' ' && item->back() != ' '), "an item kept its blanks");
            FUZZ_REQUIRE(bytes.find(*item, at) != std::string::npos, "an item that is not in the text");
        }
        before = after;
    }
}

// The files beside the program made of the same bytes: the routines read the first items,
// and a delay written back reads as written.
void checkSettingsFiles(const std::string& bytes) {
    const std::string folder = fuzz::ProcessFolder::path().string();
    const int freeBefore = fuzz::lowestFreeDescriptor();

    fuzz::writeFile(fs::fileInFolder(folder, fs::ProductIdentity::ARGS_FILE), bytes);
    fs::SaverSettings settings{"/s", "/c", ""};
    // A file past the limit reads as no file at all.
    const bool fits = bytes.size() <= fs::SETTINGS_FILE_LIMIT;
    std::istringstream in(fits ? bytes : std::string());
    const std::optional<std::string> first = fs::readItem(in);
    const std::optional<std::string> second = first ? fs::readItem(in) : std::nullopt;
    const bool argsRead = fs::readArgsFile(folder, settings);
    FUZZ_REQUIRE(argsRead == (first && second), "readArgsFile said %d", argsRead);
    FUZZ_REQUIRE(settings.screensaverSwitch == (first ? *first : "/s"), "saver switch is not the first item");
    FUZZ_REQUIRE(settings.configSwitch == (second ? *second : "/c"), "settings switch is not the second item");

    fuzz::writeFile(fs::fileInFolder(folder, fs::ProductIdentity::CONFIG_FILE), bytes);
    const bool configRead = fs::readConfigFile(folder, settings);
    FUZZ_REQUIRE(configRead == (fits && !bytes.empty()), "readConfigFile said %d", configRead);
    FUZZ_REQUIRE(settings.delaySeconds == (first ? *first : "7"), "the delay is not the first item");

    // What the settings dialog writes, the saver reads back as the same text. An item with a
    // quote or separator in it is not one the dialog's own reading could give back whole.
    // (A config line that long is not one the file could give back.)
    if (first && first->size() + 2 <= fs::SETTINGS_FILE_LIMIT && first->find_first_of("\",\r\n") == std::string::npos &&
        (first->empty() || (first->front() != ' ' && first->back() != ' '))) {
        FUZZ_REQUIRE(fs::writeConfigFile(folder, *first), "writing the config file failed");
        const std::string written = fuzz::readFile(fs::fileInFolder(folder, fs::ProductIdentity::CONFIG_FILE));
        FUZZ_REQUIRE(written == *first + "\r\n", "the config file is not the text and CR LF");
        fs::SaverSettings back;
        FUZZ_REQUIRE(fs::readConfigFile(folder, back), "the config file just written did not read");
        FUZZ_REQUIRE(back.delaySeconds == *first, "a delay written does not read back");
    }
    FUZZ_REQUIRE(fuzz::lowestFreeDescriptor() == freeBefore, "a settings routine left a file open");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    checkItems(bytes);
    checkSettingsFiles(bytes);
    return 0;
}

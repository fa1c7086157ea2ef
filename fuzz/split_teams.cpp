// splitTeams and the special-note lookup built on it, on arbitrary match lines.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/fixtures.h"
#include "fuzz_support.h"
#include "startup/text.h"

namespace {

bool trimmed(const std::string& s) { return s.empty() || (s.front() != ' ' && s.back() != ' '); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<fs::TeamNames> names = fs::splitTeams(text);
    const std::size_t vs = text.find("vs");

    if (vs == std::string::npos) {
        FUZZ_REQUIRE(names && names->first.empty() && names->second.empty(), "no \"vs\" must give two empty names");
    } else if (vs == 0 || vs + 2 == text.size()) {
        FUZZ_REQUIRE(!names, "a \"vs\" that begins or ends the text must fail the split");
    } else {
        FUZZ_REQUIRE(names.has_value(), "a split failed with room on both sides");
        FUZZ_REQUIRE(trimmed(names->first) && trimmed(names->second), "a name kept its blanks");
        // Each name comes from its own side, the neighbours of "vs" left out.
        FUZZ_REQUIRE(names->first.size() + names->second.size() + 4 <= text.size(), "names longer than the text");
        FUZZ_REQUIRE(text.substr(0, vs - 1).find(names->first) != std::string::npos, "first name not before vs");
        FUZZ_REQUIRE(text.substr(vs + 3).find(names->second) != std::string::npos, "second name not after vs");
        FUZZ_REQUIRE(names->first.find("vs") == std::string::npos, "the cut was not at the first vs");
    }

    // A special fixture made of the same line lends its note to it, in either order of teams,
    // and a list that holds it only past its count lends nothing.
    if (names) {
        const std::vector<fs::SpecialFixture> specials = {{"note", names->first, names->second},
                                                          {"swapped", names->second, names->first}};
        const std::optional<std::string> note = fs::specialNoteFor(text, specials, 2);
        FUZZ_REQUIRE(note && *note == "swapped" + fs::CRLF, "the last matching special fixture's note is not lent");
        const std::optional<std::string> uncounted = fs::specialNoteFor(text, specials, 0);
        FUZZ_REQUIRE(uncounted && uncounted->empty(), "an uncounted special fixture lent its note");
    } else {
        FUZZ_REQUIRE(!fs::specialNoteFor(text, {}, 0), "a line that cannot be split got a note");
    }
    return 0;
}

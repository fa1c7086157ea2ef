// Gradewell on arbitrary downloaded files: the first-line reading and the name check, through
// the whole entry routine, into a Windows directory of the process's own. The Windows directory
// already holds what others left: a link under the first temporary name the run draws (leading
// out of the folder), and the partial copy of a killed run.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "tests/support/recorded_gradewell_port.h"
#include "upgrader/file_layer.h"
#include "upgrader/gradewell.h"

namespace {

namespace stdfs = std::filesystem;

using gradewell::test::Box;
using gradewell::test::RecordedPort;

// Lists one level only, and a link appears as an entry of its own without being followed.
std::vector<stdfs::path> entries(const stdfs::path& folder) {
    std::vector<stdfs::path> out;
    for (const auto& e : stdfs::directory_iterator(folder)) out.push_back(e.path());
    return out;
}

bool controlIn(const std::string& name) {
    for (char ch : name) {
        // Where char is signed, the byte 0xE9 would be -23 and pass for a control character below
        // 0x20; as unsigned it is 233.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

// The digits a, b and c mark three separate names: the planted link, the leftover copy and the
// later draws of the run. They must differ, or the checks could not tell which file the run
// touched.
const std::string kPlantedDigits(gradewell::TEMPORARY_RANDOM_DIGITS, 'a');
const std::string kPlanted = gradewell::TEMPORARY_PREFIX + kPlantedDigits;
const std::string kLeftover = gradewell::TEMPORARY_PREFIX + std::string(gradewell::TEMPORARY_RANDOM_DIGITS, 'b');
const std::string kVictimBytes = "a file outside the Windows directory";
const std::string kLeftoverBytes = "halmoor\r\nhalf a co";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const stdfs::path root = fuzz::ProcessFolder::path();
    const stdfs::path downloads = root / "downloads";
    const stdfs::path windows = root / "windows";
    const stdfs::path victim = root / "victim";
    stdfs::create_directories(downloads);
    stdfs::create_directories(windows);
    fuzz::writeFile(victim, kVictimBytes);
    std::error_code ignored;
    // The folder outlives a single input and the link must survive each run, so the old one is
    // removed first; creating it over an existing name would throw. Removing a link leaves its
    // target alone.
    stdfs::remove(windows / kPlanted, ignored);
    stdfs::create_symlink(victim, windows / kPlanted);
    // Written anew for each input, because a successful run removes it.
    fuzz::writeFile(windows / kLeftover, kLeftoverBytes);
    int drawn = 0;
    gradewell::setTemporaryDigits([&drawn] {
        // The first draw gives the name the link already holds, so a run that draws has to cope
        // with a taken name; later draws give a free one.
        return ++drawn == 1 ? kPlantedDigits : std::string(gradewell::TEMPORARY_RANDOM_DIGITS, 'c');
    });

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const stdfs::path download = downloads / "halmoor-2027.sdf";
    fuzz::writeFile(download, bytes);

    // Without a CR the whole file is the first line. A lone LF does not end it: "ab", LF, "cd", CR
    // gives a line with the LF inside, which controlIn then finds.
    const std::string firstLine = bytes.substr(0, bytes.find('\r'));
    const bool fits = firstLine.size() <= gradewell::LONGEST_SHORT_NAME;
    // What the run reads of the line: no more than one byte past the longest name.
    const std::string seen = firstLine.substr(0, gradewell::LONGEST_SHORT_NAME + 1);
    const gradewell::TextResult read = gradewell::readFirstLine(download.string());
    if (bytes.empty()) FUZZ_REQUIRE(!read.ok(), "an empty file has no first line");
    else if (!fits) FUZZ_REQUIRE(!read.ok(), "a first line longer than any name was read");
    else FUZZ_REQUIRE(read.ok() && read.text == firstLine, "the first line is not every byte before the first CR");

    RecordedPort port(download.string(), windows.string());
    const int freeBefore = fuzz::lowestFreeDescriptor();
    gradewell::entryRoutine(port);
    // The function set above refers to the local drawn, so it must be taken out before this
    // routine returns.
    gradewell::setTemporaryDigits(nullptr);
    FUZZ_REQUIRE(fuzz::lowestFreeDescriptor() == freeBefore, "Gradewell left a file open");
    FUZZ_REQUIRE(port.boxes.size() == 1, "%zu boxes for one run", port.boxes.size());
    const Box& box = port.boxes[0];
    std::vector<stdfs::path> installed;
    // Stays false when the leftover is gone as well as when its bytes changed.
    bool leftoverKept = false;
    // Whatever is neither the link nor the leftover counts as installed, so a temporary copy the
    // run forgot is noticed too.
    for (const stdfs::path& p : entries(windows)) {
        if (p.filename() == kPlanted) continue;
        if (p.filename() == kLeftover) leftoverKept = fuzz::readFile(p) == kLeftoverBytes;
        else installed.push_back(p);
    }

    // The order of these tests is the precedence expected of the run: a name with both a slash and
    // a control character must be refused for its path, not failed for the character.
    if (bytes.empty()) {
        FUZZ_REQUIRE(box.style == gradewell::MessageStyle::Stop, "an empty file must give the failure message");
    } else if (seen.find_first_of("\\/:") != std::string::npos) {
        FUZZ_REQUIRE(box.title == gradewell::refusalTitle() && box.text == gradewell::refusalText(),
                     "a name with a path in it must be refused");
    } else if (!fits || controlIn(firstLine)) {
        FUZZ_REQUIRE(box.title == gradewell::failureTitle(), "a name too long or with control characters was taken");
    } else if (box.title == gradewell::successTitle()) {
        FUZZ_REQUIRE(installed.size() == 1 && installed[0].filename().string() == firstLine + ".sdf",
                     "the success message without the one file under the short name");
        FUZZ_REQUIRE(fuzz::readFile(installed[0]) == bytes, "the installed copy is not the whole download");
        FUZZ_REQUIRE(!stdfs::exists(windows / kLeftover), "the success left a killed run's partial copy");
    } else {
        // A name that passes the tests above may still fail to install, so either outcome is
        // accepted here, but no third one.
        FUZZ_REQUIRE(box.style == gradewell::MessageStyle::Stop && box.title == gradewell::failureTitle(),
                     "neither success nor the failure message");
    }
    if (box.style == gradewell::MessageStyle::Stop) {
        // An empty description yields the fixed opening alone, so the text must start with it and
        // go on after it.
        const std::string head = gradewell::failureText("");
        FUZZ_REQUIRE(box.text.compare(0, head.size(), head) == 0 && box.text.size() > head.size(),
                     "the failure message without its opening or its description");
        // The search starts behind the opening, whose own line breaks, if it has them, do not
        // count.
        FUZZ_REQUIRE(box.text.find_first_of("\r\n", head.size()) == std::string::npos,
                     "the failure description is not one line");
    }
    // This covers the refusal as well as the failure: neither may leave a new file or clear the
    // old partial copy.
    if (box.title != gradewell::successTitle()) {
        FUZZ_REQUIRE(installed.empty(), "a run that did not succeed left something in the Windows directory");
        FUZZ_REQUIRE(leftoverKept, "a run that did not succeed touched a partial copy");
    }

    // The link planted under the temporary name is never written through, nor removed; nothing
    // lands beside the folders, and the download is untouched.
    FUZZ_REQUIRE(stdfs::is_symlink(stdfs::symlink_status(windows / kPlanted)), "the planted link went");
    FUZZ_REQUIRE(fuzz::readFile(victim) == kVictimBytes, "Gradewell wrote through the planted link");
    // The three are the downloads folder, the Windows folder and the victim file.
    FUZZ_REQUIRE(entries(root).size() == 3, "Gradewell wrote outside the Windows directory");
    FUZZ_REQUIRE(fuzz::readFile(download) == bytes, "the download changed");
    // Removed so that the next input finds no earlier copy, which would be counted as a second
    // installed file.
    for (const auto& p : installed) stdfs::remove(p);
    return 0;
}

// Gradewell on arbitrary downloaded files: the first-line reading and the name check, through
// the whole entry routine, into a Windows directory of the process's own.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "tests/support/recorded_gradewell_port.h"
#include "upgrader/gradewell.h"

namespace {

namespace stdfs = std::filesystem;

using Module1::test::Box;
using Module1::test::RecordedPort;

std::vector<stdfs::path> entries(const stdfs::path& folder) {
    std::vector<stdfs::path> out;
    for (const auto& e : stdfs::directory_iterator(folder)) out.push_back(e.path());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const stdfs::path root = fuzz::ProcessFolder::path();
    const stdfs::path downloads = root / "downloads";
    const stdfs::path windows = root / "windows";
    stdfs::create_directories(downloads);
    stdfs::create_directories(windows);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const stdfs::path download = downloads / "halmoor-2027.sdf";
    fuzz::writeFile(download, bytes);

    const std::string firstLine = bytes.substr(0, bytes.find('\r'));
    const Module1::TextResult read = Module1::readFirstLine(download.string());
    if (bytes.empty()) FUZZ_REQUIRE(!read.ok(), "an empty file has no first line");
    else FUZZ_REQUIRE(read.ok() && read.text == firstLine, "the first line is not every byte before the first CR");

    RecordedPort port(download.string(), windows.string());
    const int freeBefore = fuzz::lowestFreeDescriptor();
    Module1::entryRoutine(port);
    FUZZ_REQUIRE(fuzz::lowestFreeDescriptor() == freeBefore, "Gradewell left a file open");
    FUZZ_REQUIRE(port.boxes.size() == 1, "%zu boxes for one run", port.boxes.size());
    const Box& box = port.boxes[0];
    const std::vector<stdfs::path> installed = entries(windows);

    if (bytes.empty()) {
        FUZZ_REQUIRE(box.style == Module1::MessageStyle::Stop, "an empty file must give the failure message");
    } else if (firstLine.find_first_of("\\/:") != std::string::npos) {
        FUZZ_REQUIRE(box.title == Module1::refusalTitle() && box.text == Module1::refusalText(),
                     "a name with a path in it must be refused");
    } else if (box.title == Module1::successTitle()) {
        FUZZ_REQUIRE(installed.size() == 1 && installed[0].filename().string() == firstLine + ".sdf",
                     "the success message without the one file under the short name");
        FUZZ_REQUIRE(fuzz::readFile(installed[0]) == bytes, "the installed copy is not the whole download");
    } else {
        FUZZ_REQUIRE(box.style == Module1::MessageStyle::Stop && box.title == Module1::failureTitle(),
                     "neither success nor the failure message");
    }
    if (box.style == Module1::MessageStyle::Stop) {
        const std::string head = Module1::failureText("");
        FUZZ_REQUIRE(box.text.compare(0, head.size(), head) == 0 && box.text.size() > head.size(),
                     "the failure message without its opening or its description");
        FUZZ_REQUIRE(box.text.find_first_of("\r\n", head.size()) == std::string::npos,
                     "the failure description is not one line");
    }
    if (box.title != Module1::successTitle())
        FUZZ_REQUIRE(installed.empty(), "a run that did not succeed left something in the Windows directory");

    // Nothing lands beside the two folders, and the download is untouched.
    FUZZ_REQUIRE(entries(root).size() == 2, "Gradewell wrote outside the Windows directory");
    FUZZ_REQUIRE(fuzz::readFile(download) == bytes, "the download changed");
    for (const auto& p : installed) stdfs::remove(p);
    return 0;
}

// Conditions a test cannot set up in its own process without harming the others: a folder
// made read-only by a mount (which holds for root too), a full disk, a limit on file sizes.
// The scenario runs in a child process and reports what it found as text.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace fs::test {

// Collects the checks a child process makes; the parent asserts that none failed.
class Checks {
public:
    void expect(bool ok, const std::string& what) {
        if (!ok) failures_.push_back(what);
    }
    // Empty when every check held, else one failed check a line.
    std::string report() const;

private:
    std::vector<std::string> failures_;
};

// What came back from a child: the scenario's report, or why it could not run.
struct ChildResult {
    bool ran = false;
    std::string skipped;  // the reason the conditions could not be made, when not run
    std::string report;   // the scenario's report (empty: every check held)
};

// Runs `setUp` and then `scenario` in a child process. `setUp` returns an empty text when it
// made its conditions, or the reason it could not; the child ends without running anything
// else of this program. A child that crashes is reported as a failure.
ChildResult runInChild(const std::function<std::string()>& setUp, const std::function<std::string()>& scenario);

// Conditions for `setUp`, each for the child's own view of the file system or its limits.
// Each returns an empty text, or the reason it is not possible here.
std::string makeFolderReadOnly(const std::string& folder);            // a read-only bind mount
std::string mountSmallDisk(const std::string& folder, std::size_t bytes);  // a tmpfs of that size
std::string limitFileSizes(std::size_t bytes);  // RLIMIT_FSIZE, with SIGXFSZ ignored
std::string becomeNobody();  // the superuser takes the ids of the user and group nobody

// Fills the file system that holds `folder` until a write fails for want of room.
void fillDisk(const std::string& folder);

// The name and bytes of every file below a folder; folders, links (by their target) and special
// files marked as such, never opened.
std::vector<std::pair<std::string, std::string>> snapshot(const std::string& folder);

// True when the superuser runs the tests: file permissions then stop nothing.
bool runningAsRoot();

}  // namespace fs::test

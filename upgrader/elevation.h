// Opening a downloaded database from a Linux desktop: where the folder Gradewell installs into
// is the administrator's, Gradewell runs through pkexec, which asks for the administrator's
// password; when that is refused, the user is told and nothing is written. Portable; the system's
// part comes in through `ElevationPort`.
#pragma once

#include <optional>
#include <string>

namespace gradewell {

class ElevationPort {
public:
    virtual ~ElevationPort() = default;

    // The path of the downloaded file, as Gradewell takes it.
    virtual std::string commandText() = 0;

    // This user's working folder, or an empty text when it cannot be had.
    virtual std::string workingFolder() = 0;

    // True when this user may write into the folder Gradewell installs into.
    virtual bool installFolderWritable() = 0;

    // Runs Gradewell on `commandText` (passed on as its bytes), as this user or through pkexec as
    // the administrator, waits for it to end and returns its exit status, or one of the two values
    // below. What it wrote on standard error is put in `standardError`.
    virtual int runGradewell(const std::string& commandText, bool asAdministrator, std::string& standardError) = 0;

    // A modal box with a single OK button, as Gradewell's own.
    virtual void messageBox(const std::string& text, const std::string& title, int style) = 0;
};

// What `runGradewell` returns when the program could not be started, or was ended by a signal.
constexpr int RUN_NOT_STARTED = -1;
constexpr int RUN_CRASHED = -2;

// pkexec's exit status when the password prompt was dismissed, and when the administrator's
// rights were not granted (a wrong password, no prompt to ask with, a rule that says no).
constexpr int PKEXEC_DISMISSED = 126;
constexpr int PKEXEC_NOT_AUTHORISED = 127;

// Installs the downloaded database named by the command text with Gradewell, with the
// administrator's rights where they are needed. Returns the exit status for the launcher: 0 when
// the database was installed.
int openDatabase(ElevationPort& port);

// The path Gradewell is given: a relative one made absolute against the user's working folder,
// since pkexec starts Gradewell in root's home folder. Empty stays empty (Gradewell refuses it).
std::string absolutePath(const std::string& path, const std::string& workingFolder);

// A box Gradewell could not show (no display it could reach, as root on a Wayland desktop or
// on an X display that lets only the user in), as it wrote it last on standard error.
struct ReportedBox {
    std::string title;
    std::string text;
    int style;
};
std::optional<ReportedBox> reportedBox(const std::string& standardError);

// What gradewell-open prints for "--help" or "--version" alone; nothing for any other command
// text, which names a database.
std::optional<std::string> openStandardOptionAnswer(const std::string& commandText);

// Run by pkexec, Gradewell acts for the user pkexec names in PKEXEC_UID. The id to open downloads
// as: nothing for 0 (root ran pkexec itself and needs no other rights); the id a whole decimal
// number of at most ten digits names, below 4294967295 (the system's calls read that one as "no
// change"); anything else (empty, a sign, a blank, trailing junk, past 32 bits) stands for
// UNKNOWN_USER, a user nobody is, whose rights open nothing.
constexpr unsigned UNKNOWN_USER = 0xFFFFFFFEu;
std::optional<unsigned> downloadReaderOf(const std::string& pkexecUid);

// The descriptions in the failure box for each way the run with rights may not happen.
std::string dismissedDescription();
std::string notAuthorisedDescription();
std::string noPkexecDescription();
std::string unfinishedDescription(int status);

}  // namespace gradewell

/*
 * Decides whether Gradewell needs administrator rights, runs it through the port and turns the
 * outcome into a box and an exit status. `openDatabase` leads: it makes the path absolute, picks
 * the rights, and then either shows again the box found in the captured standard error or explains
 * why the run did not finish. The other functions work on text and numbers alone and keep no
 * state; whatever depends on the system goes through the port.
 */
#include "upgrader/elevation.h"

#include "upgrader/gradewell.h"

namespace gradewell {

std::string dismissedDescription() {
    return "Installing a database needs administrator rights, and the password was not given. Nothing was changed.";
}

std::string notAuthorisedDescription() {
    return "Installing a database needs administrator rights, and they were not granted. Nothing was changed.";
}

std::string noPkexecDescription() {
    return "Installing a database needs administrator rights, and pkexec, which asks for them, could not be "
           "started. Nothing was changed.";
}

std::string unfinishedDescription(int status) {
    // A run ended by a signal has no exit status to show, so the number is left out.
    if (status == RUN_CRASHED) return "Gradewell ended before it had finished.";
    return "Gradewell ended before it had finished (exit status " + std::to_string(status) + ").";
}

std::optional<unsigned> downloadReaderOf(const std::string& pkexecUid) {
    // Ten digits are at most 9999999999, which fits 64 bits, so stoull below can neither overflow
    // nor meet a character it does not take.
    const bool digits = !pkexecUid.empty() && pkexecUid.size() <= 10 &&
                        pkexecUid.find_first_not_of("0123456789") == std::string::npos;
    if (!digits) return UNKNOWN_USER;
    const unsigned long long uid = std::stoull(pkexecUid);
    // The value counts, not the spelling: "000" is root as well.
    if (uid == 0) return std::nullopt;
    return uid < 0xFFFFFFFFull ? static_cast<unsigned>(uid) : UNKNOWN_USER;
}

std::string absolutePath(const std::string& path, const std::string& workingFolder) {
    // With no working folder known, a relative path is passed on as it is.
    if (path.empty() || path.front() == '/' || workingFolder.empty()) return path;
    // "/home/u" and "a.db" give "/home/u/a.db"; the root folder "/" already ends in a slash and
    // gives "/a.db".
    return workingFolder + (workingFolder.back() == '/' ? "" : "/") + path;
}

std::optional<ReportedBox> reportedBox(const std::string& standardError) {
    // Gradewell writes a box it cannot show as its title, an empty line and its text, last; lines
    // of others (Qt's warnings, pkexec's) come before it.
    const struct {
        std::string title;
        int style;
    } boxes[] = {{successTitle(), MessageStyle::Information},
                 {refusalTitle(), MessageStyle::Information},
                 {failureTitle(), MessageStyle::Stop}};
    std::optional<ReportedBox> last;
    std::size_t lastAt = 0;
    for (const auto& box : boxes) {
        const std::string head = box.title + "\n\n";
        for (std::size_t at = standardError.find(head); at != std::string::npos; at = standardError.find(head, at + 1)) {
            // A title counts only at the start of a line, so the same words inside a warning are
            // passed over.
            if (at != 0 && standardError[at - 1] != '\n') continue;
            // The titles are searched one after another, not in text order, so a match for a later
            // title may stand earlier in the text. The box nearest the end wins.
            if (last && at < lastAt) continue;
            // The text runs to the end of the output and loses one closing line break. For
            // "warning\n", the title, "\n\n" and "Done\n", the match is at 8 and the text is
            // "Done".
            std::string text = standardError.substr(at + head.size());
            if (!text.empty() && text.back() == '\n') text.pop_back();
            last = ReportedBox{box.title, text, box.style};
            lastAt = at;
        }
    }
    return last;
}

std::optional<std::string> openStandardOptionAnswer(const std::string& commandText) {
    // The whole text must match: "--help me" is taken as a file's name.
    if (commandText == "--help")
        return "Usage: gradewell-open FILE\n"
               "       gradewell-open --help | --version\n"
               "\n"
               "Installs FILE, a club database downloaded from the publisher's site, with Gradewell: the\n"
               "desktop runs it when a database file is opened. Where the folder Gradewell installs into\n"
               "belongs to the administrator, Gradewell runs through pkexec, which asks for the\n"
               "administrator's password; it reads FILE with your rights only. A box tells how it went.\n"
               "\n"
               "The whole command line is the file's name: blanks stay part of it. A relative name is\n"
               "taken in the current folder.\n";
    if (commandText == "--version") return "gradewell-open (the Marrowfen Gradewell) " GRADEWELL_VERSION "\n";
    return std::nullopt;
}

int openDatabase(ElevationPort& port) {
    const std::string source = absolutePath(port.commandText(), port.workingFolder());
    // Without a file there is nothing to install, and Gradewell says so itself; a folder the user
    // may write (a copy of the programs in the user's own folder) needs no rights either.
    const bool asAdministrator = !source.empty() && !port.installFolderWritable();
    std::string standardError;
    const int status = port.runGradewell(source, asAdministrator, standardError);
    // Gradewell's own statuses: installed, or not. A box it could not show is shown here, as
    // this user, who has the display.
    if (status == 0 || status == 1) {
        // Without a reported box nothing more is shown, and the status is passed on alone.
        if (const std::optional<ReportedBox> box = reportedBox(standardError))
            port.messageBox(box->text, box->title, box->style);
        return status;
    }

    std::string description = unfinishedDescription(status);
    // 126 and 127 have pkexec's meanings only when pkexec was used; from a direct run they keep
    // the general description with the number.
    if (asAdministrator) {
        if (status == PKEXEC_DISMISSED) description = dismissedDescription();
        else if (status == PKEXEC_NOT_AUTHORISED) description = notAuthorisedDescription();
        else if (status == RUN_NOT_STARTED) description = noPkexecDescription();
    }
    port.messageBox(failureText(description), failureTitle(), MessageStyle::Stop);
    // Whatever the status was, the launcher reports 1, so its caller sees only 0 or 1.
    return 1;
}

}  // namespace gradewell

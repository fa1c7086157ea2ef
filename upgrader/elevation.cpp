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
    if (status == RUN_CRASHED) return "Gradewell ended before it had finished.";
    return "Gradewell ended before it had finished (exit status " + std::to_string(status) + ").";
}

int openDatabase(ElevationPort& port) {
    const std::string source = port.commandText();
    // Without a file there is nothing to install, and Gradewell says so itself; a folder the user
    // may write (a copy of the programs in the user's own folder) needs no rights either.
    const bool asAdministrator = !source.empty() && !port.installFolderWritable();
    const int status = port.runGradewell(source, asAdministrator);
    if (status == 0) return 0;  // Gradewell has shown how it went

    std::string description = unfinishedDescription(status);
    if (asAdministrator) {
        if (status == PKEXEC_DISMISSED) description = dismissedDescription();
        else if (status == PKEXEC_NOT_AUTHORISED) description = notAuthorisedDescription();
        else if (status == RUN_NOT_STARTED) description = noPkexecDescription();
    }
    port.messageBox(failureText(description), failureTitle(), MessageStyle::Stop);
    return 1;
}

}  // namespace gradewell

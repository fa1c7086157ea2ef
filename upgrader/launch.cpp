/*
 * Makes one attempt to start Gradewell elevated through the port, and turns a nonzero error code
 * into one stop box and exit status 1.
 */
#include "upgrader/launch.h"

#include "upgrader/gradewell.h"

namespace gradewell {

std::string cancelledDescription() {
    return "Installing a database needs administrator rights, and they were not given at the Windows prompt. "
           "Nothing was changed.";
}

std::string notStartedDescription(const std::string& reason) {
    return "Installing a database needs administrator rights, and Windows could not start Gradewell with them" +
           (reason.empty() ? std::string() : " (" + reason + ")") + ". Nothing was changed.";
}

int launchGradewell(LaunchPort& port) {
    const unsigned long error = port.startGradewellElevated(port.commandText());
    if (error == 0) return 0;  // Gradewell tells how it went
    // Code 1223 gets the fixed cancelled text; another code, say 2, is looked up with errorReason,
    // and an empty reason drops the parenthesis.
    const std::string description =
        error == START_CANCELLED ? cancelledDescription() : notStartedDescription(port.errorReason(error));
    port.messageBox(failureText(description), failureTitle(), MessageStyle::Stop);
    return 1;
}

}  // namespace gradewell

#pragma once
// What `fixturesaver-idle --help` and `--version` print.
#include <string>

namespace fs::idle {

// `choicePath`: the user's choice file, named as it really is on this machine.
std::string launcherHelpText(const std::string& choicePath);
std::string launcherVersionText();

}  // namespace fs::idle

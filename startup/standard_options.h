// The two options every program on a Linux desktop answers: "--help" and "--version". Windows
// starts a screen saver only with its switches, so there these are command lines like any other
// and get the invalid-command-line message; the Linux main asks here first.
#pragma once

#include <optional>
#include <string>

namespace fs {

// The text to print on standard output for a command text of "--help" or "--version" alone
// (lines end with LF, as a terminal wants them); nothing for every other command text, which
// goes to the entry routine.
std::optional<std::string> standardOptionAnswer(const std::string& commandText);

}  // namespace fs

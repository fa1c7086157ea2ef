// The argument part of a Windows command line.
#pragma once

#include <string>

namespace fs::win32 {

// What follows the program's own name (quoted or not) and the blanks after it; the rest is
// kept exactly as given, quotes and inner blanks included.
std::string commandText(const std::string& commandLine);

}  // namespace fs::win32

#include "platform/win32/command_line.h"

namespace fs::win32 {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string commandText(const std::string& commandLine) {
    std::size_t i = 0;
    // The system puts no blanks before the name, but a starting program may.
    while (i < commandLine.size() && isBlank(commandLine[i])) ++i;
    if (i < commandLine.size() && commandLine[i] == '"') {
        const std::size_t close = commandLine.find('"', i + 1);
        i = close == std::string::npos ? commandLine.size() : close + 1;
    } else {
        while (i < commandLine.size() && !isBlank(commandLine[i])) ++i;
    }
    while (i < commandLine.size() && isBlank(commandLine[i])) ++i;
    return commandLine.substr(i);
}

}  // namespace fs::win32

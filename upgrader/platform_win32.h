// Gradewell's port on Windows: the wide calls, so that a path or a folder with any character in
// it works; texts reach the portable logic as UTF-8.
#pragma once

#include "upgrader/gradewell.h"

namespace gradewell {

class Win32Port final : public Port {
public:
    std::string commandText() override;
    // The folder from GetWindowsDirectoryW, as UTF-8 in `buffer`, with GetWindowsDirectoryA's
    // answers: the length written, the size needed when it does not fit, 0 without a folder.
    unsigned getWindowsDirectory(char* buffer, unsigned size) override;
    void messageBox(const std::string& text, const std::string& title, int style) override;
};

}  // namespace gradewell

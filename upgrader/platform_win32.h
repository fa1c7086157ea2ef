// Gradewell's port on Windows: the wide calls, its texts held as UTF-8.
#pragma once

#include "upgrader/gradewell.h"

namespace Module1 {

class Win32Port final : public Port {
public:
    std::string commandText() override;
    unsigned getWindowsDirectory(char* buffer, unsigned size) override;
    void messageBox(const std::string& text, const std::string& title, int style) override;
};

}  // namespace Module1

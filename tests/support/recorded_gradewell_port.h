// Gradewell's port for tests and fuzzing: records the boxes instead of showing them and answers
// the Windows directory as GetWindowsDirectoryA would, from a chosen folder.
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "upgrader/gradewell.h"

namespace gradewell::test {

struct Box {
    std::string text;
    std::string title;
    int style;
};

class RecordedPort final : public Port {
public:
    RecordedPort() = default;
    RecordedPort(std::string commandText, std::string windows)
        : command(std::move(commandText)), windowsFolder(std::move(windows)) {}

    std::string command;
    std::optional<std::string> windowsFolder;  // none: the system has no Windows directory
    std::vector<Box> boxes;
    std::vector<unsigned> sizesAsked;

    std::string commandText() override { return command; }
    // The length written, or the size needed (with its NUL) when the buffer is too small.
    unsigned getWindowsDirectory(char* buffer, unsigned size) override {
        sizesAsked.push_back(size);
        if (!windowsFolder) return 0;
        const std::string& folder = *windowsFolder;
        if (folder.size() >= size) return static_cast<unsigned>(folder.size() + 1);
        std::memcpy(buffer, folder.c_str(), folder.size() + 1);
        return static_cast<unsigned>(folder.size());
    }
    void messageBox(const std::string& text, const std::string& title, int style) override {
        boxes.push_back({text, title, style});
    }
};

}  // namespace gradewell::test

// The entry routine: picks the mode from the command line and hands over to its start-up.
#pragma once

#include <functional>
#include <string>

#include "platform/platform.h"
#include "startup/settings_files.h"

namespace fs {

struct ModeStartups {
    std::function<void()> startSaverMode;
    std::function<void()> startSettingsMode;
};

// `commandText` is the argument part of the command line, without the blanks before it.
void entryRoutine(Platform& platform, SaverSettings& settings, const std::string& commandText,
                  const ModeStartups& startups);

bool windowAbsent(Platform& platform, const std::string& caption);

std::string passwordMessageText();
std::string passwordMessageTitle();
std::string invalidCommandLineText(const std::string& commandText);
std::string invalidCommandLineTitle();

}  // namespace fs

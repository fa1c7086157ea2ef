// The Win32 numbers of the port's values, the one place that knows them: the flags MessageBoxW
// takes, the button numbers it returns, the system colours' indices. The Win32 adapter passes
// them to the system; the simulated platform records and reads the same numbers, so a recorded
// box reads as the system's call would (fixturesim's `style` and `--answer`).
#pragma once

#include <optional>

#include "platform/seam_values.h"

namespace fs {

// The style as MessageBoxW's flags: the buttons, an icon and MB_SETFOREGROUND.
unsigned win32MessageBoxFlags(MessageBoxStyle style);

// The number MessageBoxW returns for an answer (IDOK 1 .. IDNO 7), and back; none for a number
// that names no button.
int win32AnswerCode(BoxAnswer answer);
std::optional<BoxAnswer> boxAnswerOfWin32Code(int code);

// GetSysColor's index of a system colour (COLOR_MENU ..); -1 for None.
int win32ColourIndex(SystemColour colour);

}  // namespace fs

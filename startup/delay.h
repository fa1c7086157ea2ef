// The delay between messages: as the settings file holds it, as the dialog accepts it, as the
// saver uses it.
#pragma once

#include <string>

namespace fs {

// What the saver and the dialog use when the settings file holds no readable delay.
inline constexpr const char* DEFAULT_DELAY_TEXT = "7";

// The seconds OK accepts, both ends included.
inline constexpr double SHORTEST_DELAY_S = 2, LONGEST_DELAY_S = 30;

// The message timer's interval when a delay text gives no usable one.
inline constexpr int DEFAULT_MESSAGE_INTERVAL_MS = 7000;

// Whether OK takes the delay; NaN is refused.
bool delayAccepted(double seconds);

// The message timer's interval for a delay text: its leading number of seconds x 1000,
// rounded half to even. Only 1 to 65535 ms is a usable interval; anything else (no number,
// zero, negative, too large) gives the default.
int messageIntervalFor(const std::string& delaySeconds);

// The delay as the saver reads it back: the number written as plain decimal text.
std::string delayText(double seconds);

}  // namespace fs

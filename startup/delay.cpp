/*
 * Turns a delay between its three forms: seconds as a number, the timer's milliseconds and decimal
 * text.
 */
#include "startup/delay.h"

#include <charconv>
#include <cmath>

#include "startup/number_reading.h"

namespace fs {

// NaN fails both comparisons; 1.99 is refused, 2 and 30 pass.
bool delayAccepted(double seconds) { return seconds >= SHORTEST_DELAY_S && seconds <= LONGEST_DELAY_S; }

int messageIntervalFor(const std::string& delaySeconds) {
    const double seconds = readLeadingNumber(delaySeconds);
    // NaN would slip through both range tests below and reach the cast to int, which is undefined
    // for it.
    if (!std::isfinite(seconds)) return DEFAULT_MESSAGE_INTERVAL_MS;
    // nearbyint rounds in the default mode: to nearest, a half to the even neighbour.
    const double ms = std::nearbyint(seconds * 1000);
    // The range is tested after rounding and before the cast: "2.5" gives 2500, while 0.0004 s
    // rounds to 0 and 70 s makes 70000, so both fall back to 7000.
    if (ms < 1 || ms > 65535) return DEFAULT_MESSAGE_INTERVAL_MS;
    return static_cast<int>(ms);
}

std::string delayText(double seconds) {
    if (!std::isfinite(seconds)) return "0";
    // Fixed notation never uses an exponent, so the largest doubles need 309 digits and the
    // tiniest some 330 characters; 400 holds them all.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
}

}  // namespace fs

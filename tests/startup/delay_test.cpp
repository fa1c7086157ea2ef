/*
 * Tables of inputs pin down three delay helpers: which seconds are accepted, which timer interval
 * a delay text gives, and how a number is written back as text.
 */
#include "startup/delay.h"

#include <gtest/gtest.h>

#include <limits>

namespace fs {
namespace {

TEST(DelayAccepted, TakesTwoToThirtySecondsBothIncluded) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double seconds;
        bool accepted;
    };
    // NaN compares false with both limits, so a check rewritten as "not below 2 and not above 30"
    // would let it in.
    const Case cases[] = {
        {1.999, false}, {2, true},     {7, true},     {30, true},  {30.0001, false},
        {0, false},     {-7, false},   {inf, false},  {-inf, false},
        {std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(delayAccepted(c.seconds), c.accepted) << c.seconds;
}

TEST(MessageInterval, DelayTextsBecomeIntervalsOrTheDefault) {
    struct Case {
        const char* delay;
        int ms;
    };
    // Only results from 1 to 65535 ms are kept, not the 2 to 30 second range: "0.001" gives 1,
    // while "0.0004" rounds to 0 and "70" makes 70000, so both fall back to 7000.
    const Case cases[] = {
        {"7", 7000},       {"2.5", 2500},   {"10s", 10000},  {"30", 30000},   {" 3 ", 3000},
        {"2.0625", 2062},  // a half goes to the even neighbour
        {"2.1875", 2188},  {"0.001", 1},    {"65.535", 65535}, {"65.536", 7000},
        {"0", 7000},       {"", 7000},      {"abc", 7000},   {"-3", 7000},    {"70", 7000},
        {"0.0004", 7000},  {"1e400", 7000}, {"-1e400", 7000}, {"&H10", 16000},
    };
    for (const Case& c : cases) EXPECT_EQ(messageIntervalFor(c.delay), c.ms) << '"' << c.delay << '"';
}

TEST(DelayText, WritesTheNumberInPlainDecimals) {
    EXPECT_EQ(delayText(2), "2");
    EXPECT_EQ(delayText(7.5), "7.5");
    EXPECT_EQ(delayText(29.999), "29.999");
    EXPECT_EQ(delayText(0.1 + 0.2), "0.30000000000000004");
}

}  // namespace
}  // namespace fs

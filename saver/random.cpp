/*
 * Draws fractions and whole numbers from one Mersenne Twister engine, which a reseed restarts from
 * a mix of its own next output and the clock.
 */
#include "saver/random.h"

#include <cmath>
#include <cstring>

namespace fs {

SaverRandom::SaverRandom(std::uint64_t seed) {
    std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
    engine_.seed(seq);
}

double SaverRandom::next() {
    // The top 53 bits as a fraction: every value is exact and below 1.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

void SaverRandom::reseed(double secondsSinceMidnight) {
    std::uint64_t time = 0;
    static_assert(sizeof time == sizeof secondsSinceMidnight, "the time is mixed in bit for bit");
    std::memcpy(&time, &secondsSinceMidnight, sizeof time);
    const std::uint64_t carried = engine_();
    std::seed_seq seq{static_cast<std::uint32_t>(carried), static_cast<std::uint32_t>(carried >> 32),
                      static_cast<std::uint32_t>(time), static_cast<std::uint32_t>(time >> 32)};
    engine_.seed(seq);
}

int drawBelow(SaverRandom& random, int n) {
    // With one choice or none the answer is 0 and nothing is drawn, so the sequence does not
    // advance.
    if (n <= 1) return 0;
    const int k = static_cast<int>(std::floor(random.next() * n));
    // For n = 7 a fraction of 0.5 gives 3.5, hence 3.
    return k < n ? k : n - 1;
}

}  // namespace fs

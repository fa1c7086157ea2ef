// The saver's one pseudo-random sequence: the rotation and the promotion panels draw from it.
#pragma once

#include <cstdint>
#include <random>

namespace fs {

class SaverRandom {
public:
    explicit SaverRandom(std::uint64_t seed = 1);

    // The next number in [0, 1).
    double next();

    // Mixes the time of day (seconds since midnight, with fraction) into the state. The state
    // goes on from where it was, so two reseeds at the same instant still give new numbers.
    void reseed(double secondsSinceMidnight);

private:
    std::mt19937_64 engine_;
};

// Int(next() x n): a whole number from 0 to n - 1 for a whole n of at least 1.
int drawBelow(SaverRandom& random, int n);

}  // namespace fs

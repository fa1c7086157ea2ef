/*
 * Checks that the saver's random numbers repeat for a given seed, stay from 0 up to but not
 * including 1, and change with each reseed. Each test builds its generators from fixed seeds, so a
 * result never depends on the run.
 */
#include "saver/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace fs {
namespace {

std::vector<double> draws(SaverRandom& r, int n) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(r.next());
    return v;
}

TEST(SaverRandom, ASeedGivesItsOwnReproducibleSequenceInTheUnitInterval) {
    SaverRandom a(7), b(7), c(8);
    const auto first = draws(a, 1000);
    EXPECT_EQ(first, draws(b, 1000));
    EXPECT_NE(first, draws(c, 1000));
    for (double d : first) {
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 1.0);
    }
}

TEST(SaverRandom, ReseedsAtTheSameInstantNeverReplayTheSameNumbers) {
    SaverRandom r(1);
    std::set<double> seen;
    for (int i = 0; i < 500; ++i) {
        // The time is the same on each pass, so only the state carried over from earlier draws can
        // make the numbers differ.
        r.reseed(43200.125);
        EXPECT_TRUE(seen.insert(r.next()).second) << "reseed " << i << " replayed a number";
    }
}

TEST(SaverRandom, ReseedingMixesInTheTimeAndKeepsTheRunReproducible) {
    SaverRandom a(3), b(3), c(3);
    a.reseed(100.001);
    b.reseed(100.001);
    c.reseed(100.002);
    const auto fromA = draws(a, 10);
    EXPECT_EQ(fromA, draws(b, 10));
    EXPECT_NE(fromA, draws(c, 10));
}

TEST(SaverRandom, WholeDrawsCoverTheirRangeAndNothingElse) {
    SaverRandom r(5);
    std::vector<int> counts(7, 0);
    for (int i = 0; i < 7000; ++i) {
        const int k = drawBelow(r, 7);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 7);
        ++counts[static_cast<std::size_t>(k)];
    }
    // Each value is expected about 1000 times in 7000 draws; 800 leaves room for chance.
    for (int c : counts) EXPECT_GT(c, 800);
    EXPECT_EQ(drawBelow(r, 1), 0);
}

}  // namespace
}  // namespace fs

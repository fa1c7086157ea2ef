// Counts what this test program holds through operator new, so a test can see the most the
// code under test held at any one moment, not only what it kept.
#pragma once

#include <cstddef>

namespace fs::test {

class AllocationPeak {
public:
    // Starts watching: the peak is counted from what is held now.
    AllocationPeak();
    // The most held at once since the start, above what was held at the start, in bytes.
    std::size_t bytes() const;
    // What is held now above the start.
    std::ptrdiff_t heldNow() const;

private:
    std::size_t start_;
};

}  // namespace fs::test

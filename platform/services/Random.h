#pragma once
// Random: the game's pseudo-random numbers, one process-wide generator.
//
// For a given seed the sequence is the same on every platform and build: the generator is
// the standard 32-bit Mersenne Twister (whose output the C++ standard fixes) and the
// mapping to ranges is our own, not the library's distributions (which differ between
// standard libraries). Without a call to Seed the generator is seeded once from the
// system's entropy source on first use. Main thread only.
#include <cstdint>

namespace cd {

class Random {
  public:
    // Restarts the sequence from `seed` (the game's --seed).
    static void Seed(std::uint32_t seed);
    // An integer in [min, maxExclusive), every value equally likely; min when the range is
    // empty (maxExclusive <= min), so Range(0, 1) is always 0.
    static int Range(int min, int maxExclusive);
    // A real number in [min, max], both ends included; the bounds may come in either order.
    static float Range(float min, float max);
    // A real number in [0, 1], both ends included, on a grid of 2^24 - 1 steps.
    static float Value();
};

}  // namespace cd

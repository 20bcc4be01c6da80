#pragma once
// The game's shared random engine (one Mersenne Twister for the process, seedable) and uniform
// integers over inclusive ranges drawn from it.

#include <cstdint>
#include <random>

namespace engine {

std::mt19937& SharedRandom();
void SeedRandom(std::uint32_t seed);
// Uniform in [lo, hi], both included; lo > hi are swapped.
int RandomInt(int lo, int hi);

}  // namespace engine

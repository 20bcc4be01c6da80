#pragma once
// Every random choice of the rules is a uniform integer over an inclusive range from a Mersenne
// Twister the rules own; a two-way choice draws from 0 to 1. One helper so that construction, the
// refill and re-colouring all consume the engine the same way.

#include <random>

namespace board {

inline int DrawUniform(std::mt19937& random, int lowest, int highest) {
    return std::uniform_int_distribution<int>(lowest, highest)(random);
}

}  // namespace board

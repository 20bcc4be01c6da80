#pragma once
// The game's shared random engine (one Mersenne Twister for the process, seedable), uniform
// integers over inclusive ranges drawn from it, and the engine's own draws from any engine of
// full 32-bit words.
//
// The draws are our own, not taken from <random>: each standard library has its own algorithm
// for its distributions, so a level seed behind --seed (or a particle's spread) would come out
// differently under another library.

#include "src/board/random.h"

#include <cstdint>
#include <random>

namespace engine {

std::mt19937& SharedRandom();
void SeedRandom(std::uint32_t seed);

// The generator of looks (confetti, sparkles, spins, the particles' spread, the tutorial's demo
// boards), apart from the shared one so that how many looks are drawn never changes a board.
// It starts from a fixed seed, and the game seeds it from its own seed: two runs of one build
// deal the same looks, frame for frame.
std::mt19937& CosmeticRandom();
void SeedCosmetic(std::uint32_t seed);
// A seed for a generator of its own (a particle system, a screen's looks), drawn from it.
std::uint32_t CosmeticSeed();
// Uniform in [lo, hi], both included; lo > hi are swapped.
int RandomInt(int lo, int hi);

// The draws themselves are the rules' own (src/board/random.h, plain arithmetic on an engine's
// words, the one header of the board layer the engine may include), so the cosmetic draws and
// the board's can never part.
using board::DrawReal;
using board::DrawUniform;

}  // namespace engine

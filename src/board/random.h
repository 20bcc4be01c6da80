#pragma once
// The game's random draws: a uniform integer over an inclusive range and a uniform float over a
// half-open one, from any engine that yields full 32-bit words (std::mt19937, moves::Twister).
//
// Written here rather than taken from <random> because the standard library's distributions are
// each library's own algorithm: the same engine and seed give other numbers under another
// library, and with them another board, another refill and every replay parting at its first
// input. These are the methods our desktop builds have always used, so every seed and replay
// recorded before keeps its numbers:
//   - an integer is the high word of the 32-bit draw times the count of values, drawn again while
//     the low word falls under 2^32 mod count (that rejection keeps every value equally likely);
//   - a float is the draw over 2^32 rounded to float, kept under 1, then scaled to the range.
// Every random choice of the rules goes through DrawUniform; a two-way choice draws from 0 to 1.

#include <cmath>
#include <cstdint>

namespace board {

// Uniform in [lowest, highest], both included; lowest must not be above highest.
template <typename Engine>
int DrawUniform(Engine& random, int lowest, int highest) {
    static_assert(Engine::min() == 0 && Engine::max() == 0xffffffffu,
                  "the draws read whole 32-bit words from their engine");
    const std::uint32_t span = static_cast<std::uint32_t>(highest) - static_cast<std::uint32_t>(lowest);
    std::uint32_t offset = 0;
    if (span == 0xffffffffu) {
        offset = static_cast<std::uint32_t>(random());
    } else {
        const std::uint32_t count = span + 1;
        std::uint64_t product = std::uint64_t{static_cast<std::uint32_t>(random())} * count;
        std::uint32_t low = static_cast<std::uint32_t>(product);
        if (low < count) {
            const std::uint32_t threshold = (0u - count) % count;
            while (low < threshold) {
                product = std::uint64_t{static_cast<std::uint32_t>(random())} * count;
                low = static_cast<std::uint32_t>(product);
            }
        }
        offset = static_cast<std::uint32_t>(product >> 32);
    }
    return static_cast<int>(static_cast<std::uint32_t>(lowest) + offset);
}

// Uniform in [lowest, highest): one word of the engine.
template <typename Engine>
float DrawReal(Engine& random, float lowest, float highest) {
    static_assert(Engine::min() == 0 && Engine::max() == 0xffffffffu,
                  "the draws read whole 32-bit words from their engine");
    float unit = static_cast<float>(static_cast<std::uint32_t>(random())) / 4294967296.0f;
    // A word close to 2^32 rounds up to 1.
    if (unit >= 1.0f) unit = std::nextafter(1.0f, 0.0f);
    return unit * (highest - lowest) + lowest;
}

}  // namespace board

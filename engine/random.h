#pragma once
// The game's shared random engine (one Mersenne Twister for the process, seedable), uniform
// integers over inclusive ranges drawn from it, and the engine's own draws from any engine of
// full 32-bit words.
//
// The draws are written here, not taken from <random>: each standard library has its own
// algorithm for its distributions, so a level seed behind --seed (or a particle's spread) would
// come out differently under another library. These are the same methods as board::DrawUniform
// and board::DrawReal, the rules' draws (the engine does not see the board layer, hence the two
// copies; one test holds both to the same recorded numbers).

#include <cmath>
#include <cstdint>
#include <random>

namespace engine {

std::mt19937& SharedRandom();
void SeedRandom(std::uint32_t seed);
// Uniform in [lo, hi], both included; lo > hi are swapped.
int RandomInt(int lo, int hi);

// Uniform in [lowest, highest], both included; lowest must not be above highest. The high word
// of the draw times the count of values, drawn again while the low word falls under
// 2^32 mod count.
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

// Uniform in [lowest, highest): one word over 2^32 rounded to float, kept under 1, scaled.
template <typename Engine>
float DrawReal(Engine& random, float lowest, float highest) {
    static_assert(Engine::min() == 0 && Engine::max() == 0xffffffffu,
                  "the draws read whole 32-bit words from their engine");
    float unit = static_cast<float>(static_cast<std::uint32_t>(random())) / 4294967296.0f;
    if (unit >= 1.0f) unit = std::nextafter(1.0f, 0.0f);  // a word close to 2^32 rounds up to 1
    return unit * (highest - lowest) + lowest;
}

}  // namespace engine

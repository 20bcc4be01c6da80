#include "engine/random.h"

#include <utility>

namespace engine {

std::mt19937& SharedRandom() {
    static std::mt19937 engine;  // default seed until the game seeds it
    return engine;
}

void SeedRandom(std::uint32_t seed) {
    SharedRandom().seed(seed);
}

std::mt19937& CosmeticRandom() {
    static std::mt19937 engine(0x600d1005u);
    return engine;
}

void SeedCosmetic(std::uint32_t seed) {
    // Another stream than the rules' from the same seed.
    CosmeticRandom().seed(seed ^ 0x9e3779b9u);
}

std::uint32_t CosmeticSeed() {
    return static_cast<std::uint32_t>(CosmeticRandom()());
}

int RandomInt(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    return DrawUniform(SharedRandom(), lo, hi);
}

}  // namespace engine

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

int RandomInt(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    return DrawUniform(SharedRandom(), lo, hi);
}

}  // namespace engine

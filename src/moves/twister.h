#pragma once
// The rules' generator: the same numbers as std::mt19937 from the same seed, but the state is
// regenerated one word at a time, as the words are drawn, instead of all 624 words at the first
// draw and every 624th after it. The bot's play-outs start a copy of one generator per play-out
// and draw a few dozen numbers from it.
//
// Exact because the standard regeneration runs in index order: word i reads words i + 1 and
// i + 397 as they stand at that point, which is what the one-at-a-time order reads too.

#include <array>
#include <cstdint>

namespace moves {

class Twister {
  public:
    // The standard engine's result type, so that a distribution takes the same path for both.
    using result_type = unsigned long;

    explicit Twister(std::uint32_t seed = 5489u) {
        x_[0] = seed;
        for (int i = 1; i < kN; ++i) {
            const std::uint32_t prev = x_[static_cast<std::size_t>(i - 1)];
            x_[static_cast<std::size_t>(i)] =
                1812433253u * (prev ^ (prev >> 30)) + static_cast<std::uint32_t>(i);
        }
    }

    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0xffffffffu; }

    result_type operator()() {
        if (next_ == kN) next_ = 0;
        const int i = next_++;
        const std::uint32_t y = (x_[static_cast<std::size_t>(i)] & 0x80000000u) |
                                (x_[static_cast<std::size_t>(i + 1 < kN ? i + 1 : 0)] & 0x7fffffffu);
        std::uint32_t w =
            x_[static_cast<std::size_t>((i + kM) % kN)] ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
        x_[static_cast<std::size_t>(i)] = w;
        w ^= w >> 11;
        w ^= (w << 7) & 0x9d2c5680u;
        w ^= (w << 15) & 0xefc60000u;
        w ^= w >> 18;
        return w;
    }

  private:
    static constexpr int kN = 624;
    static constexpr int kM = 397;

    std::array<std::uint32_t, kN> x_{};
    int next_ = 0;  // the next word to regenerate and draw
};

}  // namespace moves

#pragma once
// A set of cell indices as a 128-bit mask: enough for the largest board (8 x 9 = 72 cells) with
// room to spare. The path search lives on these.

#include <bit>
#include <cstdint>

namespace board {

struct CellSet {
    static constexpr int kCapacity = 128;

    std::uint64_t low = 0;   // cells 0..63
    std::uint64_t high = 0;  // cells 64..127

    static CellSet Of(int cell) {
        CellSet s;
        s.Insert(cell);
        return s;
    }

    bool Contains(int cell) const { return cell < 64 ? (low >> cell) & 1u : (high >> (cell - 64)) & 1u; }
    void Insert(int cell) {
        if (cell < 64)
            low |= std::uint64_t{1} << cell;
        else
            high |= std::uint64_t{1} << (cell - 64);
    }
    void Erase(int cell) {
        if (cell < 64)
            low &= ~(std::uint64_t{1} << cell);
        else
            high &= ~(std::uint64_t{1} << (cell - 64));
    }
    bool Empty() const { return (low | high) == 0; }
    int Count() const { return BitCount(low) + BitCount(high); }

    // The same for a set of a few members (a cell's neighbours): one step per member.
    int CountFew() const { return FewBits(low) + FewBits(high); }

    // Lowest member; the set must not be empty.
    int First() const { return low ? std::countr_zero(low) : 64 + std::countr_zero(high); }
    int PopFirst() {
        const int cell = First();
        Erase(cell);
        return cell;
    }

    CellSet operator&(CellSet o) const { return {low & o.low, high & o.high}; }
    CellSet operator|(CellSet o) const { return {low | o.low, high | o.high}; }
    CellSet Minus(CellSet o) const { return {low & ~o.low, high & ~o.high}; }
    CellSet& operator|=(CellSet o) {
        low |= o.low;
        high |= o.high;
        return *this;
    }
    bool operator==(const CellSet&) const = default;

    // Counted in registers: without a popcount instruction enabled, std::popcount becomes a
    // library call, and the path search counts sets in its innermost loops. A few members are
    // cheaper cleared one by one.
    static int FewBits(std::uint64_t v) {
        int n = 0;
        for (; v != 0; v &= v - 1) ++n;
        return n;
    }
    static int BitCount(std::uint64_t v) {
        v = v - ((v >> 1) & 0x5555555555555555ull);
        v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
        v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
        return static_cast<int>((v * 0x0101010101010101ull) >> 56);
    }
};

}  // namespace board

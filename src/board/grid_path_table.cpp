#include "src/board/grid_path_table.h"

#include "src/board/cell_set.h"
#include "src/board/grid_frontier.h"

#include <algorithm>

namespace board {
namespace {

using namespace frontier;

constexpr int kNoPath = -1000000000;  // a value below any real one, safe to add to
constexpr State kDone = kStartPlaced | kFreeEndPlaced;  // the path is complete; later places stay out

// The states of the layer being laid out, found by key; cleared through the slots it used.
class KeyIndex {
public:
    // The number of `key` among the keys offered since the last Clear (`count` of them so far):
    // `count` itself when it is new.
    __attribute__((always_inline)) int Find(State key, int count) {
        if (2 * count + 2 > static_cast<int>(mask_))
            Grow();
        std::size_t i = Slot(key);
        while (slots_[i].number >= 0) {
            if (slots_[i].key == key)
                return slots_[i].number;
            i = (i + 1) & mask_;
        }
        slots_[i] = {key, count};
        used_.push_back(static_cast<std::uint32_t>(i));
        return count;
    }

    void Clear() {
        for (std::uint32_t i : used_)
            slots_[i].number = -1;
        used_.clear();
    }

private:
    struct Slot_ {
        State key = 0;
        int number = -1;  // -1 when free
    };

    std::size_t Slot(State s) const {
        const State h = s * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h ^ (h >> 29)) & mask_;
    }

    void Grow() {
        std::vector<Slot_> old;
        old.swap(slots_);
        const std::size_t size = std::max<std::size_t>(1024, old.size() * 2);
        slots_.assign(size, Slot_{});
        mask_ = size - 1;
        for (std::uint32_t& u : used_) {
            std::size_t i = Slot(old[u].key);
            while (slots_[i].number >= 0)
                i = (i + 1) & mask_;
            slots_[i] = old[u];
            u = static_cast<std::uint32_t>(i);
        }
    }

    std::vector<Slot_> slots_;
    std::vector<std::uint32_t> used_;
    std::size_t mask_ = 0;
};

// How many of the places from a layer on a path in a given state can still use, by the grid's
// checkerboard. A path's steps alternate colours, so its places of one colour outnumber those of
// the other by (s(a) + s(b)) / 2, with a and b its ends and s = +1 or -1 by colour. The pieces below
// the frontier follow the same rule, their ends being the plugs' places and the path's ends placed
// so far; so the balance the rest of the path must have follows from the state (the free end's
// colour cancels out once placed), and with it how many of the places of each colour left it can use.
class Checker {
public:
    Checker(const GridRegion& region, int start) : width_(region.cols) {
        const int places = region.cols * region.rows;
        startSide_ = Side(start % width_, start / width_);
        lightFrom_.assign(static_cast<std::size_t>(places) + 1, 0);
        darkFrom_.assign(static_cast<std::size_t>(places) + 1, 0);
        for (int t = places - 1; t >= 0; --t) {
            const bool open = region.open[static_cast<std::size_t>(t)];
            const bool light = Side(t % width_, t / width_) > 0;
            lightFrom_[static_cast<std::size_t>(t)] = lightFrom_[static_cast<std::size_t>(t) + 1] + (open && light ? 1 : 0);
            darkFrom_[static_cast<std::size_t>(t)] = darkFrom_[static_cast<std::size_t>(t) + 1] + (open && !light ? 1 : 0);
        }
        // Before place (c, r) the plug at frontier position j leaves place (j, r) for j < c, the
        // place left of (c, r) for j = c, and (j - 1, r - 1) beyond: all of colour (j + r) but the
        // one at j = c.
        lightAt_.assign(static_cast<std::size_t>(places) + 1, 0);
        for (int t = 0; t <= places; ++t) {
            const int c = t % width_;
            const int r = t / width_;
            State light = 0;
            for (int j = 0; j <= width_; ++j)
                if (((j + r + (j == c ? 1 : 0)) & 1) == 0)
                    light |= State{1} << (2 * j);
            lightAt_[static_cast<std::size_t>(t)] = light;
        }
        plugBits_ = ((State{1} << (2 * (width_ + 1))) - 1) & 0x5555555555555555ull;
        // Remaining's answers per layer, for every balance owed, with the free end placed or not.
        remaining_.assign(static_cast<std::size_t>(places + 1) * kRow, -1);
        for (int t = 0; t <= places; ++t) {
            const int lights = lightFrom_[static_cast<std::size_t>(t)];
            const int darks = darkFrom_[static_cast<std::size_t>(t)];
            for (int owed = -kOwedOffset; owed < static_cast<int>(kOwed) - kOwedOffset; ++owed) {
                const std::size_t at = static_cast<std::size_t>(t) * kRow + static_cast<std::size_t>(owed + kOwedOffset);
                // Placed, its colour is in the plugs' balance already (which is even then).
                remaining_[at + kOwed] = owed % 2 == 0 ? Fits(owed / 2, lights, darks) : -1;
                // To come, one more or one less, as its colour will be.
                remaining_[at] = owed % 2 != 0 ? std::max(Fits((owed + 1) / 2, lights, darks), Fits((owed - 1) / 2, lights, darks)) : -1;
            }
        }
    }

    // The most places from layer `t` on that a path in state `s` can use; -1 when none fits.
    int Remaining(int t, State s) const {
        const State occupied = (s | (s >> 1)) & plugBits_;
        const int lights = CellSet::BitCount(occupied & lightAt_[static_cast<std::size_t>(t)]);
        const int plugs = 2 * lights - CellSet::BitCount(occupied);
        // Twice the lights minus darks the rest must use, but for the free end if still to come.
        const int owed = ((s & kStartPlaced) ? 0 : startSide_) - plugs;
        const std::size_t row = static_cast<std::size_t>(t) * kRow + ((s & kFreeEndPlaced) ? kOwed : 0);
        return remaining_[row + static_cast<std::size_t>(owed + kOwedOffset)];
    }

private:
    static int Side(int c, int r) { return ((c + r) & 1) == 0 ? 1 : -1; }

    // The most places, of `lights` and `darks` left, that use `balance` more lights than darks.
    static int Fits(int balance, int lights, int darks) {
        const int usedLights = std::min(lights, darks + balance);
        return usedLights >= std::max(balance, 0) ? 2 * usedLights - balance : -1;
    }

    static constexpr int kOwedOffset = 20;  // the balance owed lies within +-(plugs + 1) <= 17
    static constexpr std::size_t kOwed = 2 * kOwedOffset;
    static constexpr std::size_t kRow = 2 * kOwed;

    int width_;
    int startSide_ = 1;
    std::vector<int> remaining_;  // per layer: kOwed entries with the free end to come, kOwed placed
    std::vector<int> lightFrom_, darkFrom_;
    std::vector<State> lightAt_;
    State plugBits_ = 0;
};

}  // namespace

bool GridPathTable::Build(const GridRegion& region, int start, int atLeast, int maxStates) {
    layerBegin_.clear();
    stepBegin_.clear();
    steps_.clear();
    forward_.clear();
    backward_.clear();
    const int width = region.cols;
    const int height = region.rows;
    if (width < 1 || width > 15 || height < 1 || static_cast<int>(region.open.size()) != width * height ||
        start < 0 || start >= width * height || !region.open[static_cast<std::size_t>(start)])
        return false;
    width_ = width;
    places_ = width * height;
    start_ = start;
    atLeast_ = atLeast;
    auto openAt = [&](int c, int r) {
        return c >= 0 && c < width && r >= 0 && r < height && region.open[static_cast<std::size_t>(r * width + c)];
    };
    std::vector<int> openFrom(static_cast<std::size_t>(places_) + 1, 0);
    for (int i = places_ - 1; i >= 0; --i)
        openFrom[static_cast<std::size_t>(i)] = openFrom[static_cast<std::size_t>(i) + 1] + (region.open[static_cast<std::size_t>(i)] ? 1 : 0);
    const State plugMask = (State{1} << (2 * (width + 1))) - 1;

    const Checker checker(region, start);
    // Places with one open neighbour can only be an end of the path: of those ahead, at most one
    // (the free end, while it is still to come) can join.
    std::vector<int> endsOnlyFrom(static_cast<std::size_t>(places_) + 1, 0);
    for (int i = places_ - 1; i >= 0; --i) {
        const int c = i % width;
        const int r = i / width;
        const int ways = (openAt(c - 1, r) ? 1 : 0) + (openAt(c + 1, r) ? 1 : 0) + (openAt(c, r - 1) ? 1 : 0) + (openAt(c, r + 1) ? 1 : 0);
        const bool endOnly = region.open[static_cast<std::size_t>(i)] && i != start && ways == 1;
        endsOnlyFrom[static_cast<std::size_t>(i)] = endsOnlyFrom[static_cast<std::size_t>(i) + 1] + (endOnly ? 1 : 0);
    }
    thread_local std::vector<State> keys;
    thread_local KeyIndex index;
    keys.assign(1, 0);
    forward_.push_back(0);
    layerBegin_ = {0, 1};
    for (int t = 0; t < places_; ++t) {
        const int c = t % width;
        const int r = t / width;
        const Place place{c, width, openAt(c, r), t == start, openAt(c, r + 1), openAt(c + 1, r), plugMask};
        const int base = static_cast<int>(keys.size());
        const int later = openFrom[static_cast<std::size_t>(t) + 1];
        const int endsOnly = endsOnlyFrom[static_cast<std::size_t>(t) + 1];
        index.Clear();
        const bool rowEnds = c == width - 1;
        int count = 0;  // states of the next layer so far
        auto offer = [&](State key, int value, int used, std::uint8_t edges) __attribute__((always_inline)) {
            if (key == kDone) {
                if (value < atLeast)
                    return;
            } else if (value + later - std::max(0, endsOnly - ((key & kFreeEndPlaced) ? 0 : 1)) < atLeast ||
                       (rowEnds && !NextRow(key, width, plugMask, key)) ||
                       value + checker.Remaining(t + 1, key) < atLeast) {
                return;
            }
            const int at = base + index.Find(key, count);
            if (at == base + count) {
                ++count;
                keys.push_back(key);
                forward_.push_back(value);
            } else {
                forward_[static_cast<std::size_t>(at)] = std::max(forward_[static_cast<std::size_t>(at)], value);
            }
            steps_.push_back({at, static_cast<std::uint8_t>(used), edges});
        };
        for (int i = layerBegin_[static_cast<std::size_t>(t)]; i < base; ++i) {
            stepBegin_.push_back(static_cast<int>(steps_.size()));
            const State s = keys[static_cast<std::size_t>(i)];
            const int value = forward_[static_cast<std::size_t>(i)];
            if (s == kDone) {
                offer(kDone, value, 0, 0);
                continue;
            }
            StepsAt(
                s, place, [&](State following, int used, std::uint8_t edges) { offer(following, value + used, used, edges); },
                [&](int used) { offer(kDone, value + used, used, 0); });
        }
        layerBegin_.push_back(static_cast<int>(keys.size()));
        if (static_cast<int>(keys.size()) > maxStates) {
            layerBegin_.clear();
            return false;
        }
        if (count == 0)
            break;  // no path holds atLeast places: the table stays empty of paths
    }
    if (layerBegin_.size() < static_cast<std::size_t>(places_) + 2) {
        // Stopped early: the layers left hold nothing, and neither does any other.
        layerBegin_.assign(static_cast<std::size_t>(places_) + 2, 0);
        stepBegin_.assign(1, 0);
        steps_.clear();
        forward_.clear();
        backward_.clear();
        forced_.assign(static_cast<std::size_t>(places_), 0);
        forwardUpTo_ = places_;
        backwardFrom_ = 0;
        return true;
    }
    for (int i = layerBegin_[static_cast<std::size_t>(places_)]; i <= static_cast<int>(keys.size()); ++i)
        stepBegin_.push_back(static_cast<int>(steps_.size()));

    // Only a complete path counts at the end.
    backward_.assign(forward_.size(), kNoPath);
    for (int i = layerBegin_[static_cast<std::size_t>(places_)]; i < static_cast<int>(keys.size()); ++i)
        if (keys[static_cast<std::size_t>(i)] == kDone)
            backward_[static_cast<std::size_t>(i)] = 0;
    forced_.assign(static_cast<std::size_t>(places_), 0);
    for (int t = places_ - 1; t >= 0; --t)
        BackwardThrough(t);
    KeepUseful();
    forwardUpTo_ = places_;
    backwardFrom_ = 0;
    return true;
}

// States on no path of at least atLeast places are dropped, with their steps: the layers keep only
// what a question can use, which is often a small part of what the forward pass laid out. Done in
// place (a state's new number is never above its old one), so the buffers stay grown.
void GridPathTable::KeepUseful() {
    thread_local std::vector<int> renumbered;
    renumbered.assign(forward_.size(), -1);
    int kept = 0;
    int steps = 0;
    std::size_t layer = 0;
    int nextLayerBegin = layerBegin_[1];
    for (std::size_t i = 0; i < forward_.size(); ++i) {
        while (static_cast<int>(i) == nextLayerBegin) {  // layer ends before state i
            layerBegin_[++layer] = kept;
            nextLayerBegin = layerBegin_[layer + 1];
        }
        if (forward_[i] < 0 || backward_[i] < 0 || forward_[i] + backward_[i] < atLeast_)
            continue;
        renumbered[i] = kept;
        const int from = stepBegin_[i];
        const int to = stepBegin_[i + 1];
        forward_[static_cast<std::size_t>(kept)] = forward_[i];
        backward_[static_cast<std::size_t>(kept)] = backward_[i];
        stepBegin_[static_cast<std::size_t>(kept)] = steps;
        ++kept;
        for (int k = from; k < to; ++k)
            steps_[static_cast<std::size_t>(steps++)] = steps_[static_cast<std::size_t>(k)];
    }
    while (layer + 1 < layerBegin_.size())
        layerBegin_[++layer] = kept;
    stepBegin_[static_cast<std::size_t>(kept)] = steps;
    stepBegin_.resize(static_cast<std::size_t>(kept) + 1);
    forward_.resize(static_cast<std::size_t>(kept));
    backward_.resize(static_cast<std::size_t>(kept));
    steps_.resize(static_cast<std::size_t>(steps));
    // The steps still name the next layer's states by their old numbers (unknown until that layer
    // was done): renumber them, dropping the ones into dropped states.
    int at = 0;
    for (int i = 0; i < kept; ++i) {
        const int from = stepBegin_[static_cast<std::size_t>(i)];
        const int to = stepBegin_[static_cast<std::size_t>(i) + 1];
        stepBegin_[static_cast<std::size_t>(i)] = at;
        for (int k = from; k < to; ++k) {
            Step step = steps_[static_cast<std::size_t>(k)];
            step.to = renumbered[static_cast<std::size_t>(step.to)];
            if (step.to >= 0)
                steps_[static_cast<std::size_t>(at++)] = step;
        }
    }
    stepBegin_[static_cast<std::size_t>(kept)] = at;
    steps_.resize(static_cast<std::size_t>(at));
}

void GridPathTable::ForwardThrough(int layer) {
    const auto t = static_cast<std::size_t>(layer);
    for (int j = layerBegin_[t + 1]; j < layerBegin_[t + 2]; ++j)
        forward_[static_cast<std::size_t>(j)] = kNoPath;
    for (int i = layerBegin_[t]; i < layerBegin_[t + 1]; ++i) {
        const int value = forward_[static_cast<std::size_t>(i)];
        if (value < 0)
            continue;
        for (int k = stepBegin_[static_cast<std::size_t>(i)]; k < stepBegin_[static_cast<std::size_t>(i) + 1]; ++k) {
            const Step& step = steps_[static_cast<std::size_t>(k)];
            int& to = forward_[static_cast<std::size_t>(step.to)];
            if (Allowed(layer, step) && value + step.used > to)
                to = value + step.used;
        }
    }
}

void GridPathTable::BackwardThrough(int layer) {
    const auto t = static_cast<std::size_t>(layer);
    for (int i = layerBegin_[t]; i < layerBegin_[t + 1]; ++i) {
        int best = kNoPath;
        for (int k = stepBegin_[static_cast<std::size_t>(i)]; k < stepBegin_[static_cast<std::size_t>(i) + 1]; ++k) {
            const Step& step = steps_[static_cast<std::size_t>(k)];
            const int after = backward_[static_cast<std::size_t>(step.to)];
            if (after >= 0 && Allowed(layer, step))
                best = std::max(best, after + step.used);
        }
        backward_[static_cast<std::size_t>(i)] = best;
    }
}

int GridPathTable::Best(const std::vector<int>& places) {
    if (Empty() || places.empty() || places.front() != start_)
        return -1;
    wanted_.assign(static_cast<std::size_t>(places_), 0);
    for (std::size_t k = 1; k < places.size(); ++k) {
        const int lo = std::min(places[k - 1], places[k]);
        const int hi = std::max(places[k - 1], places[k]);
        if (lo < 0 || hi >= places_)
            return -1;
        if (hi - lo == 1 && lo / width_ == hi / width_)
            wanted_[static_cast<std::size_t>(lo)] |= kRight;
        else if (hi - lo == width_)
            wanted_[static_cast<std::size_t>(lo)] |= kUp;
        else
            return -1;
    }
    // Layer t's forward values depend on the places before t, its backward values on t and after.
    for (int x = 0; x < places_; ++x) {
        if (wanted_[static_cast<std::size_t>(x)] != forced_[static_cast<std::size_t>(x)]) {
            forwardUpTo_ = std::min(forwardUpTo_, x);
            backwardFrom_ = std::max(backwardFrom_, x + 1);
        }
    }
    forced_.swap(wanted_);
    // Meet at the layer nearest the path's end, where the next question will change things.
    const int end = places.back();
    int meet = 0;
    if (forwardUpTo_ >= backwardFrom_) {
        meet = std::clamp(end, backwardFrom_, forwardUpTo_);
    } else {
        meet = std::clamp(end, forwardUpTo_, backwardFrom_);
        for (int t = forwardUpTo_; t < meet; ++t)
            ForwardThrough(t);
        for (int t = backwardFrom_ - 1; t >= meet; --t)
            BackwardThrough(t);
        forwardUpTo_ = meet;
        backwardFrom_ = meet;
    }
    int best = -1;
    const auto m = static_cast<std::size_t>(meet);
    for (int i = layerBegin_[m]; i < layerBegin_[m + 1]; ++i)
        best = std::max(best, forward_[static_cast<std::size_t>(i)] + backward_[static_cast<std::size_t>(i)]);
    return best >= atLeast_ ? best : -1;
}

}  // namespace board

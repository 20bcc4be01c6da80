#include "src/board/grid_path_table.h"

#include "src/board/grid_degree_bound.h"
#include "src/board/grid_frontier.h"

#include <algorithm>
#include <array>

namespace board {
namespace {

using namespace frontier;

constexpr int kNoPath = -1000000000;                    // a value below any real one, safe to add to
constexpr State kDone = kStartPlaced | kFreeEndPlaced;  // the path is complete; later places stay out

// The states of the layer being laid out, found by key; cleared by a new stamp per layer. Each
// key offered keeps its bound, worked out when it was first offered: a key is offered again and
// again from the states before it, with other values, and may be kept only for some of them.
class KeyIndex {
  public:
    static constexpr int kNotKept = -1;

    struct Entry {
        State key = 0;
        int number = kNotKept;  // the state's number in the layer, if kept
        int bound = 0;          // places its state can still use (Remaining)
    };

    // Room for `more` keys before the next Clear.
    void Reserve(int more) {
        if (2 * (static_cast<std::size_t>(more) + used_) + 2 > mask_) Grow(more);
    }

    // The entry of `key`; `fresh` when it was not offered since the last Clear (its number is
    // then kNotKept and its bound is to be set).
    __attribute__((always_inline)) Entry& Find(State key, bool& fresh) {
        std::size_t i = Slot(key);
        while (taken_[i] == stamp_) {
            if (slots_[i].key == key) {
                fresh = false;
                return slots_[i];
            }
            i = (i + 1) & mask_;
        }
        taken_[i] = stamp_;
        ++used_;
        slots_[i].key = key;
        slots_[i].number = kNotKept;
        fresh = true;
        return slots_[i];
    }

    void Clear() {
        used_ = 0;
        if (++stamp_ == 0) {  // once in four billion layers: start the stamps afresh
            std::fill(taken_.begin(), taken_.end(), 0u);
            stamp_ = 1;
        }
    }

  private:
    std::size_t Slot(State s) const {
        const State h = s * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h ^ (h >> 29)) & mask_;
    }

    void Grow(int more) {
        std::size_t size = std::max<std::size_t>(1024, slots_.size());
        while (2 * (static_cast<std::size_t>(more) + used_) + 2 > size - 1) size *= 2;
        std::vector<Entry> old;
        for (std::size_t k = 0; k < slots_.size(); ++k)
            if (taken_[k] == stamp_) old.push_back(slots_[k]);
        slots_.assign(size, Entry{});
        taken_.assign(size, 0u);
        mask_ = size - 1;
        stamp_ = 1;
        used_ = 0;
        for (const Entry& e : old) {
            bool fresh = false;
            Find(e.key, fresh) = e;
        }
    }

    std::vector<Entry> slots_;
    std::vector<std::uint32_t> taken_;  // == stamp_ where the slot holds a key of this layer
    std::size_t used_ = 0;              // keys offered since the last Clear
    std::size_t mask_ = 0;
    std::uint32_t stamp_ = 1;
};

}  // namespace

bool GridPathTable::Build(const GridRegion& region, int start, int firstStep, int atLeast, int maxStates) {
    layerBegin_.clear();
    laid_ = 0;
    stepBegin_.clear();
    steps_.clear();
    forward_.clear();
    backward_.clear();
    const int width = region.cols;
    const int height = region.rows;
    if (width < 1 || width > 15 || height < 1 || static_cast<int>(region.open.size()) != width * height ||
        start < 0 || start >= width * height || !region.open[static_cast<std::size_t>(start)] ||
        firstStep >= width * height || (firstStep >= 0 && !region.open[static_cast<std::size_t>(firstStep)]))
        return false;
    // A given first step is taken at the lower of the two places, going up or right.
    const int firstLow = firstStep >= 0 ? std::min(start, firstStep) : -1;
    std::uint8_t firstEdge = 0;  // none when any first step will do
    if (firstStep >= 0) {
        const int firstHigh = std::max(start, firstStep);
        if (firstHigh - firstLow == 1 && firstLow / width == firstHigh / width)
            firstEdge = kRight;
        else if (firstHigh - firstLow == width)
            firstEdge = kUp;
        else
            return false;
    }
    width_ = width;
    places_ = width * height;
    start_ = start;
    firstStep_ = firstStep;
    atLeast_ = atLeast;
    auto openAt = [&](int c, int r) {
        return c >= 0 && c < width && r >= 0 && r < height &&
               region.open[static_cast<std::size_t>(r * width + c)];
    };
    std::vector<int> openFrom(static_cast<std::size_t>(places_) + 1, 0);
    for (int i = places_ - 1; i >= 0; --i)
        openFrom[static_cast<std::size_t>(i)] =
            openFrom[static_cast<std::size_t>(i) + 1] + (region.open[static_cast<std::size_t>(i)] ? 1 : 0);
    const State plugMask = (State{1} << (2 * (width + 1))) - 1;

    // How many places a path can still use from each layer on: the degree bound where it covers
    // the grid, else just the open places left.
    thread_local GridDegreeBound degrees;
    const bool bounded = GridDegreeBound::Covers(region);
    if (bounded && !degrees.PreparedFor(region, start)) degrees.Prepare(region, start);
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
        const GridDegreeBound::Layer bound = bounded ? degrees.At(t + 1) : GridDegreeBound::Layer{};
        index.Clear();
        const bool rowEnds = c == width - 1;
        const int forcedHere = t == firstLow ? firstEdge : 0;
        int count = 0;  // states of the next layer so far
        // The most places a path can still use from the next layer on, in state `key`.
        auto remaining = [&](State key) { return key == kDone ? 0 : bounded ? bound.Remaining(key) : later; };
        if (!place.open) {
            // A closed place: the states without a plug at it go on as they are, each to a state
            // of its own, so no key needs looking up.
            for (int i = layerBegin_[static_cast<std::size_t>(t)]; i < base; ++i) {
                stepBegin_.push_back(static_cast<int>(steps_.size()));
                State key = keys[static_cast<std::size_t>(i)];
                const int value = forward_[static_cast<std::size_t>(i)];
                if (key != kDone && (PlugAt(key, c) != kNone || PlugAt(key, c + 1) != kNone ||
                                     (rowEnds && !NextRow(key, width, plugMask, key))))
                    continue;
                if (value + remaining(key) < atLeast) continue;
                keys.push_back(key);
                forward_.push_back(value);
                steps_.push_back(Step::Of(base + count++, 0, 0));
            }
        } else {
            // A state has at most four ways on.
            index.Reserve(4 * (base - layerBegin_[static_cast<std::size_t>(t)]) + 1);
            struct Next {
                State key;
                int used;
                int edges;
            };
            for (int i = layerBegin_[static_cast<std::size_t>(t)]; i < base; ++i) {
                stepBegin_.push_back(static_cast<int>(steps_.size()));
                const State s = keys[static_cast<std::size_t>(i)];
                const int value = forward_[static_cast<std::size_t>(i)];
                // The ways on from this state first, then each offered to the next layer.
                std::array<Next, 4> next;
                int ways = 0;
                if (s == kDone) {
                    next[ways++] = {kDone, 0, 0};
                } else {
                    StepsAt(
                        s, place,
                        [&](State following, int used, std::uint8_t edges) {
                            next[static_cast<std::size_t>(ways++)] = {following, used, edges};
                        },
                        [&](int used) {
                            next[static_cast<std::size_t>(ways++)] = {kDone, used, 0};
                        });
                }
                for (int w = 0; w < ways; ++w) {
                    State key = next[static_cast<std::size_t>(w)].key;
                    const int used = next[static_cast<std::size_t>(w)].used;
                    const int edges = next[static_cast<std::size_t>(w)].edges;
                    if ((edges & forcedHere) != forcedHere) continue;
                    if (key != kDone && rowEnds && !NextRow(key, width, plugMask, key)) continue;
                    bool fresh = false;
                    KeyIndex::Entry& entry = index.Find(key, fresh);
                    if (fresh) entry.bound = remaining(key);
                    const int reached = value + used;
                    if (reached + entry.bound < atLeast) continue;
                    if (entry.number == KeyIndex::kNotKept) {
                        entry.number = base + count++;
                        keys.push_back(key);
                        forward_.push_back(reached);
                    } else if (reached > forward_[static_cast<std::size_t>(entry.number)]) {
                        forward_[static_cast<std::size_t>(entry.number)] = reached;
                    }
                    steps_.push_back(Step::Of(entry.number, used, edges));
                }
            }
        }
        layerBegin_.push_back(static_cast<int>(keys.size()));
        laid_ = static_cast<int>(keys.size());
        if (static_cast<int>(keys.size()) > maxStates) {
            layerBegin_.clear();
            return false;
        }
        if (count == 0) break;  // no path holds atLeast places: the table stays empty of paths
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

    forced_.assign(static_cast<std::size_t>(places_), 0);
    KeepUseful(keys);
    forwardUpTo_ = places_;
    backwardFrom_ = 0;
    return true;
}

// The backward values, from the last layer down (only a complete path counts at the end), and at
// the same time the states on no path of at least atLeast places are dropped, with their steps:
// the layers keep only what a question can use, which is often a small part of what the forward
// pass laid out. Going down, the states kept are numbered from the back (a layer's states, and a
// state's steps, keep their order), into the same buffers (a state's new place is never before
// its old one, and is written only after the old one is read); then all is moved to the front.
void GridPathTable::KeepUseful(const std::vector<std::uint64_t>& keys) {
    thread_local std::vector<int> renumbered;
    const int states = static_cast<int>(forward_.size());
    renumbered.resize(static_cast<std::size_t>(states));
    backward_.resize(static_cast<std::size_t>(states));
    int* const forward = forward_.data();
    int* const backward = backward_.data();
    int* const stepBegin = stepBegin_.data();
    Step* const steps = steps_.data();
    int* const number = renumbered.data();
    int kept = states;                         // the states kept are [kept, states)
    int at = static_cast<int>(steps_.size());  // their steps [at, steps_.size())
    int oldEnd = at;                           // where the steps of the state after i began
    int layerEnd = states;                     // where the layer after t began
    for (int t = places_; t >= 0; --t) {
        const auto layer = static_cast<std::size_t>(t);
        const int layerStart = layerBegin_[layer];
        for (int i = layerEnd - 1; i >= layerStart; --i) {
            const int from = stepBegin[i];
            const int to = oldEnd;
            oldEnd = from;
            // Its steps to states kept are written at once, and taken back if it is not kept.
            const int stepsAfter = at;
            int best = t == places_ && keys[static_cast<std::size_t>(i)] == kDone ? 0 : kNoPath;
            for (int k = to - 1; k >= from; --k) {
                const Step step = steps[k];
                const int target = number[step.To()];
                if (target >= 0) {
                    best = std::max(best, backward[target] + step.Used());
                    steps[--at] = Step{(step.bits & 7u) | static_cast<std::uint32_t>(target) << 3};
                }
            }
            const int f = forward[i];
            if (f < 0 || best < 0 || f + best < atLeast_) {
                number[i] = -1;
                at = stepsAfter;
                continue;
            }
            const int now = --kept;
            number[i] = now;
            stepBegin[now] = at;
            forward[now] = f;
            backward[now] = best;
        }
        layerEnd = layerStart;
        layerBegin_[layer] = kept;
    }
    // To the front.
    const int shift = kept;
    const int stepShift = at;
    const int count = states - kept;
    for (int j = 0; j < count; ++j) {
        forward[j] = forward[j + shift];
        backward[j] = backward[j + shift];
        stepBegin[j] = stepBegin[j + shift] - stepShift;
    }
    const int stepCount = static_cast<int>(steps_.size()) - stepShift;
    for (int k = 0; k < stepCount; ++k) {
        const Step step = steps[k + stepShift];
        steps[k] = Step{(step.bits & 7u) | static_cast<std::uint32_t>(step.To() - shift) << 3};
    }
    stepBegin[count] = stepCount;
    for (int& begin : layerBegin_) begin -= shift;
    stepBegin_.resize(static_cast<std::size_t>(count) + 1);
    forward_.resize(static_cast<std::size_t>(count));
    backward_.resize(static_cast<std::size_t>(count));
    steps_.resize(static_cast<std::size_t>(stepCount));
}

// The two passes below run for every question of a walk, over the layers it changed.
void GridPathTable::ForwardThrough(int layer) {
    const auto t = static_cast<std::size_t>(layer);
    int* const forward = forward_.data();
    const Step* const steps = steps_.data();
    const int* const stepBegin = stepBegin_.data();
    const std::uint32_t forced = forced_[t];
    for (int j = layerBegin_[t + 1]; j < layerBegin_[t + 2]; ++j) forward[j] = kNoPath;
    for (int i = layerBegin_[t]; i < layerBegin_[t + 1]; ++i) {
        const int value = forward[i];
        if (value < 0) continue;
        for (int k = stepBegin[i]; k < stepBegin[i + 1]; ++k) {
            const Step step = steps[k];
            const int reached = (step.Edges() & forced) == forced ? value + step.Used() : kNoPath;
            int& to = forward[step.To()];
            to = std::max(to, reached);
        }
    }
}

void GridPathTable::BackwardThrough(int layer) {
    const auto t = static_cast<std::size_t>(layer);
    int* const backward = backward_.data();
    const Step* const steps = steps_.data();
    const int* const stepBegin = stepBegin_.data();
    const std::uint32_t forced = forced_[t];
    for (int i = layerBegin_[t]; i < layerBegin_[t + 1]; ++i) {
        int best = kNoPath;
        for (int k = stepBegin[i]; k < stepBegin[i + 1]; ++k) {
            const Step step = steps[k];
            const int after = backward[step.To()];
            if (after >= 0 && (step.Edges() & forced) == forced) best = std::max(best, after + step.Used());
        }
        backward[i] = best;
    }
}

int GridPathTable::Best(const std::vector<int>& places) {
    if (Empty() || places.size() < 2 || places[0] != start_ || (firstStep_ >= 0 && places[1] != firstStep_))
        return -1;
    wanted_.assign(static_cast<std::size_t>(places_), 0);
    for (std::size_t k = 1; k < places.size(); ++k) {
        const int lo = std::min(places[k - 1], places[k]);
        const int hi = std::max(places[k - 1], places[k]);
        if (lo < 0 || hi >= places_) return -1;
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
        for (int t = forwardUpTo_; t < meet; ++t) ForwardThrough(t);
        for (int t = backwardFrom_ - 1; t >= meet; --t) BackwardThrough(t);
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

#include "src/board/path_search_bounded.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace board::path_search {
namespace {

// Tie order among equally constrained steps: the cell index itself first, then mixed.
std::uint32_t Shuffled(int step, std::uint32_t salt) {
    if (salt == 0) return static_cast<std::uint32_t>(step);
    std::uint32_t h = static_cast<std::uint32_t>(step) * 0x9E3779B1u ^ salt * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    return h ^ (h >> 12);
}

}  // namespace

bool BoundedSearch::Reaches(int end, CellSet reach, int need, Path& witness) {
    witness.clear();
    // A search that goes astray can wander for long through a region with a long path in it
    // that its order misses. So we try a few orders with a growing budget of states before
    // searching without limit; failures are only learnt from searches that finished.
    // First in plain index order on a short leash: when that walks straight through, its path
    // is the one the caller is looking for anyway, and no later step needs another search.
    for (int attempt = -1; attempt < kAttempts; ++attempt) {
        const int before =
            reach.Count() >= kCountCostlyFrom ? kAttemptsBeforeCostlyCount : kAttemptsBeforeCount;
        if ((attempt == before || countFirst_) && graph_.onGrid) {
            if (handBack_) {
                handedBack_ = true;
                return false;
            }
            // Hard going: count the longest path row by row instead, which costs about as
            // much as a hundred states of the search with its bounds, and settles the
            // question either way.
            const Path& longest = ExactLongest(end, reach, need);
            const int length = static_cast<int>(longest.size());
            if (length < need) {
                memo_.Learn(end, reach, {0, need - 1});
                return false;
            }
            witness.assign(longest.rbegin() + (length - need), longest.rend());
            return true;
        }
        budget_ = attempt < 0 ? 2L * need + 8 : kFirstBudget << attempt;
        salt_ = static_cast<std::uint32_t>(attempt + 1);
        aborted_ = false;
        const bool found = Try(end, reach, need, witness);
        if (!aborted_) return found;
        witness.clear();
    }
    budget_ = -1;
    salt_ = 1;
    aborted_ = false;
    return Try(end, reach, need, witness);
}

int BoundedSearch::DegreeBound(int end, CellSet reach) {
    const Memo::Known known = memo_.Find(end, reach);
    if (known.atMost < CellSet::kCapacity)
        return known.atMost;  // something learnt already: that stands, for less

    CellSet all = reach;
    all.Insert(end);
    const GridPlacing grid = PlaceOnRegion(graph_, all);
    int bound = reach.Count();
    if (GridDegreeBound::Covers(grid.region)) {
        degrees_.Prepare(grid.region, grid.placeOf[end]);
        bound = std::max(0, degrees_.Remaining(0, 0) - 1);  // (the end itself is no addition)
    }
    memo_.Learn(end, reach, {0, bound});
    return bound;
}

const Path& BoundedSearch::ExactLongest(int end, CellSet reach, int need) {
    // A kept count settles `need` if it was asked for at most that (it found the longest), or
    // found at least that many cells anyway.
    auto settles = [need](const CountMemo::Known& k) {
        return k.number <= need || static_cast<int>(k.path.size()) >= need;
    };
    if (const CountMemo::Known* known = counts_.Find(end, reach, settles)) return known->path;
    CellSet all = reach;
    all.Insert(end);
    const GridPlacing grid = PlaceOnRegion(graph_, all);
    Path& path = counts_.Keep(end, reach, need).path;
    for (int p : LongestGridPath(grid.region, grid.placeOf[end], need))
        path.push_back(grid.cellAt[static_cast<std::size_t>(p)]);
    return path;
}

bool BoundedSearch::Try(int end, CellSet reach, int need, Path& witness) {
    ++visited_;
    if (need <= 0) return true;
    if (budget_ >= 0 && --budget_ < 0) {
        aborted_ = true;
        return false;
    }
    const Memo::Known known = memo_.Find(end, reach);
    if (known.atMost < need) return false;
    // A state's bounds hold whatever is asked of it, and the walk's questions come back to
    // the same states again and again: so they are worked out once and learnt.
    if (known.atMost >= CellSet::kCapacity) {
        if (need > 2) {
            const int bound = Bound(end, reach, need);
            memo_.Learn(end, reach, {0, bound});
            if (bound < need) return false;
        } else if (CannotReach(end, reach, need)) {
            memo_.Learn(end, reach, {0, need - 1});
            return false;
        }
    }
    struct Branch {
        int step;
        int ways;
        CellSet rest;
    };
    std::array<Branch, 4> nearby;  // most cells have at most four steps on the grid
    std::vector<Branch> many;
    Branch* branches = nearby.data();
    int count = 0;
    const CellSet steps = graph_.next[end] & reach;
    if (steps.Count() > static_cast<int>(nearby.size())) {
        many.resize(static_cast<std::size_t>(steps.Count()));
        branches = many.data();
    }
    for (CellSet left = steps; !left.Empty();) {
        const int step = left.PopFirst();
        CellSet rest = reach;
        rest.Erase(step);
        rest = Reach(step, rest);
        branches[count++] = {step, (graph_.next[step] & rest).CountFew(), rest};
    }
    const std::uint32_t salt = salt_;
    if (salt != 0) {
        std::stable_sort(branches, branches + count, [salt](const Branch& a, const Branch& b) {
            if (a.ways != b.ways) return a.ways < b.ways;
            return Shuffled(a.step, salt - 1) < Shuffled(b.step, salt - 1);
        });
    }
    for (int i = 0; i < count; ++i) {
        if (Try(branches[i].step, branches[i].rest, need - 1, witness)) {
            witness.push_back(branches[i].step);
            return true;
        }
        if (aborted_) return false;
    }
    memo_.Learn(end, reach, {0, need - 1});
    return false;
}

int BoundedSearch::Longest(int end, CellSet reach, Path& witness, int floor) {
    reached_ = 0;
    if ((graph_.next[end] & reach).Empty()) return 0;
    int length = std::min(Bound(end, reach), memo_.Find(end, reach).atMost);
    if (length < floor) return length;
    if (!quick_ && DegreeBoundPays(reach)) {
        length = std::min(length, DegreeBound(end, reach));
        if (length < floor) return length;
    }
    // The bound is often reached (on a full board always): that is asked first, but for a
    // quick answer.
    if (!quick_) {
        witness.clear();
        if (Reaches(end, reach, length, witness)) return length;
        if (handedBack_) {
            reached_ = static_cast<int>(LongPath(end, reach, length).size());
            handedBackAt_ = length;
            return -1;
        }
        if (--length < floor) return length;
    }
    // A quick search finds a length reached for certain: only longer ones need a question.
    Path found = LongPath(end, reach, length);
    reached_ = static_cast<int>(found.size());
    if (handBack_ && quick_ && reached_ < length) {
        handedBack_ = true;
        handedBackAt_ = length;
        return -1;
    }
    for (; length > reached_ && length >= floor; --length) {
        witness.clear();
        if (Reaches(end, reach, length, witness)) return length;
        if (handedBack_) {
            handedBackAt_ = length;
            return -1;
        }
    }
    if (length > reached_) return length;
    witness = std::move(found);
    return reached_;
}

Path BoundedSearch::LongPath(int end, CellSet reach, int enough) const {
    Path current, best;
    int budget = kLongPathBudget;
    auto dive = [&](auto& self, int at, CellSet open) -> bool {
        if (current.size() > best.size()) best = current;
        if (static_cast<int>(best.size()) >= enough || --budget < 0) return true;
        struct Branch {
            int step;
            int order;
            CellSet rest;
        };
        std::array<Branch, 8> branches;
        int count = 0;
        for (CellSet steps = graph_.next[at] & open; !steps.Empty() && count < 8;) {
            const int step = steps.PopFirst();
            CellSet rest = open;
            rest.Erase(step);
            rest = Reach(step, rest);
            const int ways = (graph_.next[step] & rest).CountFew();
            branches[static_cast<std::size_t>(count++)] = {
                step, rest.Count() * 8 + (ways == 0 ? 0 : 8 - std::min(ways, 7)), rest};
        }
        for (int i = 1; i < count; ++i)  // a handful: sorted by insertion
            for (int j = i; j > 0 && branches[static_cast<std::size_t>(j)].order >
                                         branches[static_cast<std::size_t>(j - 1)].order;
                 --j)
                std::swap(branches[static_cast<std::size_t>(j)], branches[static_cast<std::size_t>(j - 1)]);
        for (int i = 0; i < count; ++i) {
            const Branch& branch = branches[static_cast<std::size_t>(i)];
            if (current.size() + 1 + static_cast<std::size_t>(branch.rest.Count()) <= best.size())
                continue;  // cannot beat the deepest
            current.push_back(branch.step);
            if (self(self, branch.step, branch.rest)) return true;
            current.pop_back();
        }
        return false;
    };
    dive(dive, end, reach);
    std::reverse(best.begin(), best.end());
    return best;
}

}  // namespace board::path_search

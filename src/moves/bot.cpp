#include "src/moves/bot.h"

#include "src/board/path_choice.h"
#include "src/board/random.h"
#include "src/moves/hits.h"
#include "src/moves/move_cycle.h"

#include <algorithm>
#include <array>

namespace moves {

using board::Board;
using board::Cell;

namespace {

constexpr float kTouchSquared = 80.f * 80.f;
constexpr float kBombSquared = 105.f * 105.f;

float DistanceSquared(board::Point a, board::Point b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// What a move would take out or hit, by kind, as far as goals care.
struct Yield {
    // Goal units per kind code: cells taken out (chains, broken obstacles, freed birds), units a
    // bounced cell sends (letters), patches collected from under the cells.
    std::array<int, board::kKindCodeCount> units{};
    std::array<int, board::kKindCodeCount> steps{};  // cells of several states hit short of their last
    int broken = 0;                                  // cells of one-hit kinds taken out
    int anyCells = 0;                                // everything taken out, for the any-cell goal
    int boosterMade = 0;                             // 0 none, 1 fan, 2 rocket, 3 bomb
    int fans = 0;                                    // fans that will fly to a target
    int pathLength = 0;
};

// Buffers of the valuation, kept per thread so that valuing a tap allocates nothing.
struct ValueScratch {
    std::vector<char> hit;
    std::vector<char> in;
    std::vector<int> list;
    std::vector<Cell> after;
};

ValueScratch& Scratch() {
    thread_local ValueScratch scratch;
    return scratch;
}

// The kind of the visible patch under `at` (collected when the cell above it goes), or -1.
int PatchUnder(const Board& b, board::Point at) {
    for (const board::GrassPatch& g : b.Grass)
        if (g.visible && DistanceSquared(g.position, at) < 25.f) return g.tag;
    return -1;
}

void CountPatchUnder(const Board& b, board::Point at, Yield& y) {
    const int kind = PatchUnder(b, at);
    if (kind >= 0) ++y.units[static_cast<std::size_t>(kind)];
}

// A hit as the rules make it (HitOn), counted once per cell. `cells` is the board's own cell list
// or a changed copy of it (BoosterPotential).
void HitObstacle(const std::vector<Cell>& cells, int cell, int colour, HitFrom from, std::vector<char>& hit,
                 Yield& y) {
    if (hit[static_cast<std::size_t>(cell)]) return;
    const Cell& c = cells[static_cast<std::size_t>(cell)];
    const HitResult result = HitOn(c, from, colour);
    if (result == HitResult::None) return;
    hit[static_cast<std::size_t>(cell)] = 1;
    const std::size_t kind = static_cast<std::size_t>(c.tag);
    switch (result) {
        case HitResult::None:
            return;
        case HitResult::Bounces:
            ++y.units[kind];
            return;
        case HitResult::NextState:
            ++y.steps[kind];
            return;
        case HitResult::Breaks:
            ++y.broken;
            ++y.units[kind];
            ++y.anyCells;
            return;
        case HitResult::LastState:
            ++y.units[kind];
            ++y.anyCells;
            return;
    }
}

// `near`, when given, lists the cells within touching distance of each cell (TouchingChains).
Yield PathYield(const Board& b, const std::vector<int>& path, const TouchingPairs* near) {
    Yield y;
    const int n = static_cast<int>(path.size());
    y.pathLength = n;
    y.boosterMade = n == 4 ? 1 : n == 5 ? 2 : n >= 6 ? 3 : 0;
    const int colour = b.Cells[static_cast<std::size_t>(path[0])].tag;
    y.units[static_cast<std::size_t>(colour)] += y.boosterMade ? n - 1 : n;
    y.anyCells += n;
    std::vector<char>& hit = Scratch().hit;
    hit.assign(b.Cells.size(), 0);
    for (int p : path) {
        const board::Point at = b.Cells[static_cast<std::size_t>(p)].position;
        // The path cell itself is a chain, which a hit leaves alone.
        if (near) {
            for (int k = near->nearFirst[static_cast<std::size_t>(p)];
                 k < near->nearFirst[static_cast<std::size_t>(p) + 1]; ++k)
                HitObstacle(b.Cells, near->near[static_cast<std::size_t>(k)], colour, HitFrom::Path, hit, y);
        } else {
            for (int c = 0; c < b.CellCount(); ++c)
                if (DistanceSquared(b.Cells[static_cast<std::size_t>(c)].position, at) <= kTouchSquared)
                    HitObstacle(b.Cells, c, colour, HitFrom::Path, hit, y);
        }
        CountPatchUnder(b, at, y);
    }
    return y;
}

void CollectArea(const std::vector<Cell>& cells, int booster, std::vector<char>& in, std::vector<int>& list) {
    const Cell& t = cells[static_cast<std::size_t>(booster)];
    const int n = static_cast<int>(cells.size());
    for (int i = 0; i < n; ++i) {
        const board::Point q = cells[static_cast<std::size_t>(i)].position;
        bool area = false;
        if (t.tag == board::kKindFan)
            area = DistanceSquared(q, t.position) <= kTouchSquared;
        else if (t.tag == board::kKindBomb)
            area = DistanceSquared(q, t.position) <= kBombSquared;
        else if (t.rotation == 90.f)
            area = q.x == t.position.x;
        else
            area = static_cast<int>(q.y) == static_cast<int>(t.position.y);
        if (!area || in[static_cast<std::size_t>(i)]) continue;
        in[static_cast<std::size_t>(i)] = 1;
        list.push_back(i);
        if (cells[static_cast<std::size_t>(i)].IsBooster()) CollectArea(cells, i, in, list);
    }
}

// The grass is the board's; the cells may be a changed copy of the board's own.
Yield BoosterYield(const Board& b, const std::vector<Cell>& cells, int booster) {
    Yield y;
    ValueScratch& scratch = Scratch();
    std::vector<char>& in = scratch.in;
    in.assign(cells.size(), 0);
    std::vector<int>& list = scratch.list;
    list.assign(1, booster);
    in[static_cast<std::size_t>(booster)] = 1;
    CollectArea(cells, booster, in, list);
    std::vector<char>& hit = scratch.hit;
    hit.assign(cells.size(), 0);
    for (int i : list) {
        const Cell& c = cells[static_cast<std::size_t>(i)];
        if (c.IsChain()) {
            ++y.units[static_cast<std::size_t>(c.tag)];
            ++y.anyCells;
        } else if (c.IsBooster()) {
            ++y.anyCells;
            if (c.tag == board::kKindFan) ++y.fans;
        } else {
            HitObstacle(cells, i, -1, HitFrom::Booster, hit, y);
        }
        if (c.IsChain() || c.IsBooster()) CountPatchUnder(b, c.position, y);
    }
    return y;
}

Yield BoosterYield(const Board& b, int booster) {
    return BoosterYield(b, b.Cells, booster);
}

// A unit of an obstacle goal (a broken obstacle, a bird, a letter, a patch) comes one or two a move, a
// unit of a colour goal three or four: the scarce ones are worth more. (Tried 10, 15, 20, 30, 40
// and 60 on the hardest given levels; 30 played best.)
double UnitValue(int kind) {
    return kind > board::kKindAnyCell ? 30.0 : 10.0;
}

// Goal progress first: a unit of an open goal is worth far more than anything else. Then boosters
// made, then length. A hit short of a kind's last state counts as much as the last: a bird takes
// three hits, and on egg levels the hits are what runs short (a third of a bird each played worse).
// Obstacles with no goal still earn a little, since clearing them opens the board.
double Value(const Board& b, const Yield& y) {
    double value = 0;
    bool anyGoalOpen = false;
    for (std::size_t g = 0; g < b.GoalKinds.size(); ++g) {
        const int need = b.GoalCounts[g];
        if (need <= 0) continue;
        anyGoalOpen = true;
        const int kind = b.GoalKinds[g];
        int progress = 0;
        double partial = 0;
        if (kind == board::kKindAnyCell) {
            progress = y.anyCells;
        } else if (kind >= 0 && kind < board::kKindCodeCount) {
            progress = y.units[static_cast<std::size_t>(kind)];
            partial = y.steps[static_cast<std::size_t>(kind)];
        }
        value += UnitValue(kind) * (std::min(progress, need) + partial);
    }
    // Fans find open obstacle and colour goals by themselves: each is about half a scarce unit.
    if (anyGoalOpen) value += 15.0 * y.fans;
    static constexpr double kBoosterValue[] = {0, 4, 5, 6};
    value += kBoosterValue[y.boosterMade];
    value += 0.3 * y.pathLength;
    value += 0.5 * y.broken;
    if (!anyGoalOpen) value += y.anyCells;
    return value;
}

}  // namespace

std::vector<int> SensibleTaps(const Board& b) {
    std::vector<int> taps;
    for (int i = 0; i < b.CellCount(); ++i) {
        const Cell& c = b.Cells[static_cast<std::size_t>(i)];
        if (!c.visible || c.marked) continue;
        if (c.IsBooster()) {
            taps.push_back(i);
            continue;
        }
        if (!c.IsChain()) continue;
        for (int j = 0; j < b.CellCount(); ++j) {
            const Cell& o = b.Cells[static_cast<std::size_t>(j)];
            if (j != i && o.tag == c.tag && DistanceSquared(o.position, c.position) <= kTouchSquared) {
                taps.push_back(i);
                break;
            }
        }
    }
    return taps;
}

// What the booster a path leaves would be worth where it is left: its area on the board as it
// stands, the path's other cells counting for nothing (they will be new chains by then).
double BoosterPotential(const Board& b, const std::vector<int>& path, int boosterMade) {
    static constexpr int kKinds[] = {0, board::kKindFan, board::kKindRocket, board::kKindBomb};
    // Only the path's cells change, so the scratch copy of the cells is brought level with the
    // board where it differs (once per board, for the many paths valued on it), changed, and put
    // back after; the goals and grass are the board's.
    std::vector<Cell>& after = Scratch().after;
    if (after.size() != b.Cells.size())
        after = b.Cells;
    else
        for (std::size_t i = 0; i < after.size(); ++i)
            if (!(after[i] == b.Cells[i])) after[i] = b.Cells[i];
    constexpr int kNothing = 99;
    for (std::size_t i = 1; i < path.size(); ++i) after[static_cast<std::size_t>(path[i])].tag = kNothing;
    Cell& booster = after[static_cast<std::size_t>(path[0])];
    booster.tag = kKinds[boosterMade];
    if (booster.tag != board::kKindRocket) booster.rotation = 0.f;
    Yield y = BoosterYield(b, after, path[0]);
    for (int p : path) after[static_cast<std::size_t>(p)] = b.Cells[static_cast<std::size_t>(p)];
    y.boosterMade = 0;
    y.pathLength = 0;
    return Value(b, y);
}

static int GroupSize(const TouchingPairs& t, int group) {
    return t.memberFirst[static_cast<std::size_t>(group) + 1] -
           t.memberFirst[static_cast<std::size_t>(group)];
}

double GreedyValue(const Board& b, int cell) {
    board::TapChoice choice;
    return GreedyValue(b, cell, choice);
}

double GreedyValue(const Board& b, int cell, board::TapChoice& choice) {
    return GreedyValue(b, cell, choice, nullptr);
}

double GreedyValue(const Board& b, int cell, board::TapChoice& choice, const TouchingPairs* near,
                   const board::TapChoice* known) {
    const Cell& c = b.Cells[static_cast<std::size_t>(cell)];
    if (c.IsBooster()) return Value(b, BoosterYield(b, cell));
    // With the groups listed, a chain of a group of four or more goes straight to the search.
    const bool large = near && near->pathGroup.size() == b.Cells.size() &&
                       near->pathGroup[static_cast<std::size_t>(cell)] >= 0 &&
                       GroupSize(*near, near->pathGroup[static_cast<std::size_t>(cell)]) > 3;
    if (known)
        choice = *known;
    else
        choice = large ? board::SearchTapPath(b, cell) : board::ChooseTapPath(b, cell);
    if (choice.wrong) return -1;
    const Yield y = PathYield(b, choice.moveList, near);
    double value = Value(b, y);
    // A booster is a move saved for later: count part of what it would take out from here.
    if (y.boosterMade > 0) value += 0.5 * BoosterPotential(b, choice.moveList, y.boosterMade);
    return value;
}

// The tap played to the end of its move on a copy, with refills from a seed of the bot's own: the
// goal units it really earned (cascades, fans and automatic blasts included), cracked eggs, and
// what the boosters on the board afterwards would take out.
// `like` holds the seed of all play-outs of a choice, so each starts from it; `rules` run on a board
// that holds a copy of `b` on entry.
static double PlayOut(const Board& b, int cell, const board::TapChoice& choice, const MoveRules& like,
                      MoveRules& rules, VirtualClock& clock) {
    rules.RestartLike(like);
    Board& copy = rules.Board();
    clock.Clear();
    MoveCycle cycle(rules, clock);
    cycle.ForceReady();
    cycle.Tap(cell, b.Cells[static_cast<std::size_t>(cell)].IsChain() ? &choice : nullptr);
    clock.RunUntilIdle(2000);
    clock.Clear();  // nothing may run later on a cycle that is gone
    return PlayOutScore(b, copy, cycle.Phase() == CyclePhase::Won);
}

double PlayOutScore(const Board& b, const Board& copy, bool won) {
    double score = 0;
    for (std::size_t g = 0; g < b.GoalKinds.size(); ++g)
        score += UnitValue(b.GoalKinds[g]) * (b.GoalCounts[g] - copy.GoalCounts[g]);
    // Every hit on a kind of several states while its goal is open: the last is a unit (counted
    // above), each one before it a step towards one, worth as much. Per cell, so that a last hit
    // (the cell leaves the board) takes nothing away from the steps of the others.
    for (const board::ObstacleKind& kind : board::kObstacleKinds) {
        if (kind.hits < 2) continue;
        bool wanted = false;
        for (std::size_t g = 0; g < b.GoalKinds.size(); ++g)
            wanted = wanted || (b.GoalKinds[g] == kind.code && copy.GoalCounts[g] > 0);
        if (!wanted) continue;
        int steps = 0;
        for (std::size_t i = 0; i < b.Cells.size(); ++i) {
            const Cell& before = b.Cells[i];
            if (before.tag != kind.code || !before.visible) continue;
            const Cell& after = copy.Cells[i];
            const int from = before.state;
            steps += after.tag == kind.code && after.visible ? after.state - from : kind.hits - 1 - from;
        }
        score += UnitValue(kind.code) * steps;
    }
    if (won) score += 1000;
    for (int i = 0; i < copy.CellCount(); ++i)
        if (copy.Cells[static_cast<std::size_t>(i)].IsBooster() &&
            copy.Cells[static_cast<std::size_t>(i)].visible)
            score += 0.5 * Value(copy, BoosterYield(copy, i));
    return score;
}

// Calls measure(i, j) once for every two of the n places (xs, ys) close enough to touch, and for
// a few more: the places go into squares a little wider than the touching distance, so two that
// touch lie in one square or in squares side by side, and each is measured against a few others
// only. Places spread far apart (never on a real board) are all measured against each other. The
// three lists are the caller's scratch.
template <typename Measure>
static void ForEachNearPair(const std::vector<float>& xs, const std::vector<float>& ys, int n,
                            std::vector<int>& squareOf, std::vector<int>& head, std::vector<int>& next,
                            Measure&& measure) {
    constexpr float kSquare = 81.f;
    const std::size_t size = static_cast<std::size_t>(n);
    float lowX = 0.f, lowY = 0.f, highX = 0.f, highY = 0.f;
    for (std::size_t i = 0; i < size; ++i) {
        lowX = i ? std::min(lowX, xs[i]) : xs[i];
        lowY = i ? std::min(lowY, ys[i]) : ys[i];
        highX = i ? std::max(highX, xs[i]) : xs[i];
        highY = i ? std::max(highY, ys[i]) : ys[i];
    }
    const float spanX = (highX - lowX) / kSquare;
    const float spanY = (highY - lowY) / kSquare;
    if (!(spanX < 256.f && spanY < 256.f)) {
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) measure(i, j);
        return;
    }
    const int cols = static_cast<int>(spanX) + 1;
    const int rows = static_cast<int>(spanY) + 1;
    squareOf.resize(size);
    head.assign(static_cast<std::size_t>(cols * rows), -1);
    next.resize(size);
    for (int i = n - 1; i >= 0; --i) {
        const int sx = static_cast<int>((xs[static_cast<std::size_t>(i)] - lowX) / kSquare);
        const int sy = static_cast<int>((ys[static_cast<std::size_t>(i)] - lowY) / kSquare);
        const int q = std::min(sx, cols - 1) + std::min(sy, rows - 1) * cols;
        squareOf[static_cast<std::size_t>(i)] = q;
        next[static_cast<std::size_t>(i)] = head[static_cast<std::size_t>(q)];
        head[static_cast<std::size_t>(q)] = i;
    }
    static constexpr int kAhead[4][2] = {{1, -1}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < n; ++i) {
        const int q = squareOf[static_cast<std::size_t>(i)];
        const int sx = q % cols;
        const int sy = q / cols;
        // Its own square (later places only), then the four squares ahead of it: each pair once.
        for (int j = next[static_cast<std::size_t>(i)]; j >= 0; j = next[static_cast<std::size_t>(j)])
            measure(i, j);
        for (const auto& d : kAhead) {
            const int ax = sx + d[0];
            const int ay = sy + d[1];
            if (ax < 0 || ay < 0 || ax >= cols || ay >= rows) continue;
            for (int j = head[static_cast<std::size_t>(ax + ay * cols)]; j >= 0;
                 j = next[static_cast<std::size_t>(j)])
                measure(i, j);
        }
    }
}

// The touching pairs of same-colour chains, found once per choice (each pair measured once):
// the sensible taps and the touching groups both come from them.

// `t` and the pair list are the caller's buffers, overwritten. Every two cells are measured once:
// the touching pairs of any kinds give the cells near each one (what a path beside them hits), the
// pairs of same-colour chains the taps and the groups.
static void TouchingChains(const Board& b, TouchingPairs& t, std::vector<CellPair>& pairs) {
    const int n = b.CellCount();
    const std::size_t size = static_cast<std::size_t>(n);
    t.xs.resize(size);
    t.ys.resize(size);
    // Per cell its kind when it is a chain, else -1: two cells are same-colour chains when these match.
    std::vector<int>& chainKind = t.stack;
    chainKind.resize(size);
    for (std::size_t i = 0; i < size; ++i) {
        t.xs[i] = b.Cells[i].position.x;
        t.ys[i] = b.Cells[i].position.y;
        chainKind[i] = b.Cells[i].IsChain() ? b.Cells[i].tag : -1;
    }
    pairs.clear();
    // Both the bot's own measure and the board's (the path choice's): they may differ by a
    // rounding at exactly the touching distance.
    auto measure = [&](int a, int c) {
        const float dx = t.xs[static_cast<std::size_t>(c)] - t.xs[static_cast<std::size_t>(a)];
        const float dy = t.ys[static_cast<std::size_t>(c)] - t.ys[static_cast<std::size_t>(a)];
        const float d2 = dx * dx + dy * dy;
        const bool near = d2 <= kTouchSquared;
        // The board measures the distance itself; it can only disagree close to the limit.
        const bool touch = d2 < 6300.f ? true : d2 > 6500.f ? false : b.Touching(a, c);
        const bool same = chainKind[static_cast<std::size_t>(a)] >= 0 &&
                          chainKind[static_cast<std::size_t>(a)] == chainKind[static_cast<std::size_t>(c)];
        if (near || touch) pairs.push_back({std::min(a, c), std::max(a, c), near, touch, same});
    };
    ForEachNearPair(t.xs, t.ys, n, t.square, t.head, t.next, measure);
    auto build = [&](std::vector<int>& first, std::vector<int>& list, auto keep) {
        first.assign(size + 1, 0);
        std::size_t kept = 0;
        for (const CellPair& p : pairs) {
            if (!keep(p)) continue;
            ++first[static_cast<std::size_t>(p.a) + 1];
            ++first[static_cast<std::size_t>(p.b) + 1];
            ++kept;
        }
        for (std::size_t i = 0; i < size; ++i) first[i + 1] += first[i];
        list.resize(kept * 2);
        t.fill.assign(first.begin(), first.end() - 1);
        for (const CellPair& p : pairs) {
            if (!keep(p)) continue;
            list[static_cast<std::size_t>(t.fill[static_cast<std::size_t>(p.a)]++)] = p.b;
            list[static_cast<std::size_t>(t.fill[static_cast<std::size_t>(p.b)]++)] = p.a;
        }
    };
    build(t.nearFirst, t.near, [](const CellPair& p) { return p.near; });
    build(t.first, t.partners, [](const CellPair& p) { return p.near && p.sameChains; });
    build(t.groupFirst, t.groupPartners, [](const CellPair& p) { return p.touch && p.sameChains; });
}

// The groups the path choice sees (chains of one kind touching by the board's measure), each with
// its members in cell order: a tap's path depends on nothing else (path_search.h).
static void PathGroups(const Board& b, TouchingPairs& t) {
    const int n = b.CellCount();
    t.pathGroup.assign(static_cast<std::size_t>(n), -1);
    int groups = 0;
    for (int start = 0; start < n; ++start) {
        if (t.pathGroup[static_cast<std::size_t>(start)] >= 0 ||
            !b.Cells[static_cast<std::size_t>(start)].IsChain())
            continue;
        t.pathGroup[static_cast<std::size_t>(start)] = groups;
        t.stack.assign(1, start);
        while (!t.stack.empty()) {
            const int cell = t.stack.back();
            t.stack.pop_back();
            for (int k = t.groupFirst[static_cast<std::size_t>(cell)];
                 k < t.groupFirst[static_cast<std::size_t>(cell) + 1]; ++k) {
                const int j = t.groupPartners[static_cast<std::size_t>(k)];
                if (t.pathGroup[static_cast<std::size_t>(j)] < 0) {
                    t.pathGroup[static_cast<std::size_t>(j)] = groups;
                    t.stack.push_back(j);
                }
            }
        }
        ++groups;
    }
    t.memberFirst.assign(static_cast<std::size_t>(groups) + 1, 0);
    for (int i = 0; i < n; ++i)
        if (t.pathGroup[static_cast<std::size_t>(i)] >= 0)
            ++t.memberFirst[static_cast<std::size_t>(t.pathGroup[static_cast<std::size_t>(i)]) + 1];
    for (int g = 0; g < groups; ++g)
        t.memberFirst[static_cast<std::size_t>(g) + 1] += t.memberFirst[static_cast<std::size_t>(g)];
    t.members.resize(static_cast<std::size_t>(t.memberFirst.back()));
    t.fill.assign(t.memberFirst.begin(), t.memberFirst.end() - 1);
    for (int i = 0; i < n; ++i)
        if (t.pathGroup[static_cast<std::size_t>(i)] >= 0)
            t.members[static_cast<std::size_t>(
                t.fill[static_cast<std::size_t>(t.pathGroup[static_cast<std::size_t>(i)])]++)] = i;
}

// The path choice for a tap in a group of two or three (by the board's touching measure), which
// needs no search: two chains make the pair; in three, a tap on the middle one grows a pair through
// each neighbour (joined in cell order), a tap on an end the one path through all three. False
// when the group is of another size or its three all touch one another (only off the grid).
static bool SmallGroupChoice(const TouchingPairs& t, int cell, board::TapChoice& choice) {
    const int g = t.pathGroup[static_cast<std::size_t>(cell)];
    if (g < 0) return false;
    const int first = t.memberFirst[static_cast<std::size_t>(g)];
    const int size = t.memberFirst[static_cast<std::size_t>(g) + 1] - first;
    if (size < 2 || size > 3) return false;
    auto degree = [&](int c) {
        return t.groupFirst[static_cast<std::size_t>(c) + 1] - t.groupFirst[static_cast<std::size_t>(c)];
    };
    auto neighbour = [&](int c, int k) {
        return t.groupPartners[static_cast<std::size_t>(t.groupFirst[static_cast<std::size_t>(c)] + k)];
    };
    choice.wrong = false;
    choice.candidates.clear();
    if (size == 2) {
        choice.candidates.push_back({cell, neighbour(cell, 0)});
        choice.moveList = choice.candidates.back();
        return true;
    }
    int triangle = 0;
    for (int k = 0; k < size; ++k) triangle += degree(t.members[static_cast<std::size_t>(first + k)]) == 2;
    if (triangle == 3) return false;
    if (degree(cell) == 2) {
        const int a = std::min(neighbour(cell, 0), neighbour(cell, 1));
        const int b = std::max(neighbour(cell, 0), neighbour(cell, 1));
        choice.candidates.push_back({cell, a});
        choice.candidates.push_back({cell, b});
        choice.moveList = {cell, a, b};
        return true;
    }
    const int middle = neighbour(cell, 0);
    const int end = neighbour(middle, 0) == cell ? neighbour(middle, 1) : neighbour(middle, 0);
    choice.candidates.push_back({cell, middle, end});
    choice.moveList = choice.candidates.back();
    return true;
}

// What the path choice reads of a group: its members and their kinds, places and rotations.
static void GroupState(const Board& b, const TouchingPairs& t, int cell, std::vector<float>& state) {
    state.clear();
    const int g = t.pathGroup[static_cast<std::size_t>(cell)];
    for (int k = t.memberFirst[static_cast<std::size_t>(g)];
         k < t.memberFirst[static_cast<std::size_t>(g) + 1]; ++k) {
        const int m = t.members[static_cast<std::size_t>(k)];
        const Cell& c = b.Cells[static_cast<std::size_t>(m)];
        state.insert(state.end(), {static_cast<float>(m), static_cast<float>(c.tag), c.position.x,
                                   c.position.y, c.rotation});
    }
}

// SensibleTaps from the touching pairs.
static std::vector<int> SensibleTaps(const Board& b, const TouchingPairs& t) {
    std::vector<int> taps;
    for (int i = 0; i < b.CellCount(); ++i) {
        const Cell& c = b.Cells[static_cast<std::size_t>(i)];
        if (!c.visible || c.marked) continue;
        if (c.IsBooster() ||
            (c.IsChain() && t.first[static_cast<std::size_t>(i) + 1] > t.first[static_cast<std::size_t>(i)]))
            taps.push_back(i);
    }
    return taps;
}

// SensibleTaps for the random policy, which needs nothing else: each chain is marked once a chain of
// its kind lies within the bot's touching distance, the chains bucketed by squares of the board as
// in TouchingChains (the same measure, so the same taps), with no pair lists built. The chains'
// places and kinds are gathered into small arrays first: the buckets are walked over those alone.
static void QuickSensibleTaps(const Board& b, TouchingPairs& t, std::vector<int>& taps) {
    const int n = b.CellCount();
    std::vector<float>& xs = t.xs;
    std::vector<float>& ys = t.ys;
    std::vector<int>& kinds = t.fill;
    std::vector<int>& chains = t.stack;  // the chains' cells, in cell order
    std::vector<int>& partnered = t.square;
    xs.clear();
    ys.clear();
    kinds.clear();
    chains.clear();
    for (int i = 0; i < n; ++i) {
        const Cell& c = b.Cells[static_cast<std::size_t>(i)];
        if (!c.IsChain()) continue;
        xs.push_back(c.position.x);
        ys.push_back(c.position.y);
        kinds.push_back(c.tag);
        chains.push_back(i);
    }
    const int m = static_cast<int>(chains.size());
    partnered.assign(static_cast<std::size_t>(m), 0);
    auto measure = [&](int a, int c) {
        if (kinds[static_cast<std::size_t>(a)] != kinds[static_cast<std::size_t>(c)]) return;
        const float dx = xs[static_cast<std::size_t>(c)] - xs[static_cast<std::size_t>(a)];
        const float dy = ys[static_cast<std::size_t>(c)] - ys[static_cast<std::size_t>(a)];
        if (dx * dx + dy * dy <= kTouchSquared)
            partnered[static_cast<std::size_t>(a)] = partnered[static_cast<std::size_t>(c)] = 1;
    };
    ForEachNearPair(xs, ys, m, t.nearFirst, t.head, t.next, measure);
    taps.clear();
    int k = 0;
    for (int i = 0; i < n; ++i) {
        const Cell& c = b.Cells[static_cast<std::size_t>(i)];
        const bool chain = c.IsChain();
        const bool partner = chain && partnered[static_cast<std::size_t>(k)];
        if (chain) ++k;
        if (!c.visible || c.marked) continue;
        if (c.IsBooster() || partner) taps.push_back(i);
    }
}

// Touching groups of one colour; -1 for cells that are not chains.
static std::vector<int> ChainGroups(const Board& b, const TouchingPairs& t, std::vector<int>& groupSize) {
    const int n = b.CellCount();
    std::vector<int> group(static_cast<std::size_t>(n), -1);
    groupSize.clear();
    std::vector<int> stack;
    for (int start = 0; start < n; ++start) {
        if (group[static_cast<std::size_t>(start)] >= 0 ||
            !b.Cells[static_cast<std::size_t>(start)].IsChain())
            continue;
        const int id = static_cast<int>(groupSize.size());
        groupSize.push_back(0);
        group[static_cast<std::size_t>(start)] = id;
        stack.assign(1, start);
        while (!stack.empty()) {
            const int cell = stack.back();
            stack.pop_back();
            ++groupSize.back();
            for (int k = t.first[static_cast<std::size_t>(cell)];
                 k < t.first[static_cast<std::size_t>(cell) + 1]; ++k) {
                const int j = t.partners[static_cast<std::size_t>(k)];
                if (group[static_cast<std::size_t>(j)] < 0) {
                    group[static_cast<std::size_t>(j)] = id;
                    stack.push_back(j);
                }
            }
        }
    }
    return group;
}

const std::vector<RankedTap>& Bot::Rank(const Board& b) {
    TouchingPairs& touching = touching_;
    std::vector<RankedTap>& ranked = ranked_;
    ranked.clear();
    TouchingChains(b, touching, pairs_);
    PathGroups(b, touching);
    const std::vector<int> taps = SensibleTaps(b, touching);
    if (taps.empty()) return ranked;
    // In a group of two or three every tap takes the whole group and leaves no booster, so one
    // tap stands for all; in larger groups the tapped cell decides the path and the booster's place.
    std::vector<int> groupSize;
    const std::vector<int> group = ChainGroups(b, touching, groupSize);
    std::vector<bool> groupTried(groupSize.size(), false);
    for (int cell : taps) {
        const int g = group[static_cast<std::size_t>(cell)];
        if (g >= 0 && groupSize[static_cast<std::size_t>(g)] <= 3) {
            if (groupTried[static_cast<std::size_t>(g)]) continue;
            groupTried[static_cast<std::size_t>(g)] = true;
        }
        RankedTap r{0.0, cell, {}};
        // A chain whose group is as it was at the last choice has the path it had then.
        const board::TapChoice* known = nullptr;
        KnownPath* kept = nullptr;
        if (b.Cells[static_cast<std::size_t>(cell)].IsChain()) {
            if (knownPaths_.size() != b.Cells.size()) knownPaths_.assign(b.Cells.size(), {});
            kept = &knownPaths_[static_cast<std::size_t>(cell)];
            GroupState(b, touching, cell, groupState_);
            if (kept->valid && kept->group == groupState_)
                known = &kept->choice;
            else if (SmallGroupChoice(touching, cell, smallChoice_))
                known = &smallChoice_;
        }
        r.value = GreedyValue(b, cell, r.choice, &touching, known);
        if (kept && !known) {
            kept->valid = true;
            kept->group = groupState_;
            kept->choice = r.choice;
        }
        ranked.push_back(std::move(r));
    }
    // Best first; equal values keep the lower cell first.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const RankedTap& x, const RankedTap& y) { return x.value > y.value; });
    return ranked;
}

int Bot::ChooseTap(const Board& b) {
    lastChoiceCell_ = -1;
    if (policy_ == Policy::Random) {
        QuickSensibleTaps(b, touching_, randomTaps_);
        if (randomTaps_.empty()) return -1;
        return randomTaps_[static_cast<std::size_t>(
            board::DrawUniform(random_, 0, static_cast<int>(randomTaps_.size()) - 1))];
    }
    std::vector<RankedTap>& ranked = ranked_;
    Rank(b);
    if (ranked.empty()) return -1;
    std::size_t best = 0;
    if (lookahead_ > 1 && ranked.size() >= 2) {
        const std::uint32_t rolloutSeed = random_();
        playOutBoard_ = b;
        // `like` is never run: the play-outs start from its grid and seed.
        PlayOutRules& rules = playOutRules_;
        if (!rules.runner || rules.slots != b.Slots || rules.pitch != b.CellPitch) {
            rules.like = std::make_unique<MoveRules>(playOutBoard_, rolloutSeed);
            rules.runner = std::make_unique<MoveRules>(playOutBoard_, *rules.like);
            rules.slots = b.Slots;
            rules.pitch = b.CellPitch;
        } else {
            rules.like->Reseed(rolloutSeed);
        }
        double bestScore = -1e9;
        const std::size_t tries = std::min<std::size_t>(ranked.size(), static_cast<std::size_t>(lookahead_));
        for (std::size_t i = 0; i < tries; ++i) {
            if (i > 0) playOutBoard_ = b;  // the last play-out changed it
            // A quarter of the ranking's value keeps what the play-out does not score: where the
            // booster lies, what it would take out, the path's length.
            const double score =
                PlayOut(b, ranked[i].cell, ranked[i].choice, *rules.like, *rules.runner, playOutClock_) +
                0.25 * ranked[i].value;
            if (score > bestScore) {
                bestScore = score;
                best = i;
            }
        }
    }
    lastChoice_ = std::move(ranked[best].choice);
    lastChoiceCell_ = ranked[best].cell;
    return ranked[best].cell;
}

const board::TapChoice* Bot::ChoiceFor(int cell, const Board& b) const {
    if (cell != lastChoiceCell_ || cell < 0 || !b.Cells[static_cast<std::size_t>(cell)].IsChain() ||
        lastChoice_.wrong)
        return nullptr;
    return &lastChoice_;
}

}  // namespace moves

/*
 * Grows a path by trying each possible continuation. Grow holds the search, and the idle and
 * default rules are passed to it as functions that say whether a cell may follow the path so far.
 * Nothing is remembered between branches, which keeps the code easy to check but slow.
 */
#include "tests/board/literal_search.h"

#include <algorithm>
#include <functional>

namespace board::testing {
namespace {

using Extends = std::function<bool(const Board&, const Path&, int)>;

bool InPath(const Path& path, int cell) {
    return std::find(path.begin(), path.end(), cell) != path.end();
}

// With slots 74 apart, side neighbours are within 80, but diagonal ones, about 105 apart, are not.
bool Near(const Board& board, int a, int b) {
    const Point p = board.Cells[a].position;
    const Point q = board.Cells[b].position;
    return std::hypot(p.x - q.x, p.y - q.y) <= 80.f;
}

bool IdleExtends(const Board& board, const Path& path, int j) {
    const int e = path.back();
    return Near(board, e, j) && board.Cells[j].tag == board.Cells[e].tag && !InPath(path, j);
}

// Tag and rotation are compared with the first cell, position with the last. A first cell at 90
// thus allows only steps along its column, and one at 0 only steps along its row.
bool DefaultExtends(const Board& board, const Path& path, int j) {
    const int e = path.back();
    const Cell& first = board.Cells[path.front()];
    const Cell& cell = board.Cells[j];
    if (!Near(board, e, j) || cell.tag != first.tag || InPath(path, j)) return false;
    if (first.rotation == 90.f) return cell.rotation == 90.f && cell.position.x == board.Cells[e].position.x;
    if (first.rotation == 0.f) return cell.rotation == 0.f && cell.position.y == board.Cells[e].position.y;
    return false;
}

// The path must hold at least one cell, as the rules read its ends. Each round adds a cell not yet
// in it, so the loop ends.
Path Grow(const Board& board, Path path, const Extends& extends) {
    for (;;) {
        std::vector<int> candidates;
        for (int j = 0; j < board.CellCount(); ++j)
            if (extends(board, path, j)) candidates.push_back(j);
        if (candidates.empty()) return path;
        if (candidates.size() == 1) {
            path.push_back(candidates[0]);
            continue;
        }
        std::vector<Path> results;
        for (int c : candidates) {
            Path longer = path;
            longer.push_back(c);
            results.push_back(Grow(board, longer, extends));
        }
        std::vector<std::size_t> lengths;
        for (const Path& r : results) lengths.push_back(r.size());
        std::sort(lengths.begin(), lengths.end(), std::greater<>());
        // Results stand in the order of their candidates, so among equal lengths the branch
        // through the lowest cell index wins.
        const Path& chosen = *std::find_if(results.begin(), results.end(),
                                           [&](const Path& r) { return r.size() == lengths[0]; });
        // The chosen result begins with the current path, so only its new tail is appended. It was
        // already grown to its end, so the next round finds no candidates and returns.
        Path merged = path;
        for (int cell : chosen)
            if (!InPath(merged, cell)) merged.push_back(cell);
        path = merged;
    }
}

}  // namespace

Path LiteralFindIdle(const Board& board, Path path) {
    return Grow(board, std::move(path), IdleExtends);
}
Path LiteralFindDefault(const Board& board, Path path) {
    return Grow(board, std::move(path), DefaultExtends);
}

}  // namespace board::testing

#include "src/board/path_search_graph.h"

#include <algorithm>

namespace board::path_search {
namespace {

// Sets gridCols when the graph's steps are exactly those between neighbouring indices of a grid
// `cols` places wide.
void IndexGrid(Graph& graph, CellSet nodes, int cols) {
    if (!graph.onGrid || cols < 2 || cols > 32) return;
    // The steps are those between neighbouring places (onGrid); they are those between neighbouring
    // indices when every index is its place's row times `cols` plus its column, both counted from
    // the same corner for all cells (no row wrapping past the grid's edge).
    const int first = nodes.First();
    const int offset = first - (graph.row[first] * cols + graph.column[first]);
    if (offset < 0) return;
    for (CellSet all = nodes; !all.Empty();) {
        const int a = all.PopFirst();
        if (a - (graph.row[a] * cols + graph.column[a]) != offset || graph.column[a] + offset % cols >= cols)
            return;
    }
    graph.notFirstColumn = {~std::uint64_t{0}, ~std::uint64_t{0}};
    graph.notLastColumn = graph.notFirstColumn;
    for (int i = 0; i < CellSet::kCapacity; i += cols) {
        graph.notFirstColumn.Erase(i);
        if (i + cols - 1 < CellSet::kCapacity) graph.notLastColumn.Erase(i + cols - 1);
    }
    graph.gridCols = cols;
    graph.gridCells = nodes;
}

// Places the cells of `nodes` on a grid when their positions and steps allow it.
void PlaceOnGrid(const Board& board, CellSet nodes, Graph& graph) {
    if (nodes.Empty()) return;
    float minX = 0.f, minY = 0.f;
    bool firstCell = true;
    for (CellSet all = nodes; !all.Empty();) {
        const Point p = board.Cells[all.PopFirst()].position;
        minX = firstCell ? p.x : std::min(minX, p.x);
        minY = firstCell ? p.y : std::min(minY, p.y);
        firstCell = false;
    }
    std::array<std::int16_t, 16 * 16> taken{};
    for (CellSet all = nodes; !all.Empty();) {
        const int cell = all.PopFirst();
        const Point p = board.Cells[cell].position;
        const float c = std::round((p.x - minX) / kCellPitch);
        const float r = std::round((p.y - minY) / kCellPitch);
        if (c > 14.f || r > 15.f || minX + c * kCellPitch != p.x || minY + r * kCellPitch != p.y) return;
        graph.column[cell] = static_cast<std::int8_t>(c);
        graph.row[cell] = static_cast<std::int8_t>(r);
        std::int16_t& place = taken[static_cast<std::size_t>(r * 16.f + c)];
        if (place != 0) return;  // two cells on one place
        place = static_cast<std::int16_t>(cell + 1);
    }
    // Steps must be exactly the moves between neighbouring places (which makes them go both ways).
    for (CellSet from = nodes; !from.Empty();) {
        const int a = from.PopFirst();
        CellSet beside;
        const int c = graph.column[a];
        const int r = graph.row[a];
        const int around[4][2] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
        for (const auto& place : around) {
            if (place[0] < 0 || place[0] > 15 || place[1] < 0 || place[1] > 15) continue;
            const int cell = taken[static_cast<std::size_t>(place[1] * 16 + place[0])] - 1;
            if (cell >= 0) beside.Insert(cell);
        }
        if (!(beside == graph.next[a])) return;
    }
    graph.onGrid = true;
}

bool CanJoin(const Board& board, Rule rule, int first, int end, int cell) {
    const Cell& c = board.Cells[cell];
    const Cell& e = board.Cells[end];
    if (rule == Rule::Idle) return c.tag == e.tag;
    const Cell& f = board.Cells[first];
    return c.tag == f.tag && c.rotation == f.rotation;
}

}  // namespace

GridPlacing PlaceOnRegion(const Graph& graph, CellSet cells) {
    int minC = 15, minR = 15, maxC = 0, maxR = 0;
    for (CellSet all = cells; !all.Empty();) {
        const int cell = all.PopFirst();
        minC = std::min<int>(minC, graph.column[cell]);
        maxC = std::max<int>(maxC, graph.column[cell]);
        minR = std::min<int>(minR, graph.row[cell]);
        maxR = std::max<int>(maxR, graph.row[cell]);
    }
    const bool turned = maxC - minC > maxR - minR;
    GridPlacing grid;
    GridRegion& region = grid.region;
    region.cols = turned ? maxR - minR + 1 : maxC - minC + 1;
    region.rows = turned ? maxC - minC + 1 : maxR - minR + 1;
    region.open.assign(static_cast<std::size_t>(region.cols * region.rows), false);
    grid.cellAt.assign(region.open.size(), -1);
    grid.placeOf.fill(-1);
    for (CellSet all = cells; !all.Empty();) {
        const int cell = all.PopFirst();
        const int c = graph.column[cell] - minC;
        const int r = graph.row[cell] - minR;
        const int place = turned ? c * region.cols + r : r * region.cols + c;
        region.open[static_cast<std::size_t>(place)] = true;
        grid.cellAt[static_cast<std::size_t>(place)] = cell;
        grid.placeOf[static_cast<std::size_t>(cell)] = place;
    }
    return grid;
}

CellSet BuildGraph(const Board& board, Rule rule, const Path& path, Graph& graph) {
    const int first = path.front();
    const int end = path.back();
    const int n = board.CellCount();
    CellSet members;
    for (int j = 0; j < n; ++j)
        if (CanJoin(board, rule, first, end, j)) members.Insert(j);

    CellSet nodes = members;
    nodes.Insert(end);
    // Every node is tested against every member: the members are listed once rather than popped
    // off a set for each node (measurably cheaper, bench/board: the graph is built on every new board).
    // Their places are gathered beside them, so that the pass over all pairs reads one small array
    // and leaves the full step test to the few pairs near enough to touch.
    std::array<int, CellSet::kCapacity> memberList;
    std::array<float, CellSet::kCapacity> memberX;
    std::array<float, CellSet::kCapacity> memberY;
    int memberCount = 0;
    for (CellSet to = members; !to.Empty();) {
        const int b = to.PopFirst();
        const Point q = board.Cells[static_cast<std::size_t>(b)].position;
        memberList[static_cast<std::size_t>(memberCount)] = b;
        memberX[static_cast<std::size_t>(memberCount)] = q.x;
        memberY[static_cast<std::size_t>(memberCount)] = q.y;
        ++memberCount;
    }
    for (CellSet from = nodes; !from.Empty();) {
        const int a = from.PopFirst();
        const Point p = board.Cells[static_cast<std::size_t>(a)].position;
        // Without branches first (the compiler does several at once), then the few near ones. The
        // two tests are and-ed as numbers: both are evaluated, with no jump between them.
        std::array<std::uint8_t, CellSet::kCapacity> close;
        for (int k = 0; k < memberCount; ++k)
            close[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(
                static_cast<int>(std::abs(p.x - memberX[static_cast<std::size_t>(k)]) <= kTouchDistance) &
                static_cast<int>(std::abs(p.y - memberY[static_cast<std::size_t>(k)]) <= kTouchDistance));
        for (int k = 0; k < memberCount; ++k) {
            if (!close[static_cast<std::size_t>(k)]) continue;
            const int b = memberList[static_cast<std::size_t>(k)];
            if (Steps(board, rule, first, a, b)) graph.next[a].Insert(b);
        }
    }

    // Two-colour the undirected graph; on the grid this is the checkerboard.
    std::array<CellSet, CellSet::kCapacity> around{};
    for (CellSet from = nodes; !from.Empty();) {
        const int a = from.PopFirst();
        around[a] |= graph.next[a];
        for (CellSet to = graph.next[a]; !to.Empty();) around[to.PopFirst()].Insert(a);
    }
    graph.symmetric = true;
    for (CellSet all = nodes; !all.Empty();) {
        const int a = all.PopFirst();
        if (!(around[a] == graph.next[a])) graph.symmetric = false;
    }
    std::array<std::int8_t, CellSet::kCapacity> side{};
    side.fill(-1);
    std::array<int, CellSet::kCapacity> queue{};
    for (CellSet roots = nodes; !roots.Empty();) {
        const int root = roots.PopFirst();
        if (side[root] >= 0) continue;
        side[root] = 0;
        int head = 0, tail = 0;
        queue[tail++] = root;
        while (head < tail) {
            const int a = queue[head++];
            for (CellSet next = around[a]; !next.Empty();) {
                const int b = next.PopFirst();
                if (side[b] < 0) {
                    side[b] = static_cast<std::int8_t>(1 - side[a]);
                    queue[tail++] = b;
                } else if (side[b] == side[a]) {
                    graph.bipartite = false;
                }
            }
        }
    }
    for (CellSet all = nodes; !all.Empty();) {
        const int a = all.PopFirst();
        if (side[a] == 0) graph.colourA.Insert(a);
    }
    if (rule == Rule::Idle) {
        PlaceOnGrid(board, nodes, graph);
        IndexGrid(graph, nodes, board.GridCols);
    }
    return members;
}

// A start whose cells step one to the next in the graph, none twice: with two cells or more, one the
// path table can ask about.
bool IsGraphPath(const Graph& graph, const Path& path) {
    CellSet seen = CellSet::Of(path.front());
    for (std::size_t k = 1; k < path.size(); ++k) {
        if (seen.Contains(path[k]) || !graph.next[static_cast<std::size_t>(path[k - 1])].Contains(path[k]))
            return false;
        seen.Insert(path[k]);
    }
    return true;
}

}  // namespace board::path_search

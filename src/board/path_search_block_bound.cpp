// The block bound, alone in its file so that the build can compile it without loop splitting
// (src/board/CMakeLists.txt says why).

#include "src/board/path_search_bounds.h"

#include <algorithm>
#include <array>

namespace board::path_search {

int PathBounds::BlockBound(int end, CellSet reach) const {
    struct Walk {
        const Graph& graph;
        CellSet open;  // reach plus the end
        std::array<int, CellSet::kCapacity> order{};
        std::array<int, CellSet::kCapacity> low{};
        std::array<int, CellSet::kCapacity> beyond{};  // best count in blocks hanging off a cell
        std::array<int, CellSet::kCapacity> stack{};
        int depth = 0;
        int counter = 0;

        int root = -1;

        // Steps between the cells that may join are symmetric; the end may be of another
        // kind (a straight run's search), so its steps are mirrored here.
        CellSet Around(int v) const {
            CellSet around = graph.next[v] & open;
            if (!graph.symmetric && v != root && graph.next[root].Contains(v)) around.Insert(root);
            return around;
        }

        int Limit(CellSet block, int top, int exit) const {
            const int cells = block.Count() - 1;  // the top is already on the path
            if (!graph.bipartite) return cells;
            const bool topOnA = graph.colourA.Contains(top);
            const int same = (topOnA ? block & graph.colourA : block.Minus(graph.colourA)).Count() - 1;
            const int other = cells - same;
            int limit = 0;
            if (exit < 0)
                limit = other > same ? 2 * same + 1 : 2 * other;
            else if (graph.colourA.Contains(exit) != topOnA)
                limit = other >= 1 ? 2 * std::min(same, other - 1) + 1 : 0;
            else
                limit = 2 * std::min(same, other);
            return std::min(cells, limit);
        }

        void Visit(int u) {
            ++counter;
            order[u] = counter;
            low[u] = counter;
            stack[depth++] = u;
            for (CellSet around = Around(u); !around.Empty();) {
                const int v = around.PopFirst();
                if (order[v] == 0) {
                    Visit(v);
                    if (low[v] < low[u]) low[u] = low[v];
                    if (low[v] >= order[u]) {
                        // u tops a block: everything above v on the stack, and u.
                        CellSet block = CellSet::Of(u);
                        int popped = 0;
                        do {
                            popped = stack[--depth];
                            block.Insert(popped);
                        } while (popped != v);
                        int best = Limit(block, u, -1);
                        // u is left out of the set rather than skipped in the loop: with the
                        // skip, g++ 12 -O3 (loop splitting) gave wrong bounds here.
                        // The loop also runs over all the block's cells and tests beyond[c]: over
                        // only the cells with blocks beyond them, g++ 12 -O3 gave wrong bounds too.
                        CellSet exits = block;
                        exits.Erase(u);
                        while (!exits.Empty()) {
                            const int c = exits.PopFirst();
                            if (beyond[c] > 0) best = std::max(best, Limit(block, u, c) + beyond[c]);
                        }
                        if (best > beyond[u]) beyond[u] = best;
                    }
                } else if (order[v] < low[u]) {
                    low[u] = order[v];
                }
            }
        }
    };
    Walk walk{graph_, reach};
    walk.open.Insert(end);
    walk.root = end;
    walk.Visit(end);
    return walk.beyond[end];
}

}  // namespace board::path_search

/*
 * Answers path-length questions from a kept or newly laid out table, and walks a path to its end
 * with such a table. AskTable sets `answered` only when it returns a length of 0 or more, and a
 * caller can then pass that table on to WalkByTable.
 */
#include "src/board/path_search_tables.h"

#include <algorithm>

namespace board::path_search {

int AskTable(StartTables& tables, const Graph& graph, CellSet members, const Path& path, int atMost,
             int lowest, bool oneStep, StartTable*& answered) {
    if (StartTable* known = tables.Answering(path)) {
        const int best = known->Best(path);
        if (best >= 0) {
            answered = known;
            return best;
        }
        // A kept table that cannot answer rules out its whole range: one laid out for at least 12
        // cells lowers a limit of 15 to 11.
        atMost = std::min(atMost, known->AtLeast() - 1);
    }
    StartTable& table = tables.ToLayOut(path, oneStep);
    int laid = 0;
    for (int atLeast = atMost; atLeast >= lowest; --atLeast) {
        const bool built = table.Build(graph, members, path[0], oneStep ? path[1] : -1, atLeast);
        // The largest table of all rounds is recorded, even after a failed build, so a small last
        // one cannot make the start look cheap.
        laid = std::max(laid, table.Laid());
        tables.LaidOut(path[0], laid);
        if (!built) return kTableTooLarge;
        const int best = table.Best(path);
        if (best >= 0) {
            answered = &table;
            return best;
        }
    }
    return kBelowLowest;
}

void WalkByTable(StartTable& table, const Graph& graph, Path& path, CellSet reach, int total) {
    while (static_cast<int>(path.size()) < total) {
        int step = -1;
        for (CellSet steps = graph.next[static_cast<std::size_t>(path.back())] & reach; !steps.Empty();) {
            const int candidate = steps.PopFirst();
            if (steps.Empty() || table.Best(path, candidate) >= total) {
                step = candidate;
                break;
            }
        }
        if (step < 0) return;  // only if the table were wrong
        path.push_back(step);
        reach.Erase(step);
        reach = Reach(graph, step, reach);
    }
}

}  // namespace board::path_search

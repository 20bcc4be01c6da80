/*
 * Walks the cells once, recording which cell holds which slot, then looks for slots left over and
 * checks the counters and lists. Nothing stops at the first fault, so one misplaced cell can give
 * two lines: its own and that of the slot it left empty. The board is only read.
 */
#include "src/moves/invariants.h"

#include <map>
#include <utility>

namespace moves {

std::vector<std::string> CheckEndOfMove(const MoveRules& rules, int cellCount) {
    std::vector<std::string> faults;
    const board::Board& b = rules.Board();
    if (b.CellCount() != cellCount)
        faults.push_back("cell count changed from " + std::to_string(cellCount) + " to " +
                         std::to_string(b.CellCount()));

    // Positions are matched exactly, without tolerance. This relies on MoveRules::Settle, which
    // copies the slot's own coordinates into each cell close to it.
    std::map<std::pair<float, float>, int> slotOf;
    for (int s = 0; s < static_cast<int>(b.Slots.size()); ++s)
        slotOf[{b.Slots[static_cast<std::size_t>(s)].x, b.Slots[static_cast<std::size_t>(s)].y}] = s;
    std::vector<int> holder(b.Slots.size(), -1);
    for (int i = 0; i < b.CellCount(); ++i) {
        const board::Cell& c = b.Cells[static_cast<std::size_t>(i)];
        const std::string name = "cell " + std::to_string(i);
        // A parked cell holds no slot, so it skips the checks below; a slot it left unfilled shows
        // up in the later pass.
        if (c.position == board::kParkingPoint) {
            if (c.visible) faults.push_back(name + " waits at the parking point but is visible");
            continue;
        }
        const auto it = slotOf.find({c.position.x, c.position.y});
        if (it == slotOf.end()) {
            faults.push_back(name + " rests off every slot at (" + std::to_string(c.position.x) + ", " +
                             std::to_string(c.position.y) + ")");
            continue;
        }
        int& h = holder[static_cast<std::size_t>(it->second)];
        if (h >= 0)
            faults.push_back(name + " shares slot " + std::to_string(it->second) + " with cell " +
                             std::to_string(h));
        // The later cell takes over as holder, so a third cell on the same slot is reported
        // against the second, not the first.
        h = i;
        if (!c.visible) faults.push_back(name + " rests on a slot hidden");
        if (c.HasRemovalMark()) faults.push_back(name + " rests with the removal mark");
        if (c.IsChain() && c.rotation != 0.f && c.rotation != 90.f)
            faults.push_back(name + " is a chain at rotation " + std::to_string(c.rotation));
        if (static_cast<std::size_t>(i) < b.HomePositions.size() &&
            !(b.HomePositions[static_cast<std::size_t>(i)] == c.position))
            faults.push_back(name + " has a home apart from where it rests");
    }
    for (std::size_t s = 0; s < holder.size(); ++s)
        if (holder[s] < 0) faults.push_back("slot " + std::to_string(s) + " is empty");
    for (std::size_t g = 0; g < b.GoalCounts.size(); ++g)
        if (b.GoalCounts[g] < 0)
            faults.push_back("goal " + std::to_string(g) + " count is " + std::to_string(b.GoalCounts[g]));
    if (b.movesLeft < 0) faults.push_back("moves left is " + std::to_string(b.movesLeft));
    // An automatic blast started by CheckLast leaves its run of three or more listed here until
    // the blast, so a board checked at that point reports a fault.
    if (!b.MoveList.empty())
        faults.push_back("MoveList holds " + std::to_string(b.MoveList.size()) + " cells");
    if (!b.PendingFans.empty())
        faults.push_back(std::to_string(b.PendingFans.size()) + " fans still wait for a target");
    if (rules.JointsShown() > kJointPoolSize)
        faults.push_back(std::to_string(rules.JointsShown()) + " joints shown");
    if (rules.RefillShortfalls() > 0)
        faults.push_back(std::to_string(rules.RefillShortfalls()) + " cells found no empty slot at a refill");
    return faults;
}

}  // namespace moves

// Goal counting: the cells a move took out, counted at the start of GenerateNumber; grass and
// letters, counted as they are collected, reach their icon later.
#include "src/moves/move_rules.h"

#include "src/moves/rules_helpers.h"

namespace moves {

using namespace detail;

void MoveRules::CountGoals() {
    const std::vector<int>& list = board_.MoveList;
    for (int g = 0; g < board_.NumGoals(); ++g) {
        int& count = board_.GoalCountOf(g);
        const int kind = board_.GoalKind(g);
        auto subtract = [&](int amount) {
            count -= amount;
            if (count < 1)
                GoalMet(g);
            else
                observer_->OnGoal({g, GoalChange::Label, count, 0.f});
        };
        if (kind == board::kKindAnyCell) {
            if (Item(labelVisible_, g)) subtract(static_cast<int>(list.size()));
            continue;
        }
        for (int cell : list)
            if (Item(labelVisible_, g) && board_.At(cell).tag == kind) subtract(1);
        LINKLOOP_ASSERT(count >= 0);
    }
}

void MoveRules::GoalMet(int goal) {
    board_.GoalCountOf(goal) = 0;
    Item(labelVisible_, goal) = false;
    observer_->OnGoal({goal, GoalChange::Met, 0, 0.f});
    PlaySound(Sound::GoalMet);
}

// Collected grass and letters reach their icon 0.8 s later; no other count can change before then,
// so the label shows the count as it stands at the end of this step.
void MoveRules::FlushArrivals() {
    for (int g : pendingArrivals_) {
        int& count = board_.GoalCountOf(g);
        LINKLOOP_ASSERT(count >= 0);
        if (count < 1) {
            count = 0;
            Item(labelVisible_, g) = false;
        }
        observer_->OnGoal({g, GoalChange::IconArrival, count, 0.8f});
    }
    pendingArrivals_.clear();
}

}  // namespace moves

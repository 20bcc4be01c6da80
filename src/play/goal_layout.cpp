#include "src/play/goal_layout.h"

namespace play {

std::vector<float> GoalIconXs(int goalCount, float panelWidth) {
    switch (goalCount) {
        case 0: return {};
        case 1: return {175};
        case 2: return {125, 225};
        case 3: return {175, 100, 250};
        case 4: return {140, 210, 70, 280};
        case 5: return {175, 105, 245, 40, 310};
        case 6: return {160, 220, 100, 280, 40, 320};
        default: break;
    }
    if (goalCount < 0) return {};
    // Evenly spaced from left to right, keeping the table's outer margin of 40 units.
    std::vector<float> xs;
    const float left = 40, right = panelWidth > 80 ? panelWidth - 40 : 320;
    const float step = (right - left) / static_cast<float>(goalCount - 1);
    for (int i = 0; i < goalCount; ++i) xs.push_back(left + step * static_cast<float>(i));
    return xs;
}

}  // namespace play

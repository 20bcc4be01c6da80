/*
 * Picks an x for each goal icon, from fixed lists for one to six goals and by an even spread above
 * that, and gives an empty list at full scale for a count below one.
 */
#include "src/play/goal_layout.h"

#include <algorithm>

namespace play {

GoalLayout LayOutGoalIcons(int goalCount, float panelWidth, float iconWidth) {
    GoalLayout layout;
    switch (goalCount) {
        case 1:
            layout.x = {175};
            return layout;
        case 2:
            layout.x = {125, 225};
            return layout;
        case 3:
            layout.x = {175, 100, 250};
            return layout;
        case 4:
            layout.x = {140, 210, 70, 280};
            return layout;
        case 5:
            layout.x = {175, 105, 245, 40, 310};
            return layout;
        case 6:
            layout.x = {160, 220, 100, 280, 40, 320};
            return layout;
        default:
            break;
    }
    if (goalCount < 1) return layout;
    // The outer icons keep the six-goal layout's margin of 40 units.
    const float left = 40, right = std::max(panelWidth - 40, left);
    const float step = (right - left) / static_cast<float>(goalCount - 1);
    for (int i = 0; i < goalCount; ++i) layout.x.push_back(left + step * static_cast<float>(i));
    // Seven goals on a panel 350 wide give a step of (310 - 40) / 6 = 45, so icons 86 wide are
    // scaled by 45 / 90 = 0.5.
    if (iconWidth > 0) layout.iconScale = std::min(1.0f, step / (iconWidth + 4));
    return layout;
}

}  // namespace play

#pragma once
// Where the goal icons sit on the goal panel. The first goal of an odd count takes the centre and
// the later ones fill outwards in pairs, left before right.

#include <vector>

namespace play {

struct GoalLayout {
    std::vector<float> x;    // per goal, in the panel's space, in goal order
    float iconScale = 1.0f;  // below 1 only when the goals would not fit side by side
};

// One to six goals use the hand-tuned places; more than six (the catalogue never asks for more
// than five) are spread evenly from left to right and shrunk so that icons of `iconWidth` do not
// overlap.
GoalLayout LayOutGoalIcons(int goalCount, float panelWidth, float iconWidth);

}  // namespace play

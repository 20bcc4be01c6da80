#pragma once
// Where the goal icons sit on the goal panel. The first goal of an odd count takes the centre and
// the later ones fill outwards in pairs, left before right.

#include <vector>

namespace play {

// x of each goal icon on the goal panel (in the panel's space), for `goalCount` goals. One to six
// goals use the hand-tuned table; more than six are spread evenly over the panel's width so none
// overlaps another (the catalogue never asks for more than five).
std::vector<float> GoalIconXs(int goalCount, float panelWidth);

}  // namespace play

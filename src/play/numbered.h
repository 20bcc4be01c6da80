#pragma once
// Names and texts with one number in them ("PA_Chain1%i.png", "LVL - %i", "%i").

#include <string>
#include <string_view>

namespace play {

inline std::string Numbered(std::string_view prefix, int number, std::string_view suffix = {}) {
    std::string s(prefix);
    s += std::to_string(number);
    s += suffix;
    return s;
}

}  // namespace play

#pragma once
// Screens and popups that can be opened straight away at launch (`--open NAME`), for reviewing how
// one looks at some window shape without playing up to it. Each part of the game adds the screens
// it owns; an opener builds the state through the game's own calls (the same popup-opening code a
// tap would run), so what is shown is what a player would see.

#include <functional>
#include <string>
#include <vector>

struct NamedScreen {
    std::string name;  // what --open takes
    std::string what;  // one line for the list
    // Game seconds after launch by which the state has settled (popups opened, entries animated).
    double readySeconds = 0;
    // Runs in place of the first scene; runs the scene it needs itself.
    std::function<void()> open;
};

// Adds (or, by name, replaces) a screen. Returns true so a file can register at load time.
bool AddNamedScreen(NamedScreen screen);
// In the order added.
const std::vector<NamedScreen>& NamedScreens();
const NamedScreen* FindNamedScreen(const std::string& name);
// "name  ready-seconds  what", one line per screen.
std::string NamedScreenList();

// What every opener starts from: the board's randomness seeded (--seed, else 1), the first-launch
// defaults written, the switches loaded, every first-time tutorial marked as seen (so none opens
// by itself), and the banner asked for as the way from the splash screen would.
void PrepareForNamedScreen();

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
    // Game seconds after launch by which the state has settled (popups opened, entries animated)
    // with the boards of the default seed: when a shot of it is taken.
    double readySeconds = 0;
    // Runs in place of the first scene; runs the scene it needs itself, and calls
    // NamedScreenStateSet once the state is set up (a board dealt with a run of three clears it
    // first, so over the play screen that moment depends on the board).
    std::function<void()> open;
    // Game seconds the state needs after it was set up (popups growing in, buttons arriving).
    double settleSeconds = 0;
};

// Adds (or, by name, replaces) a screen; each part's Install function adds its own, so calling one
// again changes nothing. Returns true when the name was new.
bool AddNamedScreen(NamedScreen screen);
// The application's own: the splash and home screens. RunGame adds them before it reads options.
void InstallNamedAppScreens();
// In the order added.
const std::vector<NamedScreen>& NamedScreens();
const NamedScreen* FindNamedScreen(const std::string& name);
// "name  ready-seconds  what", one line per screen.
std::string NamedScreenList();

// What every opener starts from: the board's randomness seeded (--seed, else 1), the first-launch
// defaults written, the switches loaded, every first-time tutorial marked as seen (so none opens
// by itself), and the banner asked for as the way from the splash screen would.
void PrepareForNamedScreen();

// The opener has set up its state (the popup opened, the tool tapped) now.
void NamedScreenStateSet();
// Game time (Director time) at which the opened screen's state was set up; below 0 while it is
// not yet. PrepareForNamedScreen clears it.
double NamedScreenStateSetAt();

#pragma once
// The tutorial popup's entries of the --open list (src/app/named_screens.h).

namespace tutorial {

// Makes sure the entries are in the list; the game library has them from load time on.
void InstallNamedTutorialScreens();

}  // namespace tutorial

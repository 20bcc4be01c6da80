#pragma once
// The tutorial popup's entries of the --open list (src/app/named_screens.h).

namespace tutorial {

// Adds the entries to the list (linkloop::InstallNamedScreens calls it as the game starts).
void InstallNamedTutorialScreens();

}  // namespace tutorial

#pragma once
// Connects the tutorial popup to the play screen: the first-appearance check at the end of the
// level intro, the settings popup's tutorial button, the touch gate and the autoplay's way out.
// The game's library installs the hooks when it loads; a program that links the tutorial's
// archive on its own calls this once.

namespace tutorial {

void InstallPlayHooks();

}  // namespace tutorial

#pragma once
// Connects the tutorial popup to the play screen: the first-appearance check at the end of the
// level intro, the settings popup's tutorial button, the touch gate and the autoplay's way out.
// Whoever starts the game calls this once, before the first play screen.

namespace tutorial {

void InstallPlayHooks();

}  // namespace tutorial

#pragma once
// Sound in a browser page: browsers let a page make sound only once the player has touched it or
// pressed a key, and warn about an audio device opened before. The page's sound keeps what the
// game asks (the music track, the volumes) and opens the device at the first touch or key
// (StartSoundAfterTouch, which the page calls then), starting the music that is due.

#include <memory>
#include <string>

#include "engine/audio.h"

namespace web {

std::unique_ptr<engine::AudioBackend> MakeSoundAfterTouch(const std::string& assetFolder);

}  // namespace web

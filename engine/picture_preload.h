#pragma once
// Pictures read ahead of the screens that need them. A worker thread decodes each picture (and
// resizes it to the window's scale) while the splash screen shows; the main thread takes one
// finished picture a frame into the picture cache, so no frame pays for more than one. A picture
// that a screen asks for before it is ready is read on the spot as always; the worker's copy is
// then dropped.

#include <string>
#include <vector>

namespace engine {

// How a preloaded picture is drawn: at the window's scale (read and resized to it), or stretched
// to a size of its own that only its screen knows (read only: a copy for the window's scale
// would never be drawn).
enum class PreloadAs { WindowScale, Stretched };
// Adds names to the pictures the next StartPreloading reads (each screen names its own).
void AddPicturesToPreload(const std::vector<std::string>& names, PreloadAs as = PreloadAs::WindowScale);
const std::vector<std::string>& PicturesToPreload();
// Starts the worker on the pictures named so far, resized by `scale` as well (1: not resized).
void StartPreloading(float scale);
// Stops the worker and waits for it; pictures not yet taken are dropped.
void StopPreloading();
// Pictures taken into the cache so far by the preloading (tests, logs).
int PreloadedPictureCount();

}  // namespace engine

#pragma once
// The rows of a 32-bit surface as 32-bit pixels.
//
// SDL makes every surface of a 32-bit format (all of ours are ARGB8888) with its pixels on an
// allocation boundary and a pitch rounded up to a multiple of 4 bytes, so every row starts on a
// whole pixel. The row is therefore reached as pixels from the start, the pitch counted in pixels,
// rather than as bytes turned into pixels: nothing reads a pixel through an address it may not
// be aligned at (which 32-bit ARM faults on or reads slowly).

#include <SDL.h>

#include <cassert>
#include <cstddef>

namespace engine {

inline Uint32* PixelRow(SDL_Surface* surface, int y) {
    assert(surface->format->BytesPerPixel == 4 && surface->pitch % 4 == 0);
    return static_cast<Uint32*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * (surface->pitch / 4);
}

inline const Uint32* PixelRow(const SDL_Surface* surface, int y) {
    assert(surface->format->BytesPerPixel == 4 && surface->pitch % 4 == 0);
    return static_cast<const Uint32*>(surface->pixels) +
           static_cast<std::ptrdiff_t>(y) * (surface->pitch / 4);
}

}  // namespace engine

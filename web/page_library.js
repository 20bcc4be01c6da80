// The page's own answers to the browser calls the game's libraries make.
mergeInto(LibraryManager.library, {
  // How many canvas pixels SDL makes of a CSS pixel: the screen's density, unless the page draws
  // at fewer (the software renderer at one, a slow GPU within its budget; see index.html).
  emscripten_get_device_pixel_ratio: function () {
    if (Module.linkloopPixelRatio) return Module.linkloopPixelRatio();
    return (typeof devicePixelRatio == "number" && devicePixelRatio) || 1.0;
  },
});

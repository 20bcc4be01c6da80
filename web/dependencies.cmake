# The browser build's libraries: static archives in the sysroot that `scripts/web build` makes
# from Debian's source packages. They get the same target names as the desktop's packages, so
# every folder's CMakeLists reads the same in both builds.
set(LINKLOOP_WEB_SYSROOT "" CACHE PATH "The sysroot of the emscripten-built libraries (scripts/web makes it)")
if(NOT EXISTS "${LINKLOOP_WEB_SYSROOT}/lib/libSDL2.a")
  message(FATAL_ERROR "LINKLOOP_WEB_SYSROOT='${LINKLOOP_WEB_SYSROOT}' holds no libSDL2.a; build with scripts/web build")
endif()
set(sysroot "${LINKLOOP_WEB_SYSROOT}")

function(linkloop_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${sysroot}/include;${ARGN}")
endfunction()

# No threads in the page: the engine runs everything on the browser's main thread.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
linkloop_web_library(nlohmann_json::nlohmann_json)
linkloop_web_library(CLI11::CLI11)
linkloop_web_library(PkgConfig::SDL2 "${sysroot}/include/SDL2")
# Each archive before the ones it needs.
set_target_properties(PkgConfig::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES
  "${sysroot}/lib/libSDL2_mixer.a;${sysroot}/lib/libSDL2_ttf.a;${sysroot}/lib/libSDL2_image.a;${sysroot}/lib/libfreetype.a;${sysroot}/lib/libpng16.a;${sysroot}/lib/libz.a;${sysroot}/lib/libSDL2.a")
linkloop_web_library(PkgConfig::SQLITE3)
set_target_properties(PkgConfig::SQLITE3 PROPERTIES INTERFACE_LINK_LIBRARIES "${sysroot}/lib/libsqlite3.a")
linkloop_web_library(PkgConfig::PUGIXML)
set_target_properties(PkgConfig::PUGIXML PROPERTIES INTERFACE_LINK_LIBRARIES "${sysroot}/lib/libpugixml.a")

# The option parser and the JSON reader report faults by throwing; the page must catch them too.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

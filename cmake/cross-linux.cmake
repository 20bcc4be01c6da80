# Cross builds for a Linux CPU of another kind, with Debian's cross compilers and the target's
# multiarch libraries (dpkg --add-architecture; libsdl2-dev:arm64 and so on, see scripts/setup).
# LINKLOOP_CROSS_TRIPLE names the target: aarch64-linux-gnu or arm-linux-gnueabihf. What the build
# runs of its own (GoogleTest's listing of the tests, ctest) goes through qemu-user, with the
# multiarch loader and libraries the binaries name, not a sysroot.
set(LINKLOOP_CROSS_TRIPLE "aarch64-linux-gnu" CACHE STRING "Target of the cross build")
# CMake reads this file again for each of its compiler checks: they must see the same target.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LINKLOOP_CROSS_TRIPLE)
if(LINKLOOP_CROSS_TRIPLE STREQUAL "aarch64-linux-gnu")
  set(CMAKE_SYSTEM_PROCESSOR aarch64)
  set(linkloop_qemu qemu-aarch64)
elseif(LINKLOOP_CROSS_TRIPLE STREQUAL "arm-linux-gnueabihf")
  set(CMAKE_SYSTEM_PROCESSOR arm)
  set(linkloop_qemu qemu-arm)
else()
  message(FATAL_ERROR "LINKLOOP_CROSS_TRIPLE: no cross build for ${LINKLOOP_CROSS_TRIPLE}")
endif()
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${LINKLOOP_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${LINKLOOP_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${LINKLOOP_CROSS_TRIPLE})
set(CMAKE_CROSSCOMPILING_EMULATOR ${linkloop_qemu})
# The target's .pc files only, plus the architecture-independent ones (header-only libraries).
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${LINKLOOP_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

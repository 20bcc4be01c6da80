# The libraries of the browser build, made from Debian's own source packages with emscripten.
# Sourced by scripts/web. Everything lands in a cache outside the source tree: the downloaded
# sources, their build folders and the sysroot the game links against. A library whose stamp
# (package version and recipe) is present is not built again.
# shellcheck shell=bash

WEB_CACHE="${LINKLOOP_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/linkloop-web}"
WEB_SYSROOT="$WEB_CACHE/sysroot"
WEB_SRC="$WEB_CACHE/src"
WEB_OBJ="$WEB_CACHE/build"

# The emscripten of these machines needs the Debian node modules on its path (acorn) and its own
# frozen cache: EM_CACHE must stay unset.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
unset EM_CACHE

web_log() { echo "web: $*" >&2; }

# Source packages are only reachable once apt knows deb-src entries. They are made from the
# machine's own entries with only the type changed, in a file of our own.
web_ensure_deb_src() {
  if apt-get source --print-uris libsdl2 >/dev/null 2>&1; then return 0; fi
  local list=/etc/apt/sources.list.d/linkloop-web-src.sources
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  web_log "adding deb-src entries ($list) and updating apt"
  local tmp
  tmp="$(mktemp)"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    [ "$f" = "$list" ] && continue
    sed -n '/^Types:/s/^Types:.*\bdeb\b.*$/Types: deb-src/;p' "$f" >>"$tmp"
    echo >>"$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    # One-line entries become one deb822 stanza each.
    grep -E '^deb ' /etc/apt/sources.list | while read -r _ rest; do
      local opts="" uri suite comps
      if [[ "$rest" == \[* ]]; then opts="${rest%%]*}"; rest="${rest#*] }"; fi
      read -r uri suite comps <<<"$rest"
      printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n' "$uri" "$suite" "$comps"
      if [[ "$opts" == *signed-by=* ]]; then
        printf 'Signed-By: %s\n' "$(sed 's/.*signed-by=\([^ ]*\).*/\1/' <<<"$opts")"
      fi
      echo
    done >>"$tmp"
  fi
  $sudo install -m 644 "$tmp" "$list"
  rm -f "$tmp"
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -q >/dev/null
}

# web_fetch PACKAGE: the unpacked Debian source tree of PACKAGE (its path on stdout). The newest
# version apt offers is tried first; a mirror that lacks it (security updates come and go) falls
# back to the next one.
web_fetch() {
  local pkg="$1"
  mkdir -p "$WEB_SRC"
  local existing
  existing="$(cat "$WEB_SRC/$pkg.dir" 2>/dev/null || true)"
  if [ -n "$existing" ] && [ -d "$WEB_SRC/$existing" ]; then
    echo "$WEB_SRC/$existing"
    return 0
  fi
  web_ensure_deb_src
  local versions
  versions="$(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -urV)"
  local v
  for v in $versions; do
    local dsc="${pkg}_${v#*:}.dsc"
    if (cd "$WEB_SRC" && apt-get source -q --download-only "$pkg=$v" >"$WEB_SRC/$pkg.log" 2>&1) &&
      [ -f "$WEB_SRC/$dsc" ]; then
      local dir="${pkg}-${v#*:}"
      dir="${dir%-*}"
      rm -rf "${WEB_SRC:?}/$dir"
      (cd "$WEB_SRC" && dpkg-source -x "$dsc" "$dir" >>"$WEB_SRC/$pkg.log" 2>&1)
      echo "$dir" >"$WEB_SRC/$pkg.dir"
      echo "$v" >"$WEB_SRC/$pkg.version"
      echo "$WEB_SRC/$dir"
      return 0
    fi
  done
  web_log "could not fetch the Debian source of $pkg (see $WEB_SRC/$pkg.log)"
  return 1
}

# A library is built again when its package version or its recipe (the function below) changes.
web_stamp() {
  local recipe
  recipe="$( (declare -f "web_build_$1"; declare -f web_cmake_lib) | md5sum | cut -c1-12)"
  echo "$WEB_SYSROOT/.stamp-$1-$(cat "$WEB_SRC/$1.version" | tr ':' '_')-$recipe"
}

web_is_built() { [ -f "$WEB_SRC/$1.version" ] && [ -f "$(web_stamp "$1")" ]; }

# web_cmake_lib PACKAGE SOURCE [CMAKE ARGS...]: a static library through its CMake build.
web_cmake_lib() {
  local pkg="$1" src="$2"; shift 2
  local obj="$WEB_OBJ/$pkg"
  rm -rf "$obj"
  emcmake cmake -S "$src" -B "$obj" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$WEB_SYSROOT" -DCMAKE_PREFIX_PATH="$WEB_SYSROOT" \
    -DCMAKE_FIND_ROOT_PATH="$WEB_SYSROOT" -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$obj" -j "$WEB_JOBS"
  cmake --install "$obj"
}

web_build_zlib() {
  local src="$1" obj="$WEB_OBJ/zlib"
  rm -rf "$obj" && cp -r "$src" "$obj"
  (cd "$obj" && emconfigure ./configure --static --prefix="$WEB_SYSROOT" &&
    emmake make -j "$WEB_JOBS" libz.a && emmake make install)
}

web_build_libpng1.6() {
  web_cmake_lib libpng1.6 "$1" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF \
    -DZLIB_INCLUDE_DIR="$WEB_SYSROOT/include" -DZLIB_LIBRARY="$WEB_SYSROOT/lib/libz.a"
}

web_build_freetype() {
  web_cmake_lib freetype "$1" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_INCLUDE_DIR="$WEB_SYSROOT/include" -DZLIB_LIBRARY="$WEB_SYSROOT/lib/libz.a"
}

web_build_libsdl2() {
  web_cmake_lib libsdl2 "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}

web_build_libsdl2-image() {
  web_cmake_lib libsdl2-image "$1" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_SVG=OFF \
    -DZLIB_INCLUDE_DIR="$WEB_SYSROOT/include" -DZLIB_LIBRARY="$WEB_SYSROOT/lib/libz.a" \
    -DPNG_PNG_INCLUDE_DIR="$WEB_SYSROOT/include" -DPNG_LIBRARY="$WEB_SYSROOT/lib/libpng16.a"
}

web_build_libsdl2-ttf() {
  web_cmake_lib libsdl2-ttf "$1" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_HARFBUZZ=OFF \
    -DFREETYPE_INCLUDE_DIRS="$WEB_SYSROOT/include/freetype2" \
    -DFREETYPE_LIBRARY="$WEB_SYSROOT/lib/libfreetype.a"
}

web_build_libsdl2-mixer() {
  # MP3 through the decoder built into the library; nothing else the game plays needs a codec.
  web_cmake_lib libsdl2-mixer "$1" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
    -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_OGG=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF
}

web_build_sqlite3() {
  # Debian's source has no amalgamation: it is generated natively (tclsh), then compiled with
  # emscripten. One thread, no extensions to load: the page has neither. No write-ahead log
  # either: its shared-memory index needs a shared mapping the browser's file system lacks, and
  # the classic rollback journal keeps a commit just as atomic.
  local src="$1" obj="$WEB_OBJ/sqlite3"
  rm -rf "$obj" && mkdir -p "$obj"
  (cd "$obj" && "$src/configure" --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
  emcc -O2 -c "$obj/sqlite3.c" -o "$obj/sqlite3.o" -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL
  mkdir -p "$WEB_SYSROOT/lib/pkgconfig" "$WEB_SYSROOT/include"
  emar rcs "$WEB_SYSROOT/lib/libsqlite3.a" "$obj/sqlite3.o"
  cp "$obj/sqlite3.h" "$src/src/sqlite3ext.h" "$WEB_SYSROOT/include/" 2>/dev/null ||
    cp "$obj/sqlite3.h" "$WEB_SYSROOT/include/"
  cat >"$WEB_SYSROOT/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=$WEB_SYSROOT
Name: SQLite
Description: SQL database engine
Version: $(cat "$src/VERSION")
Libs: -L\${prefix}/lib -lsqlite3
Cflags: -I\${prefix}/include
EOF
}

web_build_pugixml() {
  web_cmake_lib pugixml "$1" -DPUGIXML_BUILD_TESTS=OFF
}

# Header-only libraries come straight from the installed Debian packages, with their own times
# (so that copying them again rebuilds nothing).
web_copy_headers() {
  mkdir -p "$WEB_SYSROOT/include"
  rm -rf "$WEB_SYSROOT/include/nlohmann" "$WEB_SYSROOT/include/CLI"
  cp -a /usr/include/nlohmann "$WEB_SYSROOT/include/"
  cp -a /usr/include/CLI "$WEB_SYSROOT/include/"
}

WEB_LIBS=(zlib libpng1.6 freetype libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer sqlite3 pugixml)

web_sysroot() {
  mkdir -p "$WEB_SYSROOT" "$WEB_OBJ"
  local pkg
  for pkg in "${WEB_LIBS[@]}"; do
    if web_is_built "$pkg"; then continue; fi
    local src
    src="$(web_fetch "$pkg")"
    web_log "building $pkg $(cat "$WEB_SRC/$pkg.version") into $WEB_SYSROOT"
    local log="$WEB_OBJ/$pkg.log"
    local start=$SECONDS
    if ! ("web_build_$pkg" "$src") >"$log" 2>&1; then
      web_log "building $pkg failed; the end of $log:"
      tail -40 "$log" >&2
      return 1
    fi
    touch "$(web_stamp "$pkg")"
    web_log "built $pkg in $((SECONDS - start)) s"
  done
  web_copy_headers
}

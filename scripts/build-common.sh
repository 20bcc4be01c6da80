# Shared by scripts/play, scripts/test and scripts/tool: install what is missing, then build.
# shellcheck shell=bash
LINKLOOP_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
LINKLOOP_JOBS="${LINKLOOP_JOBS:-$(nproc)}"

linkloop_setup() {
  "$LINKLOOP_ROOT/scripts/setup" >&2
}

# linkloop_build PRESET [TARGET...]: configure when needed, then build quietly; the log is shown on failure.
linkloop_build() {
  local preset="$1"; shift
  local log="$LINKLOOP_ROOT/build/$preset-build.log"
  mkdir -p "$LINKLOOP_ROOT/build"
  local targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  if ! (cd "$LINKLOOP_ROOT" && cmake --preset "$preset" >"$log" 2>&1 &&
        cmake --build --preset "$preset" -j "$LINKLOOP_JOBS" "${targets[@]}" >>"$log" 2>&1); then
    echo "build ($preset) failed; the end of $log:" >&2
    tail -60 "$log" >&2
    return 1
  fi
}

#!/usr/bin/env bash
# Runs the reader under Wine, opening the books named on the command line (the
# reader opens its introduction book when nothing is named and no book was open
# when it last ended):
#
#   tools/run-reader.sh [book ...]
#
# It sets the machine up, builds the Windows configuration (<build root>/windows,
# the one tools/test-all.sh uses) and starts the reader in that folder's Wine
# prefix. Without a DISPLAY the reader gets a virtual one, which is stopped when
# the reader ends.
set -euo pipefail

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_ROOT=${ORRA_BUILD_ROOT:-$REPO/build}
export ORRA_BUILD_ROOT=$BUILD_ROOT
DIR=$BUILD_ROOT/windows

say() { echo "run-reader: $*"; }

"$REPO/tools/setup.sh"

if [ ! -f "$REPO/reader/CMakeLists.txt" ]; then
  say "the reader comes with the reader application, which is not built yet"
  exit 0
fi

if [ -f "$DIR/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$DIR/CMakeCache.txt"; then
  rm -rf "$DIR"
fi
say "building the Windows configuration in $DIR"
cmake -S "$REPO" -B "$DIR" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$REPO/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DORRA_WIN_PREFIX="$BUILD_ROOT/win-prefix" >"$BUILD_ROOT/run-reader-build.log"
cmake --build "$DIR" -j"$(nproc)" >>"$BUILD_ROOT/run-reader-build.log" ||
  { tail -n 40 "$BUILD_ROOT/run-reader-build.log" >&2; say "build failed"; exit 1; }

# The reader is the one executable the reader folder builds (ORRA_READER_EXE
# names another).
exe=${ORRA_READER_EXE:-}
if [ -z "$exe" ]; then
  exe=$(find "$DIR/reader" -maxdepth 1 -type f -name '*.exe' | head -n 1)
fi
if [ -z "$exe" ] || [ ! -f "$exe" ]; then
  say "the reader comes with the reader application, which is not built yet"
  exit 0
fi

# Wine maps drive Z: onto /, so a book on this machine is named to the reader
# as Z: followed by its absolute path with backslashes.
args=()
for a in "$@"; do
  if [ -e "$a" ]; then
    p=$(realpath "$a")
    args+=("Z:${p//\//\\}")
  else
    args+=("$a")
  fi
done

xvfb_pid=
stop_xvfb() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; wait 2>/dev/null; true; }
trap stop_xvfb EXIT
if [ -z "${DISPLAY:-}" ]; then
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 100); do
    [ -s "$fdfile" ] && break
    sleep 0.1
  done
  [ -s "$fdfile" ] || { say "Xvfb did not start"; exit 1; }
  export DISPLAY=:$(head -n 1 "$fdfile")
  rm -f "$fdfile"
  say "no DISPLAY: running on the virtual display $DISPLAY"
fi

say "starting $(basename "$exe")"
ORRA_WINE_INTERACTIVE=1 "$REPO/tools/wine-run" "$exe" ${args[@]+"${args[@]}"}

#!/usr/bin/env bash
# Brings a Debian 12 machine to the point where every configuration of the tree
# builds and its tests run: the packages, then libpng cross-built for Windows
# (Debian packages zlib for mingw-w64 but not libpng, so it is built here from
# Debian's own source package). Each step is skipped when it is already done, so
# running it again on a ready machine takes a moment.
#
#   tools/setup.sh            build root: <repo>/build (ORRA_BUILD_ROOT overrides)
#
# The Windows libpng lands in <build root>/win-prefix, which the Windows
# configuration finds by default (cmake/mingw-w64-x86_64.cmake, ORRA_WIN_PREFIX).
set -euo pipefail

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_ROOT=${ORRA_BUILD_ROOT:-$REPO/build}
PREFIX=$BUILD_ROOT/win-prefix
SRC_DIR=$BUILD_ROOT/win-src

say() { echo "setup: $*"; }
die() { echo "setup: error: $*" >&2; exit 1; }

as_root() {
  if [ "$(id -u)" = 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    die "root or sudo is needed to run: $*"
  fi
}

# What the builds need, by role: native tool chain and test libraries; the
# Windows cross tool chain with its zlib; Wine and a virtual display for running
# the Windows tests (with fonts Wine can map the program's faces onto); clang
# with its sanitizer/fuzzer runtimes; dpkg-dev to unpack source packages.
PACKAGES=(
  cmake ninja-build make g++ pkg-config
  googletest libgtest-dev libbenchmark-dev libpng-dev zlib1g-dev
  g++-mingw-w64-x86-64 libz-mingw-w64-dev
  wine64 wine xvfb xauth fonts-dejavu-core fonts-liberation
  clang libclang-rt-14-dev
  dpkg-dev
)

APT_UPDATED=0
apt_update() {
  if [ "$APT_UPDATED" = 0 ]; then
    say "apt-get update"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq >/dev/null ||
      die "apt-get update failed"
    APT_UPDATED=1
  fi
}

install_packages() {
  local missing=() p
  for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    say "packages: all present"
    return
  fi
  say "installing: ${missing[*]}"
  apt_update
  mkdir -p "$BUILD_ROOT"
  if ! as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" \
      >"$BUILD_ROOT/setup-apt.log" 2>&1; then
    tail -n 30 "$BUILD_ROOT/setup-apt.log" >&2
    die "installing packages failed (log: $BUILD_ROOT/setup-apt.log)"
  fi
  say "packages installed"
}

has_deb_src() {
  grep -Eqs '^[[:space:]]*Types:.*deb-src' /etc/apt/sources.list.d/*.sources && return 0
  grep -Eqs '^[[:space:]]*deb-src[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list && return 0
  return 1
}

# Source entries mirror the machine's own binary entries, so the sources come
# from the same archive and suites as the installed packages.
add_deb_src() {
  local out=/etc/apt/sources.list.d/orra-deb-src.sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    say "adding deb-src entries ($out)"
    sed -E 's/^([[:space:]]*Types:[[:space:]]*)deb([[:space:]]*)$/\1deb-src\2/' \
      /etc/apt/sources.list.d/debian.sources | as_root tee "$out" >/dev/null
  elif [ -f /etc/apt/sources.list ] && grep -Eq '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list; then
    out=/etc/apt/sources.list.d/orra-deb-src.list
    say "adding deb-src entries ($out)"
    sed -nE 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' /etc/apt/sources.list | as_root tee "$out" >/dev/null
  else
    die "no Debian package source found to derive a deb-src entry from"
  fi
  APT_UPDATED=0
}

codename() {
  . /etc/os-release && echo "${VERSION_CODENAME:-bookworm}"
}

get_source() {
  rm -rf "$SRC_DIR"/libpng1.6[-_]*
  (cd "$SRC_DIR" && apt-get source -qq "$1" >"$SRC_DIR/apt-source.log" 2>&1)
}

fetch_libpng_source() {
  local stamp=$SRC_DIR/.libpng-source
  if [ -f "$stamp" ] && [ -d "$(cat "$stamp")" ]; then
    return
  fi
  has_deb_src || add_deb_src
  say "fetching Debian's libpng1.6 source package"
  rm -rf "$SRC_DIR"
  mkdir -p "$SRC_DIR"
  # A source index may be missing on a machine whose lists were never fetched
  # since the deb-src entry appeared: refresh once and try again. Some mirrors
  # index the security suite's sources without serving its files; the release's
  # own version is then taken from the main archive.
  if ! get_source libpng1.6 && ! get_source "libpng1.6/$(codename)"; then
    APT_UPDATED=0
    apt_update
    get_source libpng1.6 || get_source "libpng1.6/$(codename)" ||
      { cat "$SRC_DIR/apt-source.log" >&2; die "apt-get source libpng1.6 failed"; }
  fi
  local dir
  dir=$(find "$SRC_DIR" -mindepth 1 -maxdepth 1 -type d -name 'libpng1.6-*' | head -n 1)
  [ -n "$dir" ] && [ -f "$dir/png.h" ] || die "libpng source not found in $SRC_DIR"
  echo "$dir" >"$stamp"
}

build_libpng_for_windows() {
  local stamp=$PREFIX/.libpng-built
  if libpng_built; then
    say "Windows libpng: present in $PREFIX"
    return
  fi
  fetch_libpng_source
  local src bld
  src=$(cat "$SRC_DIR/.libpng-source")
  bld=$SRC_DIR/libpng-build
  say "cross-building libpng $(basename "$src") for Windows into $PREFIX"
  rm -rf "$bld" "$PREFIX"
  # Only the static library: the Windows executables link -static, and the
  # library's own tools and tests would need an emulator to run.
  if ! {
    cmake -S "$src" -B "$bld" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$REPO/cmake/mingw-w64-x86_64.cmake" \
      -DORRA_WIN_PREFIX="$PREFIX" \
      -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$PREFIX" \
      -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
      -DPNG_HARDWARE_OPTIMIZATIONS=ON -DSKIP_INSTALL_EXECUTABLES=ON -DSKIP_INSTALL_PROGRAMS=ON \
      -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include \
      -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a &&
    cmake --build "$bld" -j"$(nproc)" --target png_static &&
    cmake --install "$bld"
  } >"$SRC_DIR/libpng-build.log" 2>&1; then
    tail -n 40 "$SRC_DIR/libpng-build.log" >&2
    die "cross-building libpng failed (log: $SRC_DIR/libpng-build.log)"
  fi
  [ -f "$PREFIX/lib/libpng16.a" ] || die "libpng16.a missing after the install into $PREFIX"
  basename "$src" >"$stamp"
}

libpng_built() {
  [ -f "$PREFIX/.libpng-built" ] && [ -f "$PREFIX/lib/libpng16.a" ] && [ -f "$PREFIX/include/png.h" ]
}

# The source entry goes in first, so that a fresh machine fetches the package
# lists only once.
if ! libpng_built && ! has_deb_src; then
  add_deb_src
fi
install_packages
build_libpng_for_windows
say "ready"

#!/usr/bin/env bash
# Cross-builds the Windows build's four libraries, at the Linux build's
# versions, from their release archives:
#   tools/windows/deps.sh <folder of archives> <output folder>
# Nothing is downloaded. Each archive is checked against SHA256SUMS beside
# this script before it is unpacked. GLFW, libogg and libvorbis become static
# libraries, OpenAL Soft its DLL (LGPL); all install into <output>/prefix.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
[ $# -eq 2 ] || { echo "usage: $0 <archive folder> <output folder>" >&2; exit 2; }
archives="$(cd "$1" 2>/dev/null && pwd)" || { echo "windows deps: no folder $1" >&2; exit 1; }
out="$(mkdir -p "$2" && cd "$2" && pwd)"
toolchain="$here/toolchain.cmake"
prefix="$out/prefix"
jobs="$(nproc)"

# Every archive named in SHA256SUMS, and each one intact.
while read -r sum name; do
  [ -f "$archives/$name" ] || { echo "windows deps: $archives/$name is missing (see README: Windows)" >&2; exit 1; }
  echo "$sum  $archives/$name" | sha256sum --check --quiet - ||
    { echo "windows deps: $archives/$name does not match its SHA-256 in tools/windows/SHA256SUMS" >&2; exit 1; }
done < "$here/SHA256SUMS"

rm -rf "$out/src" "$out/build" "$prefix"
mkdir -p "$out/src" "$out/build"
for name in $(awk '{print $2}' "$here/SHA256SUMS"); do
  tar -xzf "$archives/$name" -C "$out/src"
done

# build <source folder> <cmake options...>
build() {
  local name="$1"; shift
  echo "windows deps: building $name"
  cmake -S "$out/src/$name" -B "$out/build/$name" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    "$@" > "$out/build/$name.log" 2>&1 &&
    cmake --build "$out/build/$name" --target install -j "$jobs" >> "$out/build/$name.log" 2>&1 ||
    { echo "windows deps: $name failed; its log:" >&2; tail -40 "$out/build/$name.log" >&2; exit 1; }
}

# Two lanes side by side, so the long OpenAL build overlaps the others.
(
  build libogg-1.3.5 -DBUILD_SHARED_LIBS=OFF -DINSTALL_DOCS=OFF
  build libvorbis-1.3.7 -DBUILD_SHARED_LIBS=OFF
  build glfw-3.3.8 -DBUILD_SHARED_LIBS=OFF -DGLFW_BUILD_EXAMPLES=OFF -DGLFW_BUILD_TESTS=OFF -DGLFW_BUILD_DOCS=OFF
) &
static=$!
# 1.19.1 predates GCC 10's -fno-common default and defines some globals in
# headers. Its DLL carries libgcc inside, so it needs nothing but Windows.
build openal-soft-1.19.1 -DCMAKE_C_FLAGS=-fcommon -DALSOFT_STATIC_LIBGCC=ON \
  -DALSOFT_UTILS=OFF -DALSOFT_NO_CONFIG_UTIL=ON -DALSOFT_EXAMPLES=OFF -DALSOFT_TESTS=OFF \
  -DALSOFT_CONFIG=OFF -DALSOFT_HRTF_DEFS=OFF -DALSOFT_AMBDEC_PRESETS=OFF -DALSOFT_BUILD_IMPORT_LIB=OFF
wait $static

# Their licences, for the zip: the static ones are BSD or zlib, whose
# notices travel with the binary, and OpenAL Soft's is the LGPL.
mkdir -p "$prefix/licences"
cp "$out/src/glfw-3.3.8/LICENSE.md" "$prefix/licences/glfw.txt"
cp "$out/src/libogg-1.3.5/COPYING" "$prefix/licences/libogg.txt"
cp "$out/src/libvorbis-1.3.7/COPYING" "$prefix/licences/libvorbis.txt"
cp "$out/src/openal-soft-1.19.1/COPYING" "$prefix/licences/openal-soft.txt"

echo "windows deps: done, in $prefix"

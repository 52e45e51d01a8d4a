#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and only those
# that are missing, so a second run does nothing. `deps.sh bench` installs
# what only `make bench` needs besides, so `make test` stays lean; `deps.sh
# windows` what the cross-build and its tests under Wine need.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libglfw3-dev libgl-dev libgl1-mesa-dri libx11-dev libxtst-dev libxdamage-dev
  libopenal-dev libopenal1 libvorbis-dev libstb-dev
  fonts-dejavu-core libgtest-dev
  xvfb xauth x11-utils xdotool twm
  # The fuzz targets: clang with libFuzzer's runtime, llvm-symbolizer for
  # readable reports.
  clang-14 libclang-rt-14-dev llvm-14
)
if [ "${1:-}" = bench ]; then
  packages=(libbenchmark-dev libsdl2-dev)
elif [ "${1:-}" = windows ]; then
  packages=(
    g++-mingw-w64-x86-64-posix cmake ninja-build zip
    # Headers and sources both builds take from Debian: stb, GoogleTest
    # (built by the cross compilers too), and for the native half (the
    # asset generator, the X-driven game test) Vorbis, X11 and XTest.
    libstb-dev googletest libgtest-dev libvorbis-dev libx11-dev libxtst-dev
    wine wine64
    # Wine loads these at run time; without them its windows get no OpenGL,
    # no keyboard layout or no screen size. Xvfb and Mesa as for make test.
    libgl1 libgl1-mesa-dri libxrandr2 libxi6 libxcursor1 libxinerama1 libxrender1
    libxxf86vm1 libxcomposite1 libxfixes3 xvfb xauth x11-utils xdotool
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    cat >&2 <<EOM
deps.sh: these Debian packages are missing: ${missing[*]}
Installing them needs root, and there is no sudo here. Either run, as root:
  apt-get update && apt-get install --no-install-recommends ${missing[*]}
and then this command again, or install sudo and give this user the right
to use it.
EOM
    exit 1
  fi
  sudo="sudo"
fi
echo "Installing missing packages: ${missing[*]}"
# Through env, since sudo drops the caller's environment.
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"

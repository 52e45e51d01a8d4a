#!/usr/bin/env bash
# Installs the Debian packages a step needs, and only those that are
# missing, so a second run does nothing:
#   deps.sh game    what building and running the game needs (`make run`)
#   deps.sh package that, and what `make package` needs besides
#   deps.sh test    that, and what the tests, the fuzzing and the package
#                   checks need besides (`make test`, `make test-package`)
#   deps.sh bench   what only `make bench` needs besides
#   deps.sh shots   what only `make screenshots` needs besides
#   deps.sh windows what the cross-build and its tests under Wine need
set -euo pipefail

game=(
  build-essential cmake ninja-build pkg-config
  libglfw3-dev libgl-dev libgl1-mesa-dri
  libopenal-dev libopenal1 libvorbis-dev libstb-dev
  # The asset generator draws the game's fonts and titles from these.
  fonts-dejavu-core
)
test=(
  libgtest-dev libx11-dev libxtst-dev libxdamage-dev
  xvfb xauth x11-utils xdotool twm
  # The fuzz targets: clang with libFuzzer's runtime, llvm-symbolizer for
  # readable reports.
  clang-14 libclang-rt-14-dev llvm-14
  # The validators of the Debian package.
  lintian desktop-file-utils appstream man-db
)
# CPack finds the executable's libraries with file and dpkg-shlibdeps.
package=(dpkg-dev file)

case "${1:-test}" in
  game) packages=("${game[@]}") ;;
  package) packages=("${game[@]}" "${package[@]}") ;;
  test) packages=("${game[@]}" "${package[@]}" "${test[@]}") ;;
  bench) packages=(libbenchmark-dev libsdl2-dev python3) ;;
  shots) packages=(optipng) ;;
  windows)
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
    ) ;;
  *) echo "usage: deps.sh [game|package|test|bench|shots|windows]" >&2; exit 2 ;;
esac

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

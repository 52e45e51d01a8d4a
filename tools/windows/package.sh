#!/usr/bin/env bash
# Packs the Windows build into the zip a player unpacks and runs:
#   tools/windows/package.sh <windows build> <deps prefix> <zip>
# One folder named as the zip, holding the game (stripped), the OpenAL Soft
# DLL, the data folder, the licences and a short text on how to play.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "$1" && pwd)"
prefix="$(cd "$2" && pwd)"
mkdir -p "$(dirname "$3")"
zip="$(cd "$(dirname "$3")" && pwd)/$(basename "$3")"
name="$(basename "$zip" .zip)"
stage="$build/package"

rm -rf "$stage" "$zip"
mkdir -p "$stage/$name/licences"
x86_64-w64-mingw32-strip -o "$stage/$name/kitemoth.exe" "$build/kitemoth.exe"
cp "$build/OpenAL32.dll" "$stage/$name/"
cp -r "$build/data" "$stage/$name/data"
rm -f "$stage/$name/data/.assets-stamp"
# Windows line ends, so Notepad shows the text as it is meant.
sed 's/$/\r/' "$root/tools/windows/how-to-play.txt" > "$stage/$name/How to play.txt"
# The project's own licence files, by name, where they exist; the
# libraries' from their release sources; the MinGW-w64 runtime's, which
# is linked into the executable.
for f in LICENSE THIRD-PARTY.md; do
  if [ -f "$root/$f" ]; then cp "$root/$f" "$stage/$name/"; fi
done
cp "$prefix/licences/"*.txt "$stage/$name/licences/"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$stage/$name/licences/mingw-w64-runtime.txt"

"$root/tools/windows/check-binaries.sh" "$stage/$name"

# Fixed times (the last commit's) and order, so the same build packs to the
# same bytes.
stamp="${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 946684800)}"
find "$stage" -exec touch -h -d "@$stamp" {} +
(cd "$stage" && find "$name" | LC_ALL=C sort | TZ=UTC zip -q -X -D "$zip" -@)
echo "Wrote $zip"

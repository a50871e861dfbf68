#!/usr/bin/env bash
# Copies into a folder the licence of everything in cliffhop.exe and beside it: each library's own
# licence file and its Debian copyright file (from the sources tools/windows/deps.sh unpacked),
# the MinGW-w64 runtime's and GCC's, the font's and the project's own. GoogleTest is linked into
# the tests only.
set -euo pipefail
dest=${1:?usage: licences.sh DEST}
root=$(cd "$(dirname "$0")/../.." && pwd)
cache=${CLIFFHOP_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/cliffhop-windows}
src=$cache/src
mkdir -p "$dest"

# Source package: its licence files, relative to its folder.
declare -A files=(
  [assimp]=LICENSE [freeimage]="license-fi.txt license-gplv2.txt license-gplv3.txt"
  [freetype]="LICENSE.TXT docs/FTL.TXT docs/GPLv2.TXT" [glew]=LICENSE.txt [glfw3]=LICENSE.md
  [glm]=copying.txt [libjpeg-turbo]="LICENSE.md README.ijg" [libpng1.6]=LICENSE
  [libsdl2]=LICENSE.txt [libsdl2-mixer]=LICENSE.txt [libstb]=LICENSE [zlib]=LICENSE
)
for pkg in "${!files[@]}"; do
  for f in ${files[$pkg]}; do
    [ -f "$src/$pkg/$f" ] || { echo "ERROR: no licence file $f in the source of $pkg" >&2; exit 1; }
    cp "$src/$pkg/$f" "$dest/$pkg-$(basename "$f")"
  done
  cp "$src/$pkg/debian/copyright" "$dest/$pkg-debian-copyright.txt"
done
cp "$src/libutfcpp-dev/usr/share/doc/libutfcpp-dev/copyright" "$dest/utfcpp-debian-copyright.txt"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$dest/mingw-w64-runtime-debian-copyright.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$dest/gcc-runtime-debian-copyright.txt"
cp "$root/cliffhop/fonts/LICENSE-Roboto.txt" "$dest/Roboto-font-LICENSE.txt"
for f in "$root"/LICENSE*; do
  [ -f "$f" ] && cp "$f" "$dest/cliffhop-$(basename "$f")"
done
# Windows editors expect CRLF line ends in text files.
for f in "$dest"/*; do sed -i 's/\r*$/\r/' "$f"; done

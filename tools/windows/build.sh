#!/usr/bin/env bash
# Builds CliffHop for 64-bit Windows on Debian 12 and writes dist/cliffhop-windows-x64.zip:
# the cross compiler, Wine and the libraries (tools/windows/deps.sh, cached), then the game from
# the same CMakeLists.txt into build-windows/, checked to need no DLL beyond Windows' own.
# CLIFFHOP_WINDOWS_TESTS=OFF builds the game alone, without its tests; CLIFFHOP_WINDOWS_GAME_ONLY=1
# configures the tests but builds only the game and the zip (tools/windows/test.sh builds the
# tests' programs while the end-to-end tests run).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here=$root/tools/windows
out=$root/build-windows
zip=$root/dist/cliffhop-windows-x64.zip
jobs=$(nproc)

prefix=$(bash "$here/deps.sh")
[ -d "$prefix/lib" ] || { echo "ERROR: no libraries in '$prefix'" >&2; exit 1; }

cmake -S "$root" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCLIFFHOP_WINDOWS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DCLIFFHOP_TOOLS=OFF \
  -DCLIFFHOP_TESTS="${CLIFFHOP_WINDOWS_TESTS:-ON}" -DCMAKE_CROSSCOMPILING_EMULATOR="$here/wine.sh" \
  -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include >/dev/null
if [ "${CLIFFHOP_WINDOWS_GAME_ONLY:-0}" = 1 ]; then
  cmake --build "$out" -j"$jobs" --target cliffhop
else
  cmake --build "$out" -j"$jobs"
fi

# A player's Windows has its own system DLLs and nothing else.
exe=$out/cliffhop.exe
system_dlls='^(kernel32|user32|gdi32|shell32|ole32|oleaut32|advapi32|imm32|winmm|version|setupapi|opengl32|msvcrt|ws2_32|cfgmgr32|dinput8|dxguid|uuid|comdlg32|shlwapi)\.dll$'
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
foreign=$(echo "$headers" | awk '/DLL Name:/{print tolower($3)}' | grep -vE "$system_dlls" || true)
[ -z "$foreign" ] || { echo "ERROR: cliffhop.exe needs DLLs Windows does not have: $foreign" >&2; exit 1; }
grep -q 'Subsystem.*(Windows CUI)' <<<"$headers" ||
  { echo "ERROR: cliffhop.exe is not a console program" >&2; exit 1; }

# The zip: the game, its asset tree beside it, the player's notes and every licence.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
game=$stage/cliffhop-windows-x64
mkdir -p "$game/licences"
cp "$exe" "$game/"
x86_64-w64-mingw32-strip "$game/cliffhop.exe"
cp -r "$root/cliffhop" "$game/cliffhop"
sed 's/$/\r/' "$here/README-windows.txt" >"$game/README.txt"
bash "$here/licences.sh" "$game/licences"
mkdir -p "$root/dist"
rm -f "$zip"
(cd "$game" && zip -qr -9 "$zip.part" .)
mv "$zip.part" "$zip"
echo "wrote $zip ($(du -k "$zip" | cut -f1) KiB)"

#!/usr/bin/env bash
# Builds the Debian package cliffhop_<version>_amd64.deb into dist/ (or the folder given): the
# game alone (no tests or tools) in Release with Debian's hardening flags, laid out as Debian
# places games (/usr/games, /usr/share/games), linking the font that fonts-roboto-unhinted
# ships. CPack strips it and works out its dependencies with dpkg-shlibdeps. The version is the
# one in CMakeLists.txt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/dist}" && cd "${1:-$root/dist}" && pwd)
bash "$root/tools/install-deps.sh"
cd "$root"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cflags="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
cmake -S "$root" -B "$root/build-package" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games \
    -DCLIFFHOP_SYSTEM_FONT=/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Black.ttf \
    -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cxxflags" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DCLIFFHOP_TESTS=OFF -DCLIFFHOP_TOOLS=OFF >/dev/null
cmake --build "$root/build-package" -j"$(nproc)" --target cliffhop
(cd "$root/build-package" && cpack -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
ls "$out"/cliffhop_*_amd64.deb

# The Debian package as tools/package.sh builds it (into a temporary folder; nothing is installed
# into the system): its name carries the version of CMakeLists.txt, its fields, its contents (the
# game, the whole asset tree, desktop entry, icons, manual page, licences, and nothing of the
# tests or tools), lintian without errors or warnings, a valid desktop entry and metainfo, and
# the game unpacked with dpkg-deb started from / as an installed one would be.
here=$(dirname "$0")
source "$here/lib.sh"
skipped_under_wine "the Debian package: the Windows build ships as a zip (windows/test_zip.sh)" && exit 77
root=$(pwd)

version=$(sed -nE 's/^project\(CliffHop VERSION ([0-9.]+) .*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"
bash "$root/tools/package.sh" "$WORK/dist" >"$WORK/package.log" 2>&1 || { cat "$WORK/package.log"; fail "package.sh failed"; }
deb="$WORK/dist/cliffhop_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $deb"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = cliffhop ] || fail "package name"
[ "$(field Version)" = "$version" ] || fail "version $(field Version)"
[ "$(field Section)" = games ] || fail "section $(field Section)"
for dependency in libglfw3 libsdl2-mixer-2.0-0 libassimp5 libfreeimage3 libc6 fonts-roboto-unhinted; do
    field Depends | tr ',' '\n' | grep -q "^ *$dependency\b" || fail "Depends lacks $dependency: $(field Depends)"
done
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -ge 5 ] || fail "no long description"

dpkg-deb -c "$deb" >"$WORK/contents"
awk '$2 != "root/root" { bad = 1 } END { exit bad }' "$WORK/contents" || fail "files not owned by root"
awk '{ print $6 }' "$WORK/contents" | sed 's|^\.||; s|/$||' | sort >"$WORK/paths"
tree=/usr/share/games/cliffhop/cliffhop
for path in /usr/games/cliffhop /usr/share/applications/example.cliffhop.CliffHop.desktop \
    /usr/share/icons/hicolor/128x128/apps/cliffhop.png /usr/share/icons/hicolor/256x256/apps/cliffhop.png \
    /usr/share/metainfo/example.cliffhop.CliffHop.metainfo.xml /usr/share/man/man6/cliffhop.6.gz \
    /usr/share/doc/cliffhop/copyright /usr/share/doc/cliffhop/changelog.gz; do
    grep -qxF "$path" "$WORK/paths" || fail "the package lacks $path"
done
(cd "$root" && find cliffhop -type f) | while read -r asset; do
    grep -qxF "/usr/share/games/cliffhop/$asset" "$WORK/paths" || fail "the package lacks the asset $asset"
done || exit 1
! grep -Eq 'test|bench|assetgen|preview|autopilot|gtest|/include/|\.a$|\.so' "$WORK/paths" ||
    fail "the package holds tests, tools or libraries: $(grep -E 'test|bench|assetgen|preview|autopilot|gtest|/include/|\.a$|\.so' "$WORK/paths")"

lintian --fail-on error,warning "$deb" >"$WORK/lintian" 2>&1 || { cat "$WORK/lintian"; fail "lintian"; }

unpacked="$WORK/root"
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked"/usr/share/applications/*.desktop || fail "desktop entry"
grep -qxF "Exec=cliffhop" "$unpacked"/usr/share/applications/*.desktop || fail "desktop entry starts another program"
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml >"$WORK/appstream" 2>&1 ||
    { cat "$WORK/appstream"; fail "metainfo"; }

# The font is a link into the font package; where that package is installed it is our font.
link=$(readlink "$unpacked$tree/fonts/Roboto-Black.ttf") || fail "the font is not a link"
font=$(realpath -m "$tree/fonts/$link")
[ -f "$font" ] && cmp -s "$font" "$root/cliffhop/fonts/Roboto-Black.ttf" || fail "the font link leads to $font"
mkdir -p "$(dirname "$unpacked$font")" && cp "$font" "$unpacked$font"

start_display
play_from / "$unpacked/usr/games/cliffhop" unpacked-package-from-root
# The HUD's "distance travelled" line is drawn with the linked font.
check "$(region_fraction "$WORK/unpacked-package-from-root.png" 300x35+500+555 "$ORANGE") > 0.02" \
    "no HUD text: the font link is broken"
echo "PASS"

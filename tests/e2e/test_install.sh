# The game starts from any folder: the build tree's binary, a copy installed with `cmake --install`
# into a temporary prefix (never the system) and a binary with the tree beside it, each started
# with a working directory that holds no tree, show the canyon and end with ESC as from the source
# tree. The install holds the game and its files only. With no tree anywhere, one line names the
# places looked at and the missing music ends the start-up with its own lines.
here=$(dirname "$0")
source "$here/lib.sh"
skipped_under_wine "installing into a Unix prefix: the Windows build ships as a zip (windows/test_zip.sh)" && exit 77
BUILD=${1:?usage: test_install.sh path/to/cliffhop build-folder}
root=$(pwd)
start_display

mkdir -p "$WORK/elsewhere"
play_from / "$GAME" build-tree-from-root
play_from "$WORK/elsewhere" "$GAME" build-tree-from-elsewhere

cmake --install "$BUILD" --prefix "$WORK/prefix" >"$WORK/install.log" || fail "cmake --install failed"
game_files=$(cd "$WORK/prefix" && find . -type f -o -type l | grep -v '^./share/cliffhop/cliffhop/' | sort)
expected="./bin/cliffhop
./share/applications/example.cliffhop.CliffHop.desktop
./share/doc/cliffhop/changelog.gz
./share/doc/cliffhop/copyright
./share/icons/hicolor/128x128/apps/cliffhop.png
./share/icons/hicolor/256x256/apps/cliffhop.png
./share/icons/hicolor/48x48/apps/cliffhop.png
./share/icons/hicolor/64x64/apps/cliffhop.png
./share/man/man6/cliffhop.6.gz
./share/metainfo/example.cliffhop.CliffHop.metainfo.xml"
[ "$game_files" = "$expected" ] || { diff <(echo "$expected") <(echo "$game_files"); fail "installed files"; }
diff -r "$root/cliffhop" "$WORK/prefix/share/cliffhop/cliffhop" >/dev/null || fail "the installed asset tree differs"
play_from / "$WORK/prefix/bin/cliffhop" installed-from-root

# A binary with the tree beside it, as in a zip (on Linux under another name than the tree's).
mkdir -p "$WORK/zip"
cp "$GAME" "$WORK/zip/play"
cp -r "$root/cliffhop" "$WORK/zip/cliffhop"
play_from "$WORK/elsewhere" "$WORK/zip/play" beside-the-binary

# No tree anywhere: a lone binary started in an empty folder.
lone=$(cd "$WORK" && pwd -P)
mkdir -p "$lone/lone/bin"
cp "$GAME" "$lone/lone/bin/cliffhop"
start_game_in "$lone/elsewhere" "$lone/lone/bin/cliffhop"
wait_exit 255 120
printf '%s\n' "hello. welcome to cliffhop. may the firewall never catch you..." \
    "game will start in resolution: 800x600" \
    "ERROR: no asset tree found at $lone/elsewhere/cliffhop, $lone/lone/bin/cliffhop, $lone/lone/share/cliffhop/cliffhop" \
    "loading music" "ERROR: failed to load music: cliffhop/sound/Quorvatune_cut.mp3" \
    "ERROR: Could not initialise irrKlang" >"$WORK/expected"
diff "$WORK/expected" "$WORK/out" || fail "the lines without a tree differ"
echo "PASS"

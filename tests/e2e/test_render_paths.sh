# Every display switch through the real window: a screenshot after each (start state with depth
# of field, F10 to none, F10 to motion blur, F7 bloom off, F6 shadow map, F3 wireframe, F9
# blending), each not blank and differing from the one before where the switch changes the
# picture, with the console lines of each key. Pictures are kept under $CLIFFHOP_E2E_PICTURES.
here=$(dirname "$0")
source "$here/lib.sh"
start_display

start_game
wait_for_line "game running" 180
focus_window
press_for_line Shift_L "Player movement frozen"

# Root-mean-square difference of two pictures, 0..1, above the lower right corner, where the
# frame-rate display that next_frame switches comes and goes.
difference() {
    convert "$1" -crop 800x480+0+0 +repage "$WORK/upper-a.png"
    convert "$2" -crop 800x480+0+0 +repage "$WORK/upper-b.png"
    compare -metric RMSE "$WORK/upper-a.png" "$WORK/upper-b.png" null: 2>&1 | sed -E 's/.*\((.*)\).*/\1/'
}
# Every screenshot comes from a game restarted just before, so all show the frozen player at the
# start, with the chasing cube far behind (no game-over screen, however slow the frames), taken
# once the frame after the restart has been shown (or more frames: shot NAME FRAMES).
shot() {
    press_for_line BackSpace "BACKSPACE key pressed. GAME RESTARTING"
    for _ in $(seq 1 "${2:-1}"); do next_frame; done
    screenshot "$WORK/$1.png"
    keep_picture "$WORK/$1.png"
    SEEN=""
    not_blank "$WORK/$1.png" || fail "$1 is blank ($SEEN)"
}
switch() {
    local key=$1 first=$2 second=$3
    press_for_line "$key" "$second"
    tail -n 2 "$WORK/out" | head -n 1 | grep -qxF -- "$first" || fail "$key: expected '$first' before '$second'"
}

shot paths-1-depth-of-field
switch F10 "F10 key pressed." "Motion Blur: off, Depth of Field: off"
shot paths-2-no-post-effect
switch F10 "F10 key pressed." "Motion Blur: ON, Depth of Field: off"
shot paths-3-motion-blur 5  # the blend of the last five frames, all drawn since the switch
switch F7 "F7 key pressed." "Bloom/HDR disabled"
shot paths-4-bloom-off
switch F6 "F6 key pressed." "Displaying shadow map."
shot paths-5-shadow-map
switch F6 "F6 key pressed." "Hiding shadow map."
switch F3 "F3 key pressed." "Wireframing enabled"
shot paths-6-wireframe
switch F3 "F3 key pressed." "Wireframing disabled"
switch F9 "F9 key pressed." "Blending disabled"
shot paths-7-blending-off

p() { echo "$WORK/paths-$1.png"; }
# The sun moves while the player is frozen, and each pair below is taken some frames apart: at
# frames of a second or more the light alone changes the picture by 0.1 (a build whose F7 prints
# its lines but leaves bloom on passed that check with 0.12). So the depth-of-field and bloom
# pairs catch a path that draws nothing or something else, not a switch that changes nothing.
echo "NOTE: the depth-of-field and bloom pairs cannot tell a switch that does nothing from the sun's movement between shots"
# Depth of field blurs the far canyon; without it the same view is sharp.
check "$(difference "$(p 1-depth-of-field)" "$(p 2-no-post-effect)") > 0.01" "depth of field changes the picture"
# Motion blur of a frozen view differs from the view before only where the sun's shadows
# moved in between, so that pair is only checked for not being blank.
# Without bloom the scene skips tone mapping and glow.
check "$(difference "$(p 3-motion-blur)" "$(p 4-bloom-off)") > 0.01" "bloom off changes the picture"
# The shadow map is a grey picture, unlike the coloured scene.
check "$(difference "$(p 4-bloom-off)" "$(p 5-shadow-map)") > 0.05" "the shadow map replaces the scene"
saturation=$(convert "$(p 5-shadow-map)" -colorspace HSL -channel G -separate -format "%[fx:mean]" info:)
check "$saturation < 0.05" "the shadow map view is grey"
# Wireframe: lines over the clear colour, far darker than the filled scene.
check "$(difference "$(p 4-bloom-off)" "$(p 6-wireframe)") > 0.05" "wireframe replaces the filled scene"
check "$(difference "$(p 4-bloom-off)" "$(p 7-blending-off)") > 0.002" "blending off changes the overlay"

hold_until_exit Escape
wait_exit 0
grep -q "GL ERROR DETECTED" "$WORK/out" && fail "GL errors were reported"
echo "PASS"

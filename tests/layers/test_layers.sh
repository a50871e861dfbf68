#!/usr/bin/env bash
# The layer check passes on this tree, and fails, naming the offence, on a copy with one upward
# dependency added: an include, a relative include, or a library link.
# Usage: test_layers.sh SOURCE_ROOT
set -euo pipefail
root=$1
check=$root/tools/check-layers.sh

bash "$check" "$root"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# case name | file to change | text appended to it | what the failure must say
cases=(
  'render includes game|render/Camera.cpp|#include "game/World.h"|render/Camera.cpp:.* includes game/World.h'
  'scene includes effects (siblings)|scene/Player.cpp|#include <effects/Bloom.h>|scene/Player.cpp:.* includes effects/Bloom.h'
  'game includes app|game/Level.h|#include "app/Game.h"|game/Level.h:.* includes app/Game.h'
  'core includes render|core/Platform.cpp|#include "render/Shader.h"|core/Platform.cpp:.* includes render/Shader.h'
  'relative include|effects/Bloom.cpp|#include "../app/Hud.h"|effects/Bloom.cpp:.* by a relative path'
  'render links the game library|CMakeLists.txt|target_link_libraries(cliffhop_render PUBLIC cliffhop_game)|cliffhop_render links cliffhop_game'
  'autopilot links the app library|CMakeLists.txt|target_link_libraries(cliffhop_autopilot PUBLIC cliffhop_app)|cliffhop_autopilot links cliffhop_app'
)
failed=0
for entry in "${cases[@]}"; do
    IFS='|' read -r name file text expected <<<"$entry"
    rm -rf "$work/tree" && mkdir "$work/tree"
    cp -r "$root"/{core,render,scene,effects,game,autopilot,app,main.cpp,CMakeLists.txt} "$work/tree/"
    printf '%s\n' "$text" >>"$work/tree/$file"
    if output=$(bash "$check" "$work/tree" 2>&1); then
        echo "FAIL: $name: the check passed"
        failed=1
    elif ! grep -qE "^ERROR: .*$expected" <<<"$output"; then
        echo "FAIL: $name: no line matching '$expected' in:"
        echo "$output"
        failed=1
    else
        echo "ok: $name"
    fi
done
exit $failed

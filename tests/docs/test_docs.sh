#!/usr/bin/env bash
# The docs check passes on this tree, and fails, naming the offence, on copies where what the
# README and docs/ name has changed under them: a script or program renamed, a picture gone, a
# heading renamed, a command of no tool, CI's test command changed, an option or variable renamed.
# Usage: test_docs.sh SOURCE_ROOT
set -euo pipefail
root=$1
check=$root/tests/docs/check_docs.py

/usr/bin/python3 "$check" "$root"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Replaces text in a file of the copy; a case whose text is gone from the tree fails loudly
# instead of passing a check it no longer exercises.
replace() {
    local file=$1 old=$2 new=$3
    grep -qF -- "$old" "$file" || { echo "FAIL: '$old' is no longer in $file; update this case"; return 1; }
    OLD=$old NEW=$new perl -0pi -e 's/\Q$ENV{OLD}\E/$ENV{NEW}/g' "$file"
}

# case name | change made in the copy (run there) | what the failure must say
cases=(
  'script renamed|mv tools/web/serve.sh tools/web/serve-page.sh|README.md:[0-9]+: .bash tools/web/serve.sh. runs no script of tools/'
  'script renamed, named in prose|mv tools/check-layers.sh tools/layers.sh|docs/architecture.md:[0-9]+: tools/check-layers.sh does not exist'
  'program renamed|replace tools/CMakeLists.txt "add_executable(autopilot_table" "add_executable(autopilot_figures"|docs/autopilot.md:[0-9]+: .*build/tools/autopilot_table, which no add_executable'
  'target renamed|replace CMakeLists.txt "add_executable(cliffhop main.cpp)" "add_executable(cliffhop-game main.cpp)"|docs/install.md:[0-9]+: .*builds cliffhop, which is no target'
  'picture removed|rm docs/web.jpg|docs/web.md:[0-9]+: the link to web.jpg leads to no file'
  'heading renamed|replace docs/windows.md "## Figures" "## Times"|docs/performance.md:[0-9]+: the link to windows.md#figures leads to no heading'
  'page file moved|mv web/sw.js web/service-worker.js|docs/web.md:[0-9]+: web/sw.js does not exist'
  'command of no tool|printf "\n    make install\n" >>docs/install.md|docs/install.md:[0-9]+: .make install. runs neither a script nor a program'
  'CI test command changed|replace .ci/run "bash tools/test.sh" "bash tools/test-all.sh"|.ci/run: no longer runs .bash tools/test.sh.'
  'option renamed|replace CMakeLists.txt "option(CLIFFHOP_TOOLS" "option(CLIFFHOP_UTILS"|docs/.*: CLIFFHOP_TOOLS is no option'
  'variable renamed|replace tools/web/deps.sh CLIFFHOP_WEB_CACHE CLIFFHOP_WEB_LIBS|docs/web.md:[0-9]+: CLIFFHOP_WEB_CACHE appears nowhere'
)
failed=0
for entry in "${cases[@]}"; do
    IFS='|' read -r name change expected <<<"$entry"
    rm -rf "$work/tree" && mkdir "$work/tree"
    (cd "$root" && tar -c --exclude='./build*' --exclude=./dist --exclude=./.git --exclude=node_modules .) | tar -x -C "$work/tree"
    if ! (cd "$work/tree" && eval "$change"); then
        failed=1
        continue
    fi
    if output=$(/usr/bin/python3 "$check" "$work/tree" 2>&1); then
        echo "FAIL: $name: the check passed"
        failed=1
    elif ! grep -qE -- "$expected" <<<"$output"; then
        echo "FAIL: $name: the check failed without saying /$expected/:"
        echo "$output"
        failed=1
    else
        echo "ok: $name: $(grep -E -- "$expected" <<<"$output" | head -1)"
    fi
done
exit $failed

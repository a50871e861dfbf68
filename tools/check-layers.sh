#!/usr/bin/env bash
# Checks that the code's folders depend one way: every project include and every link between the
# folder libraries in CMakeLists.txt points down the layers below (never up, never sideways between
# scene and effects). Prints the include graph; exits 1 with one line per offence.
# Usage: tools/check-layers.sh [source root]   (default: this script's project)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

# The layer folders, and what each may include (itself included); main.cpp is the program's entry.
folders=(core render scene effects game autopilot app)
declare -A allowed=(
    [core]="core"
    [render]="core render"
    [scene]="core render scene"
    [effects]="core render effects"
    [game]="core render scene game"
    [autopilot]="core render scene game autopilot"
    [app]="core render scene effects game app"
    [main.cpp]="core app"
)

failures=()
include_pattern='["<]([^">]*)[">]'
declare -A edges=()

may_use() {  # may_use FROM TO
    [[ " ${allowed[$1]} " == *" $2 "* ]]
}

for from in "${folders[@]}" main.cpp; do
    [ -e "$root/$from" ] || continue
    while IFS= read -r hit; do
        file=${hit%%:*}
        rest=${hit#*:}
        line=${rest%%:*}
        [[ ${rest#*:} =~ $include_pattern ]] || continue
        target=${BASH_REMATCH[1]}
        relative=${file#"$root"/}
        if [[ $target == ../* || $target == ./* ]]; then
            failures+=("$relative:$line includes $target by a relative path; name the folder instead")
            continue
        fi
        to=${target%%/*}
        [[ $target == */* && " ${folders[*]} " == *" $to "* ]] || continue
        [ "$from" = "$to" ] || edges["$from -> $to"]=$(( ${edges["$from -> $to"]:-0} + 1 ))
        if ! may_use "$from" "$to"; then
            failures+=("$relative:$line includes $target, but $from may include only: ${allowed[$from]}")
        fi
    done < <(grep -rHnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$root/$from" \
                 --include='*.h' --include='*.cpp' || true)
done

# The folder libraries: cliffhop_library(cliffhop_NAME FOLDER LINKS...) and any later
# target_link_libraries(cliffhop_NAME ...) must name only libraries of allowed folders.
cmake_file=$root/CMakeLists.txt
declare -A folder_of=()
while read -r name folder; do
    folder_of[$name]=$folder
done < <(sed -nE 's/^[[:space:]]*cliffhop_library\((cliffhop_[a-z]+)[[:space:]]+([a-z]+).*/\1 \2/p' "$cmake_file")
while IFS= read -r entry; do
    line=${entry%%:*}
    words=(${entry#*:})
    if [ "${words[0]}" = cliffhop_library ]; then
        target=${words[1]}
        links=("${words[@]:3}")
    else
        target=${words[1]}
        links=("${words[@]:2}")
    fi
    from=${folder_of[$target]:-}
    [ -n "$from" ] || continue
    for link in "${links[@]}"; do
        [[ $link == cliffhop_* ]] || continue
        to=${folder_of[$link]:-}
        if [ -z "$to" ] || ! may_use "$from" "$to" || [ "$from" = "$to" ]; then
            failures+=("CMakeLists.txt:$line: $target links $link, but $from may use only: ${allowed[$from]}")
        fi
    done
done < <(grep -nE '^[[:space:]]*(cliffhop_library|target_link_libraries)\(' "$cmake_file" \
             | sed -E 's/[()]/ /g')

for edge in "${!edges[@]}"; do
    up=
    may_use "${edge%% *}" "${edge##* }" || up="  <- points up"
    printf '%s (%d includes)%s\n' "$edge" "${edges[$edge]}" "$up"
done | sort
if [ ${#failures[@]} -gt 0 ]; then
    printf 'ERROR: %s\n' "${failures[@]}"
    echo "layers: ${#failures[@]} dependencies point up; see CONVENTIONS.md"
    exit 1
fi
echo "layers: every include and library link points down"

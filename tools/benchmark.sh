#!/usr/bin/env bash
# Runs every benchmark and prints its tables: the start-up stages; the frame time of every render
# path at 800 x 600 and 1280 x 720 at the start view (the player held still where a new player
# first sees the level) and at 800 x 600 at a moment of play (the autopilot's fifth swing);
# instruction counts per frame (callgrind; they do not depend on the machine's load); the CPU cost
# of one game update. Times are medians over the runs with the lowest and highest run beside them.
# The moment of play also times the default path with the par run's ghost in view.
# Usage: tools/benchmark.sh [runs]   (default 3)
# Builds frame_bench and update_bench (Release) into $CLIFFHOP_BUILD_DIR (default build/); runs
# under xvfb-run when there is no display; CLIFFHOP_BENCH_CALLGRIND=0 skips the instruction counts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CLIFFHOP_BUILD_DIR:-$root/build}
runs=${1:-3}
frames=20
warmup=6
rounds=3

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target frame_bench update_bench >/dev/null

with_display() {
    if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
        "$@"
    else
        xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
    fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root"

# Median, lowest and highest of the numbers in column $2 of the lines whose first fields match.
aggregate() {
    awk -F'\t' -v kind="$1" -v col="$2" '
        $1 == kind { v[$2] = v[$2] " " $col; if (!($2 in seen)) { seen[$2] = 1; order[++n] = $2 } }
        END {
            for (i = 1; i <= n; ++i) {
                k = split(v[order[i]], a, " ");
                for (x = 1; x <= k; ++x) for (y = x + 1; y <= k; ++y) if (a[y] + 0 < a[x] + 0) { t = a[x]; a[x] = a[y]; a[y] = t }
                med = k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2;
                printf "%s\t%.1f\t%.1f\t%.1f\n", order[i], med, a[1], a[k];
            }
        }'
}

# Markdown rows "| name | median | lowest-highest | CPU median |" for the lines of one kind on
# standard input, in the order frame_bench printed them; $2 and $3 are the wall and CPU columns,
# $4 the number format.
table_rows() {
    local lines
    lines=$(cat)
    join -t $'\t' <(aggregate "$1" "$2" <<< "$lines" | sort -t $'\t' -k1,1) \
                   <(aggregate "$1" "$3" <<< "$lines" | sort -t $'\t' -k1,1) > "$work/table.tsv"
    awk -F'\t' -v kind="$1" '$1 == kind && !seen[$2]++ { print $2 }' <<< "$lines" | while IFS= read -r name; do
        awk -F'\t' -v n="$name" -v f="$4" '$1 == n { printf "| %s | " f " | " f "-" f " | " f " |\n", $1, $2, $3, $4, $5 }' "$work/table.tsv"
    done
}

echo "CliffHop benchmark: $runs runs per window size; each run $rounds rounds of $frames frames per path"
renderer=""
for size in "800 600" "1280 720"; do
    tag=${size/ /x}
    for run in $(seq "$runs"); do
        # shellcheck disable=SC2086
        passes=""
        [ "$tag" = 800x600 ] && passes=--passes
        with_display "$build/tools/frame_bench" $size $frames $warmup $rounds --tsv $passes > "$work/$tag-$run.txt"
        if [ "$tag" = 800x600 ]; then
            with_display "$build/tools/frame_bench" $size $frames $warmup $rounds --tsv --view play --ghost \
                --only default,default-ghost,bloom,motion-blur,bloom-off,shadow-map,wireframe > "$work/play-$run.txt"
            awk -F'\t' '$1 == "path"' "$work/play-$run.txt" >> "$work/800x600-play.tsv"
        fi
        awk -F'\t' '$1 == "stage" || $1 == "path" || $1 == "pass" || $1 == "info"' "$work/$tag-$run.txt" >> "$work/$tag.tsv"
    done
    [ -n "$renderer" ] || renderer=$(awk -F'\t' '$1 == "info" && !seen[$2]++ { printf "%s%s", sep, $3; sep = ", " }' "$work/$tag.tsv")
done

echo
echo "Machine: $(nproc) CPUs, $(lscpu | sed -n 's/^Model name: *//p' | head -1); $renderer"
load=$(cut -d' ' -f1-3 /proc/loadavg)
echo "Load average at the end of the frame runs: $load"

echo
echo "Start-up at 800 x 600 (wall ms: median, lowest-highest of $runs runs; CPU ms median)"
echo
echo "| stage | ms | range | CPU ms |"
echo "|---|---:|---:|---:|"
table_rows stage 3 4 "%.0f" < "$work/800x600.tsv"

for tag in 800x600 1280x720 800x600-play; do
    echo
    if [ "$tag" = 800x600-play ]; then
        echo "Frame time at 800 x 600 at a moment of play (the autopilot's fifth swing, looking down the canyon)"
    else
        echo "Frame time at ${tag/x/ x }, the start view (ms: median of the runs' medians, lowest-highest run; p90 and CPU ms medians)"
    fi
    echo
    echo "| render path | median ms | range | p90 ms | CPU ms | fps |"
    echo "|---|---:|---:|---:|---:|---:|"
    aggregate path 3 < "$work/$tag.tsv" > "$work/median.tsv"
    aggregate path 4 < "$work/$tag.tsv" > "$work/p90.tsv"
    aggregate path 7 < "$work/$tag.tsv" > "$work/cpu.tsv"
    paste "$work/median.tsv" "$work/p90.tsv" "$work/cpu.tsv" |
        awk -F'\t' '{ printf "| %s | %.1f | %.1f-%.1f | %.1f | %.1f | %.1f |\n", $1, $2, $3, $4, $6, $10, 1000 / $2 }'
    awk -F'\t' '$1 ~ /^default/ { d = $2 } $1 ~ /naive blur/ { n = $2 } $1 ~ /one read/ { f = $2 } $1 ~ /bilinear/ { r = $2 }
        $1 ~ /^bloom off/ { b = $2 } $1 ~ /^reference: lit/ { l = $2 } $1 ~ /^ghost in view/ { g = $2 }
        END {
            if (n > 0) printf "\ndefault / naive-blur reference: %.0f%%; one-read floor / naive: %.0f%%; bilinear-read blur / naive: %.0f%%\n", 100 * d / n, 100 * f / n, 100 * r / n;
            if (l > 0) printf "bloom off / plain lit reference: %.0f%%\n", 100 * b / l;
            if (g > 0) printf "ghost in view / default: %.1f%%\n", 100 * g / d;
        }' "$work/median.tsv"
done

echo
echo "Default path at 800 x 600, pass by pass (each pass finished before the next; ms: median of the runs' medians, lowest-highest run)"
echo
echo "| pass | median ms | range | CPU ms |"
echo "|---|---:|---:|---:|"
table_rows pass 3 5 "%.1f" < "$work/800x600.tsv"

if [ "${CLIFFHOP_BENCH_CALLGRIND:-1}" != "0" ] && command -v valgrind >/dev/null; then
    echo
    echo "Instructions per frame at 800 x 600 (callgrind, all threads; the same on every run)"
    echo
    echo "| render path | million instructions |"
    echo "|---|---:|"
    cg_frames=2
    with_display valgrind --tool=callgrind --smc-check=all-non-file --callgrind-out-file="$work/cg.%p" \
        "$build/tools/frame_bench" 800 600 $cg_frames 2 --callgrind > "$work/cg.txt" 2>&1
    for f in "$work"/cg.*.*; do
        name=$(sed -n 's/^desc: Trigger: Client Request: //p' "$f")
        count=$(sed -n 's/^summary: //p' "$f")
        if [ -n "$name" ] && [ "$name" != "warm-up" ] && [ -n "$count" ]; then printf "%s\t%s\t%s\n" "${f##*.}" "$name" "$count"; fi
    done | sort -n | awk -F'\t' -v f=$cg_frames '{ printf "| %s | %.0f |\n", $2, $3 / f / 1e6 }'
fi

echo
echo "One game update (level without GL, 60 Hz steps: controls, every object, sun, game-over test)"
echo
"$build/tools/update_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null |
    awk -F',' '$1 ~ /_median"?$/ { gsub(/"/, "", $1); sub(/_median$/, "", $1); printf "%s: %.0f ns CPU (median of 5)\n", $1, $4 }'
if command -v valgrind >/dev/null; then
    steps=600
    count=$(valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$work/update.cg" \
        "$build/tools/update_bench" --steps $steps 2>&1 | sed -n 's/.*Collected : //p')
    echo "callgrind: $((count / steps)) instructions per update (the first $steps frames, turning camera)"
fi

#!/usr/bin/env bash
# Makes the desktop icons (PNG, hicolor sizes) from the game's own picture, docs/cliffhop.jpg:
# its centred square, scaled down. The icons are committed; run again after the picture changes.
# Metadata and time stamps are stripped so the same picture gives the same files.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
for size in 48 64 128 256; do
    out="$root/packaging/icons/${size}x${size}/cliffhop.png"
    mkdir -p "$(dirname "$out")"
    convert "$root/docs/cliffhop.jpg" -gravity center -crop 600x600+0+0 +repage \
        -filter Lanczos -resize "${size}x${size}" -strip -define png:exclude-chunks=date,time \
        "PNG24:$out"
    echo "$out"
done

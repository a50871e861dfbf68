#!/usr/bin/env bash
# Copies the asset tree for the page's pack, smaller where nothing the game reads changes: each
# PNG recompressed losslessly with optipng, keeping its colour type and bit depth, so FreeImage
# decodes the same pixels in the same format; and the font cut to the characters the game loads
# (codes 0 to 127, render/TextShader.cpp) with their outlines, hinting and names, so FreeType
# draws the same glyphs. A missing tool leaves those files as they are. tests/web/test_pack.py
# checks both against the tree.
# Usage: pack-tree.sh TREE OUTPUT
set -euo pipefail
tree=$1 out=$2
rm -rf "$out.part"
cp -r "$tree" "$out.part"
if command -v optipng >/dev/null; then
  find "$out.part" -name '*.png' -print0 | xargs -0 -n4 -P"$(nproc)" optipng -quiet -o2 -nx -strip all
fi
if /usr/bin/python3 -c "import fontTools.subset" 2>/dev/null; then
  for font in "$out.part"/fonts/*.ttf; do
    /usr/bin/python3 -m fontTools.subset "$font" --unicodes=U+0000-007F --notdef-outline --hinting --name-IDs='*' \
      --name-languages='*' --output-file="$font.cut"
    mv "$font.cut" "$font"
  done
fi
rm -rf "$out"
mv "$out.part" "$out"

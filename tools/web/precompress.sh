#!/usr/bin/env bash
# Writes precompressed copies of a page file beside it, for a server that sends them to browsers
# that accept them (tools/web/serve.py; nginx's gzip_static and brotli_static, docs/web.md):
# FILE.gz with zopfli where it is installed (gzip's format, a few per cent smaller) or gzip -9,
# and FILE.br with brotli where it is installed. Each copy is written aside and then renamed, so a
# server never sends half a copy, and it is newer than its file (a server sends no older copy).
# Usage: precompress.sh FILE
set -euo pipefail
file=$1
if command -v zopfli >/dev/null; then
  zopfli --i5 -c "$file" >"$file.gz.part"
else
  gzip -9 -n -c "$file" >"$file.gz.part"
fi
mv "$file.gz.part" "$file.gz"
if command -v brotli >/dev/null; then
  brotli -q 11 -c "$file" >"$file.br.part"
  mv "$file.br.part" "$file.br"
else
  rm -f "$file.br"
fi

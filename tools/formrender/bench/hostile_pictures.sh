#!/usr/bin/env bash
# Time and peak memory of orvane-render drawing, at 600 dpi to PDF, a form
# of one picture box (80 × 50 mm) holding each small file of a
# huge or hostile picture that platform/picture/tests/make_pictures.py
# writes: the white 16384 × 16384 PNG and fax page, 16384 strips sharing
# one row, JBIG with a 2^30-pixel header, one byte of data in each
# compression that packs a page into almost nothing.
#
#   tools/formrender/bench/hostile_pictures.sh <build folder>
#
# Prints one line a file: its size, the program's exit status, seconds
# (wall clock) and peak resident memory in MB, each the worst of three runs;
# the first line, an empty file that draws nothing, is the cost of the rest
# of the page.
set -euo pipefail

build=$(cd "${1:?usage: hostile_pictures.sh <build folder>}" && pwd)
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 "$source_dir/platform/picture/tests/make_pictures.py" "$work" >/dev/null
source "$source_dir/tools/formrender/bench/box_form.sh"
box_form "$build" "$work"

printf '%-22s %9s %5s %8s %8s\n' file bytes exit seconds MB
: >"$work/empty"
for name in empty white-huge.png white-fax.tif shared-strips.tif jbig.tif one-byte-fax.tif one-byte-jpeg.tif \
  one-byte-lzma.tif one-byte-zstd.tif one-byte-webp.tif huge.png huge.jpg huge.tif; do
  cp "$work/$name" "$work/picture"
  worst_s=0 worst_mb=0 status=0
  for _ in 1 2 3; do
    status=0
    /usr/bin/time -f '%e %M' -o "$work/time" "$build/bin/orvane-render" --dpi 600 --pdf "$work/out.pdf" "$work/box.FVF" >/dev/null 2>&1 || status=$?
    read -r s kb <"$work/time"
    worst_s=$(awk -v a="$worst_s" -v b="$s" 'BEGIN { print (b > a ? b : a) }')
    worst_mb=$(awk -v a="$worst_mb" -v b="$kb" 'BEGIN { m = b / 1024; print (m > a ? m : a) }')
  done
  printf '%-22s %9d %5d %8.2f %8.0f\n' "$name" "$(stat -c %s "$work/$name")" "$status" "$worst_s" "$worst_mb"
done

#!/usr/bin/env bash
# Time and peak memory of orvane-render drawing, at 600 dpi, a form of one
# picture box (80 × 50 mm) holding each metafile that
# platform/gdi/tests/make_metafiles.py writes: 170,000 object-creating
# records never deleted, a 100,000-point polyline under a pen 3 and 300
# times as wide as the picture (EMF; the first as a WMF too), pens two
# billion units wide, a path saved 100,000 times, and an ordinary wide-pen
# zigzag.
#
#   tools/formrender/bench/hostile_metafiles.sh <build folder>
#
# Prints one line a file: its size, then for a PNG page and for a PDF the
# program's exit status, seconds (wall clock) and peak resident memory in
# MB, each the worst of three runs; the first line, an empty file that
# draws nothing, is the cost of the rest of the page. The program runs with
# its address space capped at 4 GB, so that a run that would take all the
# machine's memory ends (a status above 128 is the signal that ended it).
set -euo pipefail

build=$(cd "${1:?usage: hostile_metafiles.sh <build folder>}" && pwd)
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 "$source_dir/platform/gdi/tests/make_metafiles.py" "$work"
source "$source_dir/tools/formrender/bench/box_form.sh"
box_form "$build" "$work"

# Worst of three runs of one output: "status seconds MB".
measure() {
  local worst_s=0 worst_mb=0 status=0
  for _ in 1 2 3; do
    status=0
    /usr/bin/time -f '%e %M' -o "$work/time" /bin/sh -c 'ulimit -v 4194304 && exec "$@"' sh \
      "$build/bin/orvane-render" --dpi 600 "$@" "$work/box.FVF" >/dev/null 2>&1 || status=$?
    # A run ended by a signal has a line saying so before the figures.
    read -r s kb < <(tail -n 1 "$work/time")
    worst_s=$(awk -v a="$worst_s" -v b="$s" 'BEGIN { print (b > a ? b : a) }')
    worst_mb=$(awk -v a="$worst_mb" -v b="$kb" 'BEGIN { m = b / 1024; print (m > a ? m : a) }')
  done
  printf '%5d %8.2f %8.0f' "$status" "$worst_s" "$worst_mb"
}

printf '%-16s %9s | %5s %8s %8s | %5s %8s %8s\n' file bytes exit 'png s' MB exit 'pdf s' MB
: >"$work/empty"
for name in empty palettes.wmf wide-pen.emf wider-pen.emf wide-pen.wmf wide-pens.emf saved-path.emf wide-zigzag.emf; do
  cp "$work/$name" "$work/picture"
  printf '%-16s %9d | %s | %s\n' "$name" "$(stat -c %s "$work/$name")" \
    "$(measure --png "$work/out.png")" "$(measure --pdf "$work/out.pdf")"
done

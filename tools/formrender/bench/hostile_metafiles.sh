#!/usr/bin/env bash
# Processor time and peak memory of orvane-render drawing, at 600 dpi, a
# form of one picture box holding each metafile that
# platform/gdi/tests/make_metafiles.py writes: 170,000 object-creating
# records never deleted, a 100,000-point polyline under a pen 3 and 300
# times as wide as the picture (EMF; the first as a WMF too), pens two
# billion units wide, a path saved 100,000 times, 40,000 rectangles over
# the picture, 28,000 lines under a pen as wide as the picture, one record
# of 60,000 such lines, a clipping of 5,000 teeth over 40,000 small
# rectangles, an ordinary wide-pen zigzag and a dashed spiral of 5,000
# points; the kanji of a page written into a path (108,000 and 425,000 of
# them), 160,000 and 636,000 small bold kanji over one another, kanji of
# fonts stretched 2 to 100 times their width, bold kanji in a font of a new
# escapement at every text (40 or 2 to a text), an A4 page of 9,280 kanji in
# the bold and the regular weight, and an illustration of 3,000 large
# overlapping shapes.
#
#   tools/formrender/bench/hostile_metafiles.sh <build folder> [box|page|a3|twenty]
#
# The box is 80 × 50 mm, or with "page" the whole A4 sheet, or with "a3"
# the whole sheet of an A3 form, or with "twenty" twenty such boxes of the
# file on one page. Prints one line
# a file: its size, then for a PNG page and for a PDF the program's exit
# status, processor seconds (user and system) and peak resident memory in
# MB, each the worst of the runs, and how many boxes drew the placeholder; the first line, an empty file that draws
# nothing, is the cost of the rest of the page. The program runs with its
# address space capped at 4 GB and its processor time at $CPU_CAP seconds
# (default 300), so that a run that would take all the machine's memory or
# time ends (a status above 128 is the signal that ended it). FILES names
# the files to draw (all unless given, the empty file always first) and RUNS
# how many runs each figure is the worst of (3 unless given).
set -euo pipefail

build=$(cd "${1:?usage: hostile_metafiles.sh <build folder> [box|page|a3|twenty]}" && pwd)
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
cpu_cap=${CPU_CAP:-300}
runs=${RUNS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 "$source_dir/platform/gdi/tests/make_metafiles.py" "$work"
source "$source_dir/tools/formrender/bench/box_form.sh"
box_form "$build" "$work" "${2:-box}"

# Worst of the runs of one output: "status seconds MB placeholders".
measure() {
  local worst_s=0 worst_mb=0 status=0
  for _ in $(seq "$runs"); do
    status=0
    /usr/bin/time -f '%U %S %M' -o "$work/time" /bin/sh -c 'ulimit -v 4194304 && ulimit -t "$0" && exec "$@"' "$cpu_cap" \
      "$build/bin/orvane-render" --dpi 600 "$@" "$work/box.FVF" >"$work/log" 2>&1 || status=$?
    # A run ended by a signal has a line saying so before the figures.
    read -r user system kb < <(tail -n 1 "$work/time")
    worst_s=$(awk -v a="$worst_s" -v u="$user" -v s="$system" 'BEGIN { b = u + s; print (b > a ? b : a) }')
    worst_mb=$(awk -v a="$worst_mb" -v b="$kb" 'BEGIN { m = b / 1024; print (m > a ? m : a) }')
  done
  printf '%5d %8.2f %8.0f %4d' "$status" "$worst_s" "$worst_mb" "$(grep -c 'not readable' "$work/log" || true)"
}

printf '%-19s %9s | %5s %8s %8s %4s | %5s %8s %8s %4s\n' file bytes exit 'png cpu' MB held exit 'pdf cpu' MB held
: >"$work/empty"
all="palettes.wmf wide-pen.emf wider-pen.emf wide-pen.wmf wide-pens.emf saved-path.emf page-rects.emf
  wide-lines.emf wide-polylines.emf clip-comb.emf wide-zigzag.emf dashed-spiral.emf text-path.emf
  text-path-large.emf bold-text.emf bold-text-large.emf stretched-text.emf stretched-text-moderate.emf
  turning-bold-text.emf turning-bold-words.emf bold-kanji-page.emf kanji-page.emf illustration.emf"
for name in empty ${FILES:-$all}; do
  cp "$work/$name" "$work/picture"
  printf '%-19s %9d | %s | %s\n' "$name" "$(stat -c %s "$work/$name")" \
    "$(measure --png "$work/out.png")" "$(measure --pdf "$work/out.pdf")"
done

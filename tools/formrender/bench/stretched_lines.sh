#!/usr/bin/env bash
# Lines a pixel wide on label boxes drawn one by one: orvane-render draws an
# A4 form of 20 boxes of 40 × 30 mm (rows of five, 1 mm apart across and
# 15 mm down), each 0.1 mm narrower than the one before, holding
# platform/gdi/tests/make_metafiles.py's grid (49 lines across and 49 down,
# a device pixel wide), to a PNG page at 300 dpi and to a PDF at 600 dpi
# (read back by pdftoppm at 600 dpi, unsmoothed). One line an output: the
# processor seconds (user and system), then how many of the 49 lines across
# a box show as two grey pixels rather than one black one, over the twenty
# boxes and in the box that shows most.
#
#   tools/formrender/bench/stretched_lines.sh <build folder>
set -euo pipefail

build=$(cd "${1:?usage: stretched_lines.sh <build folder>}" && pwd)
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 "$source_dir/platform/gdi/tests/make_metafiles.py" "$work" grid.emf
/usr/bin/python3 "$source_dir/tools/formrender/bench/picture_boxes_form.py" "$work/grid.xml" grid.emf 20 \
  40 30 41 45 3 10 0.1
"$build/bin/orvane-formc" compile "$work/grid.xml" "$work/grid.FVF" >/dev/null

# count <image> <dpi>: "doubled-of-980 most-in-a-box" for the twenty boxes.
count() {
  /usr/bin/python3 - "$1" "$2" <<'PY'
import sys
from PIL import Image

image = Image.open(sys.argv[1]).convert("L")
dpi = int(sys.argv[2])
pixels = image.load()
px = lambda mm: int(mm * dpi / 25.4)
total, most = 0, 0
for i in range(20):
    left, top = px(3 + i % 5 * 41), px(10 + i // 5 * 45)
    right, bottom = left + px(40 - i * 0.1), top + px(30)
    # The row between the lines down that crosses the fewest dark pixels.
    rows = range(top + (bottom - top) // 4, bottom - (bottom - top) // 4)
    row = min(rows, key=lambda y: sum(pixels[x, y] < 250 for x in range(left + 1, right - 1)))
    doubled, run = 0, []
    for x in range(left + 1, right):
        value = pixels[x, row] if x < right - 1 else 255
        if value < 250:
            run.append(value)
            continue
        # A line shown as two or more pixels none of which is black.
        doubled += len(run) >= 2 and min(run) > 64
        run = []
    total += doubled
    most = max(most, doubled)
print(total, most)
PY
}

seconds() { awk '{ print $1 + $2 }' "$work/time"; }

printf '%-8s | %6s | %s\n' output cpu 'lines as two grey pixels: of 980 / most in a box of 49'
/usr/bin/time -f '%U %S' -o "$work/time" "$build/bin/orvane-render" --dpi 300 --png "$work/page.png" "$work/grid.FVF" \
  >/dev/null 2>&1
read -r total most < <(count "$work/page.png" 300)
printf '%-8s | %6.2f | %d / %d\n' "png 300" "$(seconds)" "$total" "$most"
/usr/bin/time -f '%U %S' -o "$work/time" "$build/bin/orvane-render" --dpi 600 --pdf "$work/page.pdf" "$work/grid.FVF" \
  >/dev/null 2>&1
pdftoppm -r 600 -aa no -aaVector no -png -singlefile "$work/page.pdf" "$work/pdf-page"
read -r total most < <(count "$work/pdf-page.png" 600)
printf '%-8s | %6.2f | %d / %d\n' "pdf 600" "$(seconds)" "$total" "$most"

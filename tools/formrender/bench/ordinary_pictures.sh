#!/usr/bin/env bash
# Ordinary pictures as shops get them (EMF and WMF saved by a drawing
# program: platform/gdi/tests/data/make_ordinary_pictures.py, which needs
# inkscape) drawn by orvane-render in a form of one box of 30, 45 or 190 mm
# at 300 and 600 dpi, to a PNG page and to a PDF; then a page of 40 logos
# at 600 dpi. One line a drawing: the processor seconds (user and system)
# of the program for each output and how many pictures it drew as the
# placeholder; the last line counts the placeholders of them all.
#
#   tools/formrender/bench/ordinary_pictures.sh <build folder>
#
# platform/gdi's metafile_charge gives the same drawings' cost with and
# without the allowance of painting, and what it charges.
set -euo pipefail

build=$(cd "${1:?usage: ordinary_pictures.sh <build folder>}" && pwd)
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 "$source_dir/platform/gdi/tests/data/make_ordinary_pictures.py" "$work"

# form <name> <picture> <box mm, whole> [count]: an A4 form of square boxes.
form() {
  /usr/bin/python3 "$source_dir/tools/formrender/bench/picture_boxes_form.py" "$work/$1.xml" "$2" "${4:-1}" \
    "$3" "$3" $(($3 + 4)) $(($3 + 4)) 10 10
  "$build/bin/orvane-formc" compile "$work/$1.xml" "$work/$1.FVF" >/dev/null
}

# render <form> <dpi> <png|pdf>: "seconds placeholders"
render() {
  /usr/bin/time -f '%U %S' -o "$work/time" "$build/bin/orvane-render" --dpi "$2" "--$3" "$work/out.$3" \
    "$work/$1.FVF" >"$work/log" 2>&1
  read -r user system <"$work/time"
  printf '%.2f %d\n' "$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')" "$(grep -c 'not readable' "$work/log" || true)"
}

total=0
printf '%-14s %4s %4s | %8s %5s | %8s %5s\n' file mm dpi 'png cpu' held 'pdf cpu' held
for picture in map.emf map.wmf logo.emf logo.wmf badge.emf badge.wmf lettering.emf lettering.wmf chart.emf chart.wmf; do
  for mm in 30 45 190; do
    form box "$picture" "$mm"
    for dpi in 300 600; do
      read -r png_s png_held < <(render box "$dpi" png)
      read -r pdf_s pdf_held < <(render box "$dpi" pdf)
      total=$((total + png_held + pdf_held))
      printf '%-14s %4d %4d | %8.2f %5d | %8.2f %5d\n' "$picture" "$mm" "$dpi" "$png_s" "$png_held" "$pdf_s" "$pdf_held"
    done
  done
done
form forty logo.wmf 34 40
read -r png_s png_held < <(render forty 600 png)
read -r pdf_s pdf_held < <(render forty 600 pdf)
total=$((total + png_held + pdf_held))
printf '%-14s %4s %4d | %8.2f %5d | %8.2f %5d\n' "40 logos" 34 600 "$png_s" "$png_held" "$pdf_s" "$pdf_held"
echo "placeholders: $total"

#!/usr/bin/env bash
# Time and peak memory of orvane-render drawing, at 600 dpi to PDF, forms
# holding small files of huge or hostile pictures:
#
# - box: one picture box of 80 × 50 mm on a page of 12 × 12 inches,
#   holding in turn each file
#   platform/picture/tests/make_pictures.py writes (the white 16384 × 16384
#   PNG and fax page, 16384 strips sharing one row, JBIG with a 2^30-pixel
#   header, one byte of data in each compression that packs a page into
#   almost nothing, a run-length BMP and an EMF holding it), each JPEG
#   platform/picture/bench/write_hostile_jpegs writes (thousands of empty
#   scans, a picture of 2^28 pixels in 104 bytes) and each PNG
#   make_hostile_pictures.py writes (interlaced white page, a megabyte of
#   text chunks or of compressed data past the image);
# - page: one box covering that page, upright and turned (direction 2);
# - sixteen: sixteen such boxes naming the same file;
# - poster: a box covering a page of 27 × 27 inches.
#
#   tools/formrender/bench/hostile_pictures.sh <build folder> [name pattern]
#
# Prints one line a form and file: the file's size, the program's exit
# status, seconds (wall clock) and peak resident memory in MB, each the
# worst of three runs; the first line, an empty file that draws nothing, is
# the cost of the rest of the page. A pattern (grep -E) keeps only the lines
# whose "form file" it matches.
set -euo pipefail

build=$(cd "${1:?usage: hostile_pictures.sh <build folder> [pattern]}" && pwd)
pattern=${2:-.}
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 "$source_dir/platform/picture/tests/make_pictures.py" "$work" >/dev/null
/usr/bin/python3 "$source_dir/tools/formrender/bench/make_hostile_pictures.py" "$work"
"$build/bench/write_hostile_jpegs" "$work"

# form NAME PAPER-INCHES BOX-MM DIRECTION COUNT: COUNT boxes of BOX-MM
# square (0: the whole paper) naming "picture", compiled to NAME.FVF.
form() {
  local name=$1 inches=$2 box_mm=$3 direction=$4 count=$5
  local paper=$((inches * 1440000)) objects=""
  local side=$((box_mm * 56693)) x=1440000 y=1440000 w h
  if [ "$box_mm" = 0 ]; then side=$paper x=0 y=0; fi
  w=$side h=$side
  if [ "$box_mm" = 80 ]; then h=2834646; fi
  for i in $(seq 1 "$count"); do
    objects+="<FvImage Name=\"絵$i\" FileName=\"picture\" Direction=\"$direction\" StartX=\"$x\" StartY=\"$y\" Width=\"$w\" Height=\"$h\"/>"
  done
  cat >"$work/$name.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<FvFedObject>
  <FvFormInfo Name="絵" PaperSize="256" PaperWidth="$paper" PaperLength="$paper" Orientation="1" CreateTime="2025/04/01 10:00:00" UpdateTime="2025/04/01 10:00:00" EditorVersion="8,0,5"/>
  <FvLayer Name="絵">$objects</FvLayer>
</FvFedObject>
XML
  "$build/bin/orvane-formc" compile "$work/$name.xml" "$work/$name.FVF"
}
form box 12 80 1 1
form page 12 0 1 1
form page-turned 12 0 2 1
form sixteen 12 0 1 16
form poster 27 0 1 1

measure() {
  local form=$1 name=$2
  printf '%s %s' "$form" "$name" | grep -Eq -- "$pattern" || return 0
  cp "$work/$name" "$work/picture"
  local worst_s=0 worst_mb=0 status=0 s kb
  for _ in 1 2 3; do
    status=0
    /usr/bin/time -f '%e %M' -o "$work/time" "$build/bin/orvane-render" --dpi 600 --pdf "$work/out.pdf" "$work/$form.FVF" >/dev/null 2>&1 || status=$?
    read -r s kb <"$work/time"
    worst_s=$(awk -v a="$worst_s" -v b="$s" 'BEGIN { print (b > a ? b : a) }')
    worst_mb=$(awk -v a="$worst_mb" -v b="$kb" 'BEGIN { m = b / 1024; print (m > a ? m : a) }')
  done
  printf '%-12s %-26s %9d %5d %8.2f %8.0f\n' "$form" "$name" "$(stat -c %s "$work/$name")" "$status" "$worst_s" "$worst_mb"
}

printf '%-12s %-26s %9s %5s %8s %8s\n' form file bytes exit seconds MB
: >"$work/empty"
for name in empty white-huge.png white-fax.tif shared-strips.tif jbig.tif one-byte-fax.tif one-byte-jpeg.tif \
  one-byte-lzma.tif one-byte-zstd.tif one-byte-webp.tif huge.png huge.jpg huge.tif rle8-red-blue.bmp \
  rle8-red-blue.emf progressive-arith-1000.jpg progressive-arith-3000.jpg progressive-arith-stray.jpg \
  progressive-huffman.jpg scans-4096.jpg \
  arith-26400x10168.jpg colour-8000.jpg interlaced-white.png text-chunks.png ztxt-chunks.png extra-data.png; do
  measure box "$name"
done
for form in page page-turned sixteen; do
  for name in white-fax.tif interlaced-white.png arith-26400x10168.jpg colour-8000.jpg; do measure "$form" "$name"; done
done
measure poster interlaced-white.png

#!/usr/bin/env bash
# A label sheet of one picture: orvane-render draws an A4 form of one label
# box of 40 × 30 mm holding the file, then forms of 20 and 30 such boxes
# (rows of five, 1 mm apart across and 15 mm down) and of 40 (3 mm down),
# and one of 20 boxes drawn one by one, each 0.1 mm narrower than the one
# before, to a PDF at 600 dpi (as a print job draws its pages) and to a PNG
# page at 300 and 600 dpi. One line an output: for each sheet the processor
# seconds (user and system), the peak resident memory in MB and how many
# boxes drew the placeholder; then how many times the one box's seconds
# the sheets of twenty, of forty and of twenty drawn one by one took, and
# the outputs' sizes in MB.
#
#   tools/formrender/bench/label_sheet.sh <build folder> [FILE.emf|FILE.wmf]
#
# The file is platform/gdi/tests/make_metafiles.py's bouquet unless one is
# given. RUNS (3 unless given) is how many runs each figure is the least
# of.
set -euo pipefail

build=$(cd "${1:?usage: label_sheet.sh <build folder> [FILE]}" && pwd)
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
runs=${RUNS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -n "${2:-}" ]; then
  cp "$2" "$work/picture"
else
  /usr/bin/python3 "$source_dir/platform/gdi/tests/make_metafiles.py" "$work" bouquet.emf
  mv "$work/bouquet.emf" "$work/picture"
fi

# sheet <name> <count> [narrower [down]]: writes labels-<name>.FVF.
sheet() {
  /usr/bin/python3 "$source_dir/tools/formrender/bench/picture_boxes_form.py" "$work/labels-$1.xml" picture "$2" \
    40 30 41 "${4:-45}" 3 10 "${3:-0}"
  "$build/bin/orvane-formc" compile "$work/labels-$1.xml" "$work/labels-$1.FVF" >/dev/null
}

# render <name> <dpi> <png|pdf>: "seconds MB placeholders output-MB", the least of the runs.
render() {
  local best_s= best_mb= held=0 size=0
  for _ in $(seq "$runs"); do
    /usr/bin/time -f '%U %S %M' -o "$work/time" "$build/bin/orvane-render" --dpi "$2" "--$3" "$work/out.$3" \
      "$work/labels-$1.FVF" >"$work/log" 2>&1
    read -r user system kb <"$work/time"
    best_s=$(awk -v a="$best_s" -v u="$user" -v s="$system" 'BEGIN { b = u + s; print (a == "" || b < a ? b : a) }')
    best_mb=$(awk -v a="$best_mb" -v k="$kb" 'BEGIN { m = k / 1024; print (a == "" || m < a ? m : a) }')
    held=$(grep -c 'picture "' "$work/log" || true)
    size=$(stat -c %s "$work/out.$3")
  done
  printf '%s %s %s %s\n' "$best_s" "$best_mb" "$held" "$(awk -v b="$size" 'BEGIN { print b / 1048576 }')"
}

sheet 1 1
sheet 20 20
sheet 30 30
sheet 40 40 0 33
sheet narrowing 20 0.1
printf '%-8s | %6s %5s %4s | %6s %5s %4s | %6s %5s %4s | %6s %5s %4s | %6s %5s %4s | %5s %5s %5s | %s\n' output \
  '1 cpu' MB held '20 cpu' MB held '30 cpu' MB held '40 cpu' MB held '20n cpu' MB held '20/1' '40/1' '20n/1' \
  'MB out: 1 / 20 / 40 / 20n'
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { print a / b }'; }
for output in "600 pdf" "300 png" "600 png"; do
  read -r dpi kind <<<"$output"
  read -r s1 m1 h1 o1 < <(render 1 "$dpi" "$kind")
  read -r s20 m20 h20 o20 < <(render 20 "$dpi" "$kind")
  read -r s30 m30 h30 o30 < <(render 30 "$dpi" "$kind")
  read -r s40 m40 h40 o40 < <(render 40 "$dpi" "$kind")
  read -r sn mn hn on < <(render narrowing "$dpi" "$kind")
  printf '%-8s | %6.2f %5.0f %4d | %6.2f %5.0f %4d | %6.2f %5.0f %4d | %6.2f %5.0f %4d | %6.2f %5.0f %4d | %5.1f %5.1f %5.1f | %.2f / %.2f / %.2f / %.2f\n' \
    "$kind $dpi" "$s1" "$m1" "$h1" "$s20" "$m20" "$h20" "$s30" "$m30" "$h30" "$s40" "$m40" "$h40" "$sn" "$mn" "$hn" \
    "$(ratio "$s20" "$s1")" "$(ratio "$s40" "$s1")" "$(ratio "$sn" "$s1")" "$o1" "$o20" "$o40" "$on"
done

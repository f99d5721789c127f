#!/usr/bin/env bash
# What a print and a render killed with SIGKILL leave in the work folder,
# and what the next print, render or start of the program removes of it.
#
#   platform/printing/bench/killed_job_work_files.sh <build folder>
#
# Each program runs with the system's temporary folder (TMPDIR) pointed at
# a folder of its own, where its work files go (a viewer's print takes the
# control's WorkPath, empty here). Once the work files there pass KILL_MB
# (26 unless given) the program is killed; then the next one runs in the
# same folder. The work files counted are the print jobs' and documents'
# folders ("orvane-print-*", "orvane-pdf-*") and the engine's work files
# ("~FE*"); the benchmark's own pictures are not. One line a step: the
# folders and files there and their MB.
#   viewer   view_print_memory_bench 5 emf (five pages of different scans
#            printed by a viewer control to the local PDF queue), killed;
#            then view_print_memory_bench 1 emf, the next print
#   render   orvane-render of a form of eight different scans to a PDF at
#            600 dpi, killed; then the same render again
#   start    after a killed print, startup_bench (the program's start) in
#            the same folder
# Needs the local CUPS of scripts/test-services.
set -euo pipefail

build=$(cd "${1:?usage: killed_job_work_files.sh <build folder>}" && pwd)
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
kill_mb=${KILL_MB:-26}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=offscreen

# left <folder>: "N folders, M files, X MB" of the work files there.
left() {
  local folders files kb
  folders=$(find "$1" -maxdepth 1 -type d \( -name 'orvane-print-*' -o -name 'orvane-pdf-*' \) | wc -l)
  files=$(find "$1" -maxdepth 1 -type f -name '~FE*' | wc -l)
  kb=$(find "$1" -maxdepth 1 \( -name 'orvane-print-*' -o -name 'orvane-pdf-*' -o -name '~FE*' \) \
    -exec du -sk {} + 2>/dev/null | awk '{ s += $1 } END { print s + 0 }')
  printf '%d folders, %d files, %.1f MB' "$folders" "$files" "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')"
}

# killed <folder> <command...>: runs the command with TMPDIR=<folder> and
# kills it once its work files there pass KILL_MB; "" when it ended first.
killed() {
  local folder=$1
  shift
  TMPDIR=$folder "$@" >/dev/null 2>&1 &
  local pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    local kb
    kb=$(find "$folder" -maxdepth 1 \( -name 'orvane-print-*' -o -name 'orvane-pdf-*' \) -exec du -sk {} + \
      2>/dev/null | awk '{ s += $1 } END { print s + 0 }')
    if [ "$kb" -ge $((kill_mb * 1024)) ]; then
      kill -9 "$pid"
      wait "$pid" 2>/dev/null || true
      return 0
    fi
    sleep 0.02
  done
  wait "$pid" 2>/dev/null || true
  echo "(ended before it was killed) "
}

viewer=$scratch/viewer
mkdir "$viewer"
printf 'viewer  killed:      %s%s\n' "$(killed "$viewer" "$build/bench/view_print_memory_bench" 5 emf)" "$(left "$viewer")"
TMPDIR=$viewer "$build/bench/view_print_memory_bench" 1 emf >/dev/null 2>&1 || true
printf 'viewer  next print:  %s\n' "$(left "$viewer")"

render=$scratch/render
mkdir "$render" "$scratch/pictures"
/usr/bin/python3 "$source_dir/platform/gdi/tests/make_scans.py" "$scratch/pictures" 8 emf >/dev/null
/usr/bin/python3 - "$scratch/scans.xml" "$scratch/pictures" <<'PY'
import sys
out, folder = sys.argv[1], sys.argv[2]
unit = 1440000 / 25.4
boxes = "".join(
    f'<FvImage Name="p{i}" FileName="{folder}/scan-{i}.emf" StartX="{round((10 + (i % 2) * 100) * unit)}" '
    f'StartY="{round((10 + (i // 2) * 70) * unit)}" Width="{round(95 * unit)}" Height="{round(60 * unit)}"/>'
    for i in range(8))
open(out, "w").write(
    '<?xml version="1.0" encoding="UTF-8"?><FvFedObject><FvFormInfo Name="scans" PaperSize="9" '
    'PaperWidth="11905512" PaperLength="16837795" Orientation="1" CreateTime="2025/04/01 10:00:00" '
    'UpdateTime="2025/04/01 10:00:00" EditorVersion="8,0,5"/><FvLayer Name="scans">' + boxes + "</FvLayer></FvFedObject>")
PY
"$build/bin/orvane-formc" compile "$scratch/scans.xml" "$scratch/scans.FVF" >/dev/null
render_cmd=("$build/bin/orvane-render" --dpi 600 --pdf "$scratch/out.pdf" "$scratch/scans.FVF")
printf 'render  killed:      %s%s\n' "$(killed "$render" "${render_cmd[@]}")" "$(left "$render")"
TMPDIR=$render "${render_cmd[@]}" >/dev/null 2>&1 || true
printf 'render  next render: %s\n' "$(left "$render")"

start=$scratch/start
mkdir "$start"
printf 'start   killed:      %s%s\n' "$(killed "$start" "$build/bench/view_print_memory_bench" 5 emf)" "$(left "$start")"
TMPDIR=$start "$build/bench/startup_bench" 1 >/dev/null 2>&1 || true
printf 'start   next start:  %s\n' "$(left "$start")"

#!/bin/sh
# Makes the metafile fixtures of the renderer's tests with Inkscape (Debian
# inkscape) from shapes.svg: filled and framed shapes, a Bézier stroke and a
# polyline on a 60 × 40 mm page.
set -e
cd "$(dirname "$0")"
inkscape shapes.svg --export-type=emf --export-filename=shapes.emf
inkscape shapes.svg --export-type=wmf --export-filename=shapes.wmf

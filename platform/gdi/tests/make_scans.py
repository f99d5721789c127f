#!/usr/bin/env python3
"""Writes pictures as a scanner leaves them, for tests and benchmarks: COUNT
different sheets of paper grain (no two alike, so a PDF holds each one
whole), WIDTH x HEIGHT pixels of 24-bit colour, as EMF files of one
StretchDIBits record filling a frame of WIDTH x HEIGHT tenths of a
millimetre at 254 dpi (scan-N.emf), or as BMP files of the same pixels
(scan-N.bmp).

    make_scans.py FOLDER COUNT emf|bmp [WIDTH HEIGHT]

WIDTH x HEIGHT is 2362 x 1417 unless given: a box of 100 x 60 mm at
600 dpi, the resolution a print job draws at.
"""
import random
import struct
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_metafiles import emf, emf_record  # noqa: E402

EMR_STRETCHDIBITS = 81
SRCCOPY = 0x00CC0020
PALE = bytes(b | 0x80 for b in range(256))


def grain(seed, width, height):
    """Bottom-up rows of pale paper with its grain, padded to 4 bytes."""
    row = (width * 3 + 3) // 4 * 4
    noise = random.Random(seed).randbytes(row * height)
    # Pale: every byte kept in the upper half, as paper scans.
    return noise.translate(PALE)


def bitmap_info(width, height, size):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, size, 2835, 2835, 0, 0)


def scan_emf(seed, width, height):
    bits = grain(seed, width, height)
    info = bitmap_info(width, height, len(bits))
    # The destination in the EMF's device units (10 a millimetre): the
    # frame is the picture at 254 dpi.
    dest_w, dest_h = width, height
    fixed = struct.pack("<iiii", 0, 0, dest_w - 1, dest_h - 1)
    fixed += struct.pack("<iiiiii", 0, 0, 0, 0, width, height)
    offset = 8 + len(fixed) + 16 + 16
    fixed += struct.pack("<IIII", offset, len(info), offset + len(info), len(bits))
    fixed += struct.pack("<IIii", 0, SRCCOPY, dest_w, dest_h)
    record = emf_record(EMR_STRETCHDIBITS, fixed + info + bits)
    return emf([record], 1, frame=(0, 0, width * 10, height * 10))


def scan_bmp(seed, width, height):
    bits = grain(seed, width, height)
    info = bitmap_info(width, height, len(bits))
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(bits), 0, 0, 14 + len(info)) + info + bits


def write_scans(folder, count, kind, width=2362, height=1417):
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    make = scan_emf if kind == "emf" else scan_bmp
    for n in range(count):
        (folder / f"scan-{n}.{kind}").write_bytes(make(1000 + n, width, height))


if __name__ == "__main__":
    size = [int(a) for a in sys.argv[4:6]] or [2362, 1417]
    write_scans(sys.argv[1], int(sys.argv[2]), sys.argv[3], *size)

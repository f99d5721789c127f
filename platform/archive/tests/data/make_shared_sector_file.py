#!/usr/bin/env python3
"""Writes a compound file whose streams all claim the same sectors.

    make_shared_sector_file.py STREAM_BYTES COPIES > out

One stream "Contents" of STREAM_BYTES zero bytes, and COPIES more stream
entries ("Copy0001" ...) whose directory entries name the same first sector
and size. Every chain is valid on its own, so a reader that trusts the
directory reads (COPIES + 1) x STREAM_BYTES bytes out of a file little
larger than STREAM_BYTES. Written sector by sector (version 3, 512-byte
sectors), without any compound-file library.

The form_file fuzz seed "shared_sectors" is
    make_shared_sector_file.py 2200000 1400
"""
import struct
import sys

SECTOR = 512
FREE, END_OF_CHAIN, FAT_SECTOR = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD
NO_STREAM = 0xFFFFFFFF
ENTRY = 128


def sectors_for(size):
    return (size + SECTOR - 1) // SECTOR


def entry(name, kind, left, right, child, start, size):
    encoded = name.encode("utf-16-le") + b"\0\0"
    return (encoded.ljust(64, b"\0") + struct.pack("<HBB", len(encoded), kind, 1) +
            struct.pack("<III", left, right, child) + b"\0" * 16 + b"\0" * 4 + b"\0" * 16 +
            struct.pack("<IQ", start, size))


def balanced(ids):
    """Left, right and root of a balanced tree over ids in name order."""
    links = {}

    def build(lo, hi):
        if lo >= hi:
            return NO_STREAM
        mid = (lo + hi) // 2
        links[ids[mid]] = (build(lo, mid), build(mid + 1, hi))
        return ids[mid]

    return links, build(0, len(ids))


def main():
    stream_bytes, copies = int(sys.argv[1]), int(sys.argv[2])
    assert stream_bytes >= 4096, "streams below 4096 bytes would live in the small-block area"
    names = ["Contents"] + ["Copy%04d" % i for i in range(1, copies + 1)]  # name order: same length, upper case
    ids = list(range(1, len(names) + 1))
    links, top = balanced(ids)

    data_sectors = sectors_for(stream_bytes)
    dir_sectors = sectors_for((len(names) + 1) * ENTRY)
    fat_sectors = 1
    while sectors_for((data_sectors + dir_sectors + fat_sectors) * 4) > fat_sectors:
        fat_sectors += 1
    assert fat_sectors <= 109, "the header's sector list holds 109 FAT sectors"
    first_dir = data_sectors
    first_fat = data_sectors + dir_sectors

    fat = []
    for first, count in ((0, data_sectors), (first_dir, dir_sectors)):
        fat += [first + i + 1 for i in range(count - 1)] + [END_OF_CHAIN]
    fat += [FAT_SECTOR] * fat_sectors
    fat += [FREE] * (fat_sectors * SECTOR // 4 - len(fat))

    directory = entry("Root Entry", 5, NO_STREAM, NO_STREAM, top, END_OF_CHAIN, 0)
    for i, name in zip(ids, names):
        left, right = links[i]
        directory += entry(name, 2, left, right, NO_STREAM, 0, stream_bytes)
    directory = directory.ljust(dir_sectors * SECTOR, b"\0")

    difat = [first_fat + i for i in range(fat_sectors)] + [FREE] * (109 - fat_sectors)
    header = (b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\0" * 16 +
              struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + b"\0" * 6 +
              struct.pack("<IIIIIIII", 0, fat_sectors, first_dir, 0, 4096, END_OF_CHAIN, 0, END_OF_CHAIN) +
              struct.pack("<I", 0) + struct.pack("<109I", *difat))
    assert len(header) == SECTOR

    out = sys.stdout.buffer
    out.write(header)
    out.write(b"\0" * (data_sectors * SECTOR))
    out.write(directory)
    out.write(struct.pack("<%dI" % len(fat), *fat))


main()

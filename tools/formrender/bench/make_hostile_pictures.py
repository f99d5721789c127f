#!/usr/bin/env python3
"""Writes into a folder the PNG files that once cost seconds for what they
hold beside their pixels or for the size they claim (hostile_pictures.sh):

interlaced-white.png  16384 x 16384 white, 1 bit, Adam7 (33 KB)
text-chunks.png       1 x 1 with 1 MB of tEXt chunks before its image
ztxt-chunks.png       1 x 1 with 1 MB of zTXt chunks, each inflating to 8 MB
extra-data.png        1 x 1 whose image data goes on for 1 MB of compressed
                      zeros (a gigabyte inflated) past the one row"""
import struct, sys, zlib
from pathlib import Path

out = Path(sys.argv[1])


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(width, height, depth, colour, idat, before=b"", interlace=0):
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + before + chunk(b"IDAT", idat) + chunk(b"IEND", b"")


def interlaced_white(side):
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
    z = zlib.compressobj(9)
    data = b""
    for x0, y0, dx, dy in passes:
        columns = (side - x0 + dx - 1) // dx
        rows = (side - y0 + dy - 1) // dy
        if columns == 0:
            continue
        row = b"\0" + b"\xff" * ((columns + 7) // 8)
        for _ in range(rows):
            data += z.compress(row)
    return data + z.flush()


(out / "interlaced-white.png").write_bytes(png(16384, 16384, 1, 0, interlaced_white(16384), interlace=1))

one_pixel = zlib.compress(b"\0\x80\x80\x80")
text = b"".join(chunk(b"tEXt", b"Comment\0" + b"x" * 1000) for _ in range(1000))
(out / "text-chunks.png").write_bytes(png(1, 1, 8, 2, one_pixel, before=text))

bomb = zlib.compress(b"y" * 7_990_000, 9)
ztxt = b"".join(chunk(b"zTXt", b"Comment\0\0" + bomb) for _ in range(1_000_000 // len(bomb)))
(out / "ztxt-chunks.png").write_bytes(png(1, 1, 8, 2, one_pixel, before=ztxt))

z = zlib.compressobj(9)
extra = z.compress(b"\0\x80\x80\x80")
zeros = b"\0" * (1 << 20)
for _ in range(1024):
    extra += z.compress(zeros)
(out / "extra-data.png").write_bytes(png(1, 1, 8, 2, extra + z.flush()))

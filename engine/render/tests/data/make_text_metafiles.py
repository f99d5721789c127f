#!/usr/bin/env python3
"""Writes the text metafile fixtures of the renderer's tests: a 60 x 20 mm
EMF and a placeable WMF, each with a Japanese line in a Gothic face on the
baseline at the left and a Latin line centred under it by its top, in dark
blue on a transparent background. Drawing programs write text records in
their own ways; these are written record by record so that each field is
known."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
JAPANESE = "花束 Bouquet"
LATIN = "Orvane 2026"
BLUE = 0xA00000  # COLORREF of RGB(0, 0, 160)
TA_CENTER, TA_BASELINE = 6, 24


def emf_record(kind, body):
    return struct.pack("<II", kind, 8 + len(body)) + body


def emf_font(index, height, face):
    name = face.encode("utf-16-le").ljust(64, b"\0")
    logfont = struct.pack("<iiiii8B", height, 0, 0, 0, 400, 0, 0, 0, 128, 0, 0, 0, 0) + name
    return emf_record(82, struct.pack("<I", index) + logfont)


def emf_text(x, y, text):
    units = text.encode("utf-16-le")
    head = 76
    string_at = head
    dx_at = string_at + (len(units) + 3) // 4 * 4
    body = struct.pack("<iiii", 0, 0, -1, -1)  # bounds: not computed
    body += struct.pack("<Iff", 1, 1.0, 1.0)  # compatible graphics mode, scales
    body += struct.pack("<iiIII", x, y, len(text), string_at, 0)
    body += struct.pack("<iiii", 0, 0, -1, -1)  # no clipping rectangle
    body += struct.pack("<I", dx_at)
    body += units.ljust(dx_at - string_at, b"\0")
    body += struct.pack("<%di" % len(text), *([30] * len(text)))
    return emf_record(84, body)


def make_emf():
    # 10 device pixels per millimetre, the picture 600 x 200 of them.
    records = [
        emf_record(18, struct.pack("<I", 1)),  # transparent background
        emf_record(24, struct.pack("<I", BLUE)),
        emf_font(1, -60, "ＭＳ ゴシック"),
        emf_record(37, struct.pack("<I", 1)),
        emf_record(22, struct.pack("<I", TA_BASELINE)),
        emf_text(20, 80, JAPANESE),
        emf_record(22, struct.pack("<I", TA_CENTER)),
        emf_text(300, 110, LATIN),
        emf_record(14, struct.pack("<III", 0, 16, 20)),
    ]
    header_size = 108
    total = header_size + sum(len(r) for r in records)
    header = struct.pack("<iiii", 0, 0, 599, 199)
    header += struct.pack("<iiii", 0, 0, 6000, 2000)
    header += struct.pack("<IIIIHHIII", 0x464D4520, 0x10000, total, len(records) + 1, 2, 0, 0, 0, 0)
    header += struct.pack("<iiii", 1000, 1000, 100, 100)
    header += struct.pack("<III", 0, 0, 0)
    header += struct.pack("<ii", 100000, 100000)
    header = emf_record(1, header)
    assert len(header) == header_size
    with open(os.path.join(HERE, "text.emf"), "wb") as f:
        f.write(header + b"".join(records))


def wmf_record(function, body):
    if len(body) % 2:
        body += b"\0"
    return struct.pack("<IH", 3 + len(body) // 2, function) + body


def wmf_bytes(data):
    return data + b"\0" * (len(data) % 2)


def make_wmf():
    face = "ＭＳ ゴシック".encode("cp932") + b"\0"
    logfont = struct.pack("<hhhhh8B", -60, 0, 0, 0, 400, 0, 0, 0, 128, 0, 0, 0, 0) + face
    japanese = JAPANESE.encode("cp932")
    latin = LATIN.encode("cp932")
    records = [
        wmf_record(0x20B, struct.pack("<hh", 0, 0)),  # window origin y, x
        wmf_record(0x20C, struct.pack("<hh", 200, 600)),  # window extent y, x
        wmf_record(0x102, struct.pack("<H", 1)),  # transparent background
        wmf_record(0x209, struct.pack("<I", BLUE)),
        wmf_record(0x2FB, logfont),
        wmf_record(0x12D, struct.pack("<H", 0)),
        wmf_record(0x12E, struct.pack("<H", TA_BASELINE)),
        wmf_record(0x521, struct.pack("<H", len(japanese)) + wmf_bytes(japanese) + struct.pack("<hh", 80, 20)),
        wmf_record(0x12E, struct.pack("<H", TA_CENTER)),
        wmf_record(0xA32, struct.pack("<hhHH", 110, 300, len(latin), 0) + wmf_bytes(latin)),
        wmf_record(0x000, b""),
    ]
    body = b"".join(records)
    largest = max(len(r) for r in records) // 2
    header = struct.pack("<HHHIHIH", 1, 9, 0x300, 9 + len(body) // 2, 1, largest, 0)
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, 600, 200, 254, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", placeable):
        checksum ^= word
    placeable += struct.pack("<H", checksum)
    with open(os.path.join(HERE, "text.wmf"), "wb") as f:
        f.write(placeable + header + body)


if __name__ == "__main__":
    make_emf()
    make_wmf()

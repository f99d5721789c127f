#!/usr/bin/env python3
"""Writes small metafiles whose records ask the player for much work, record
by record so that each field is known:

  palettes.wmf   a placeable WMF: a red brush selected, then 170,000
                 object-creating records (palettes) never deleted, then a
                 rectangle over the whole picture (1 MB)
  wide-pen.emf   one 100,000-point polyline drawn with a pen three times
                 as wide as the picture (400 KB)
  wider-pen.emf  the same polyline in a picture of a hundredth the size,
                 its pen 300 times as wide as the picture (400 KB)
  wide-pens.emf  pens two billion units wide: an extended pen stroking a
                 path and a pen framing a round rectangle of two-billion-
                 unit corners; then a hatched box over all
  wide-pen.wmf   the polyline of wide-pen.emf as a WMF
  wide-zigzag.emf  an ordinary picture for a comparison with independent
  wide-zigzag.wmf  renderers: 1,200 sharp turns of a pen 8 units wide (5
                   pixels on a 600-pixel image), in rows that touch nowhere
  saved-path.emf a path of 50,000 lines, then 100,000 saves of the
                 device's state that would each keep a copy of it, then
                 the path stroked (1 MB)
  page-rects.emf 40,000 rectangles, each over the whole picture (1 MB)
  wide-lines.emf 28,000 lines across the picture under a pen as wide as
                 the picture, each a move and a line (900 KB)
  wide-polylines.emf  one POLYPOLYLINE16 of 60,000 such lines (720 KB)
  covered-50.emf 50 red rectangles over the whole picture: overdraw an
                 ordinary picture may have
  covered-600.emf  600 of them: more than a picture may cost in any box
  dashed-spiral.emf  a spiral of 5,000 points under a dashed pen 40 units
                 wide with flat ends and round joins: its lines are shorter
                 than half the pen, and its dashes end where they meet
  clip-comb.emf  a clipping path of 20,000 points, a comb of 5,000 teeth
                 across the picture, then 40,000 small rectangles under it
                 (1 MB): the painter rasterizes the clipping row by row,
                 every tooth filed among the others
  text-path.emf  108,000 kanji written into one path, 24 to a text record
                 (4 units a pixel of em at 600 dpi in a page-wide box),
                 then the path filled (1 MB): every glyph's outline goes
                 into the path
  text-path-large.emf  the same with 425,000 kanji (3.9 MB)
  bold-text.emf  160,000 bold kanji of 12 units, 40 to a record with their
                 spacing, over the picture line by line (1.26 MB)
  bold-text-large.emf  the same with 636,000 kanji (5 MB)
  stretched-text.emf  120,000 kanji of a font 4 units high and 400 wide
                 (a hundred times its own width), 40 to a record, over the
                 picture line by line (0.95 MB)
  stretched-text-moderate.emf  the same of fonts 12 units high stretched 2,
                 4, 8, 12 and 20 times, a font after another
  turning-bold-text.emf  88,000 bold kanji of 12 units, 40 to a record,
                 each record in a font of its own escapement (1 MB)
  turning-bold-words.emf  the same, two kanji to a record (1 MB)
  bold-kanji-page.emf  an A4 page of 9,280 bold kanji, 116 lines of 80 in
                 a Mincho face 2.4 mm high (65 KB): an ordinary page
  kanji-page.emf the same page in the regular weight
  illustration.emf  3,000 large overlapping shapes as a drawing program
                 writes them, each with a brush and a pen of its own:
                 ellipses, stars and Bezier blobs (a path filled and
                 framed), 9 to 45 % of the picture across
  bouquet.emf    a clip-art bouquet as a drawing program exports it, its
                 gradients written as polygons: 150 flowers of 5 to 8
                 petals, each petal a gradient of 48 steps, each step a
                 polygon of 40 points in a brush of its own, nested from
                 the outside in (18 MB): an ordinary picture that costs
                 about half of what a picture may in a label's box on a
                 PDF page at 600 dpi
  bouquet-small.emf  the same with 50 flowers of 24 steps (3 MB)
  bouquet-hatched.emf  the bouquet with one hatched rectangle added under
                 it, its hatch in step with the device's brush origin
  hatched-chart.emf  a bar chart as an office program exports it: a grid,
                 24 bars of two series each filled with a hatch of its
                 series and framed, the axes' numbers and a title
  grid.emf       a grid of 49 lines across and 49 down a device pixel
                 wide (the default pen), evenly apart
  gift-tag.emf   an ordinary gift tag on a transparent background: a
                 framed ellipse, a band under a dashed pen, and a line of
                 Japanese and a line of Latin text

  write_all(folder, names) writes them (all without names); run as a
  script with a folder to write into and, optionally, the names."""
import math
import random
import struct
import sys
from pathlib import Path

RED = 0x0000FF  # COLORREF of RGB(255, 0, 0)
BLUE = 0xFF0000


def emf_record(kind, body):
    return struct.pack("<II", kind, 8 + len(body)) + body


def emf(records, handles, frame=(0, 0, 10000, 10000)):
    """An EMF of 10 device pixels per millimetre; the frame in hundredths
    of a millimetre (by default 100 mm a side, 1000 units)."""
    records = list(records) + [emf_record(14, struct.pack("<III", 0, 16, 20))]
    total = 88 + sum(len(r) for r in records)
    body = struct.pack("<iiii", frame[0] // 10, frame[1] // 10, frame[2] // 10, frame[3] // 10)
    body += struct.pack("<iiii", *frame)
    body += struct.pack("<IIIIHHIII", 0x464D4520, 0x10000, total, len(records) + 1, handles, 0, 0, 0, 0)
    body += struct.pack("<iiii", 1000, 1000, 100, 100)
    header = emf_record(1, body)
    assert len(header) == 88
    return header + b"".join(records)


def emf_pen(index, width, color, style=0):
    return emf_record(38, struct.pack("<IIiiI", index, style, width, 0, color))


def emf_ext_pen(index, width, color, style=0x10000):  # PS_GEOMETRIC
    # ihPen, offBmi, cbBmi, offBits, cbBits, then the EXTLOGPEN
    return emf_record(95, struct.pack("<IIIIIIIIIII", index, 0, 0, 0, 0, style, width, 0, color, 0, 0))


def emf_brush(index, color, style=0, hatch=0):
    return emf_record(39, struct.pack("<IIII", index, style, color, hatch))


def emf_select(index):
    return emf_record(37, struct.pack("<I", index))


def emf_polyline16(points):
    body = struct.pack("<iiiiI", 0, 0, 1000, 1000, len(points))
    body += b"".join(struct.pack("<hh", x, y) for x, y in points)
    return emf_record(87, body)


def random_points(count, seed=78, side=1000):
    rng = random.Random(seed)
    return [(rng.randrange(side), rng.randrange(side)) for _ in range(count)]


def wide_pen_emf():
    return emf([emf_pen(1, 3000, BLUE), emf_select(1), emf_polyline16(random_points(100000))], handles=2)


def wider_pen_emf():
    return emf(
        [emf_pen(1, 3000, BLUE), emf_select(1), emf_polyline16(random_points(100000, side=10))],
        handles=2,
        frame=(0, 0, 100, 100),
    )


def wide_pens_emf():
    path = [
        emf_record(59, b""),  # begin path
        emf_record(27, struct.pack("<ii", 100, 100)),
        emf_record(54, struct.pack("<ii", 900, 300)),
        emf_record(54, struct.pack("<ii", 200, 800)),
        emf_record(60, b""),  # end path
        emf_record(64, struct.pack("<iiii", 0, 0, 1000, 1000)),  # stroke path
    ]
    return emf(
        [emf_ext_pen(1, 2000000000, BLUE), emf_select(1)]
        + path
        + [emf_pen(2, 2000000000, RED), emf_select(2)]
        + [emf_record(44, struct.pack("<iiiiii", 100, 100, 900, 900, 2000000000, 2000000000))]
        + [emf_brush(3, RED, style=2, hatch=5), emf_select(3), emf_pen(4, 0, 0, style=5), emf_select(4)]
        + [emf_record(43, struct.pack("<iiii", 0, 0, 1000, 1000))],
        handles=5,
    )


def zigzag_points():
    """Twenty rows of 60 teeth, 15 units apart and 25 high, joined at the
    ends: 1,220 points."""
    points = []
    for row in range(20):
        for i in range(61):
            x = 50 + 15 * i if row % 2 == 0 else 950 - 15 * i
            points.append((x, 40 + 46 * row + (25 if i % 2 else 0)))
    return points


def wide_zigzag_emf():
    return emf([emf_ext_pen(1, 8, BLUE), emf_select(1), emf_polyline16(zigzag_points())], handles=2)


def wide_zigzag_wmf():
    pen = wmf_record(0x2FA, struct.pack("<HhhI", 0, 8, 0, BLUE))
    points = zigzag_points()
    line = wmf_record(0x325, struct.pack("<H", len(points)) + b"".join(struct.pack("<hh", *p) for p in points))
    return placeable_wmf([pen, wmf_record(0x12D, struct.pack("<H", 0)), line], objects=1)


def saved_path_emf(points=50000, saves=100000):
    records = [emf_pen(1, 1, BLUE), emf_select(1), emf_record(59, b"")]
    records.append(emf_polyline16(random_points(points)))
    records.append(emf_record(60, b""))
    records += [emf_record(33, b"")] * saves  # save the state
    records.append(emf_record(64, struct.pack("<iiii", 0, 0, 1000, 1000)))
    return emf(records, handles=2)


def page_rects_emf(count=40000):
    rect = emf_record(43, struct.pack("<iiii", 0, 0, 1000, 1000))
    return emf([emf_brush(1, RED), emf_select(1)] + [rect] * count, handles=2)


def wide_lines_emf(count=28000):
    records = [emf_pen(1, 1000, BLUE), emf_select(1)]
    for i in range(count):
        x = (i * 37) % 1000
        records.append(emf_record(27, struct.pack("<ii", x, 0)))  # move to
        records.append(emf_record(54, struct.pack("<ii", 1000 - x, 1000)))  # line to
    return emf(records, handles=2)


def wide_polylines_emf(count=60000):
    body = struct.pack("<iiiiII", 0, 0, 1000, 1000, count, 2 * count)
    body += struct.pack("<I", 2) * count
    body += b"".join(struct.pack("<hhhh", (i * 37) % 1000, 0, 1000 - (i * 37) % 1000, 1000) for i in range(count))
    return emf([emf_pen(1, 1000, BLUE), emf_select(1), emf_record(90, body)], handles=2)


def dashed_spiral_emf(points=5000):
    spiral = []
    for i in range(points):
        a, r = i * 0.02, 50 + 400 * i / points
        spiral.append((int(500 + r * math.cos(a)), int(500 + r * math.sin(a))))
    dashed_flat = 0x10000 | 0x200 | 1  # geometric, flat ends, round joins, dashes
    return emf([emf_ext_pen(1, 40, BLUE, dashed_flat), emf_select(1), emf_polyline16(spiral)], handles=2)


def clip_comb_emf(teeth=5000, rects=40000):
    points = []
    for i in range(teeth):
        x = i * 1000 // teeth
        points += [(x, 0), (x + 1000 // teeth // 2, 0), (x + 1000 // teeth // 2, 990), (x + 1000 // teeth, 990)]
    body = struct.pack("<iiiiI", 0, 0, 1000, 1000, len(points)) + b"".join(struct.pack("<hh", *p) for p in points)
    records = [emf_record(59, b""), emf_record(86, body), emf_record(60, b"")]  # a path of one polygon
    records.append(emf_record(67, struct.pack("<i", 1)))  # clipped to it (RGN_AND)
    records += [emf_brush(1, RED), emf_select(1)]
    for i in range(rects):
        x, y = (i * 37) % 990, (i * 91) % 990
        records.append(emf_record(43, struct.pack("<iiii", x, y, x + 4, y + 4)))
    return emf(records, handles=2)


def level_one_kanji():
    codes = [bytes([lead, trail]) for lead in range(0x88, 0x99) for trail in range(0x40, 0xFD) if trail != 0x7F]
    return "".join(c.decode("cp932") for c in codes if 0x889F <= int.from_bytes(c, "big") <= 0x9872)


LEVEL_ONE_KANJI = level_one_kanji()


def kanji(count, start=0):
    """`count` kanji of the first JIS level in their order, from the
    `start`th, round and round."""
    n = len(LEVEL_ONE_KANJI)
    return "".join(LEVEL_ONE_KANJI[(start + i) % n] for i in range(count))


def emf_font(index, height, weight=400, face="ＭＳ 明朝", width=0, escapement=0):
    name = face.encode("utf-16-le").ljust(64, b"\0")
    logfont = struct.pack("<iiiii8B", height, width, escapement, escapement, weight, 0, 0, 0, 128, 0, 0, 0, 0) + name
    return emf_record(82, struct.pack("<I", index) + logfont)


def emf_text(x, y, text, advance=None):
    """EXTTEXTOUTW at (x, y), with the advance of every character when
    given, as drawing programs write them."""
    units = text.encode("utf-16-le")
    string_at = 76
    dx_at = string_at + (len(units) + 3) // 4 * 4 if advance else 0
    body = struct.pack("<iiii", 0, 0, -1, -1)  # bounds: not computed
    body += struct.pack("<Iff", 1, 1.0, 1.0)  # compatible graphics mode, scales
    body += struct.pack("<iiIII", x, y, len(text), string_at, 0)
    body += struct.pack("<iiii", 0, 0, -1, -1)  # no clipping rectangle
    body += struct.pack("<I", dx_at)
    body += units.ljust((len(units) + 3) // 4 * 4, b"\0")
    if advance:
        body += struct.pack("<%di" % len(text), *([advance] * len(text)))
    return emf_record(84, body)


def text_path_emf(lines=4500):
    records = [emf_brush(1, BLUE), emf_select(1), emf_font(2, -40), emf_select(2), emf_record(59, b"")]
    for i in range(lines):
        records.append(emf_text(10, 10 + (i * 41) % 940, kanji(24, 24 * i), advance=40))
    records += [emf_record(60, b""), emf_record(62, struct.pack("<iiii", 0, 0, 1000, 1000))]
    return emf(records, handles=3)


def black_text():
    """A transparent background and black text (a picture drawn on a page
    may find any colours set)."""
    return [emf_record(18, struct.pack("<I", 1)), emf_record(24, struct.pack("<I", 0))]


def bold_text_emf(lines=4000):
    records = black_text() + [emf_font(1, -12, weight=700), emf_select(1)]
    for i in range(lines):
        records.append(emf_text(10 + (i * 7) % 500, 5 + (i * 13) % 980, kanji(40, 40 * i), advance=12))
    return emf(records, handles=2)


def stretched_text_emf(stretches=(200,), height=4, lines=3000):
    """Kanji of fonts `height` units high and stretched so many times (a
    width of stretch × height / 2: a font 4 units high and 400 wide by
    default), 40 to a record, a font after another from record to record,
    over the picture line by line."""
    records = black_text()
    for i, stretch in enumerate(stretches):
        records.append(emf_font(1 + i, -height, width=stretch * height // 2))
    for i in range(lines):
        records.append(emf_select(1 + i % len(stretches)))
        records.append(emf_text(10 + (i * 7) % 500, 5 + (i * 13) % 980, kanji(40, 40 * i), advance=height))
    return emf(records, handles=1 + len(stretches))


def turning_bold_text_emf(lines=2200, per_record=40):
    """Bold kanji of 12 units, `per_record` to a record, each record in a
    font of its own escapement (made, selected, deleted), over the
    picture."""
    records = black_text()
    for i in range(lines):
        records += [emf_font(1, -12, weight=700, escapement=(i * 370 + i // 10) % 3600), emf_select(1)]
        text = kanji(per_record, per_record * i)
        records.append(emf_text(10 + (i * 7) % 500, 5 + (i * 13) % 980, text, advance=12))
        records.append(emf_record(40, struct.pack("<I", 1)))
    return emf(records, handles=2)


def kanji_page_emf(weight=700):
    """Units of a tenth of a millimetre on an A4 page."""
    records = black_text() + [emf_font(1, -24, weight=weight), emf_select(1)]
    for row in range(116):
        records.append(emf_text(50, 40 + 25 * row, kanji(80, 80 * row), advance=25))
    return emf(records, handles=2, frame=(0, 0, 21000, 29700))


def illustration_emf(shapes=3000, seed=5):
    rng = random.Random(seed)
    records = []
    for _ in range(shapes):
        cx, cy = rng.randrange(1000), rng.randrange(1000)
        rx, ry = rng.randrange(45, 225), rng.randrange(45, 225)
        records += [emf_brush(1, rng.randrange(0x1000000)), emf_select(1)]
        records += [emf_pen(2, rng.randrange(1, 4), rng.randrange(0x1000000) & 0x3F3F3F), emf_select(2)]
        kind = rng.randrange(3)
        if kind == 0:
            records.append(emf_record(42, struct.pack("<iiii", cx - rx, cy - ry, cx + rx, cy + ry)))
        elif kind == 1:
            tips = rng.randrange(5, 13)
            star = []
            for i in range(2 * tips):
                a, r = math.pi * i / tips, 1.0 if i % 2 == 0 else 0.55
                star.append((int(cx + rx * r * math.cos(a)), int(cy + ry * r * math.sin(a))))
            body = struct.pack("<iiiiI", 0, 0, 1000, 1000, len(star)) + b"".join(struct.pack("<hh", *p) for p in star)
            records.append(emf_record(86, body))  # POLYGON16
        else:
            lobes = rng.randrange(4, 9)
            blob = []
            for i in range(3 * lobes + 1):
                a = 2 * math.pi * i / (3 * lobes)
                r = 1.0 if i % 3 == 0 else rng.uniform(0.7, 1.3)
                blob.append((int(cx + rx * r * math.cos(a)), int(cy + ry * r * math.sin(a))))
            body = struct.pack("<iiiiI", 0, 0, 1000, 1000, len(blob)) + b"".join(struct.pack("<hh", *p) for p in blob)
            records += [emf_record(59, b""), emf_record(85, body), emf_record(61, b""), emf_record(60, b"")]
            records.append(emf_record(63, struct.pack("<iiii", 0, 0, 1000, 1000)))  # stroke and fill the path
        records += [emf_record(40, struct.pack("<I", 1)), emf_record(40, struct.pack("<I", 2))]
    return emf(records, handles=3)


def emf_polygon(points):
    body = struct.pack("<iiiiI", 0, 0, 1000, 1000, len(points)) + b"".join(struct.pack("<ii", *p) for p in points)
    return emf_record(3, body)


def bouquet_emf(flowers=150, steps=48, points=40, seed=11):
    return emf(bouquet_records(flowers, steps, points, seed), handles=2)


def bouquet_records(flowers=150, steps=48, points=40, seed=11):
    """Each gradient step a polygon of its colour (a brush made, selected
    and deleted) under the null pen, as drawing programs write gradients
    for players without them."""
    rng = random.Random(seed)
    colours = [(230, 60, 90), (250, 200, 60), (240, 120, 170), (200, 80, 220), (255, 255, 240)]
    records = [emf_select(0x80000008)]  # the stock null pen
    for _ in range(flowers):
        fx, fy = rng.randrange(150, 850), rng.randrange(80, 600)
        size = rng.randrange(40, 120)
        petals = rng.randrange(5, 9)
        outer = colours[rng.randrange(len(colours))]
        for p in range(petals):
            a = 2 * math.pi * p / petals + rng.uniform(-0.2, 0.2)
            px, py = fx + size * 0.6 * math.cos(a), fy + size * 0.6 * math.sin(a)
            for s in range(steps):
                k, t = 1 - s / steps, s / max(1, steps - 1)
                petal = []
                for i in range(points):
                    u = 2 * math.pi * i / points
                    x, y = size * 0.55 * k * math.cos(u), size * 0.3 * k * math.sin(u)
                    petal.append((int(px + x * math.cos(a) - y * math.sin(a)), int(py + x * math.sin(a) + y * math.cos(a))))
                r, g, b = (int(c + (250 - c) * t) for c in outer)
                records += [emf_brush(1, r | g << 8 | b << 16), emf_select(1), emf_polygon(petal)]
                records.append(emf_record(40, struct.pack("<I", 1)))  # deleted
    return records


def bouquet_hatched_emf():
    """The bouquet, then a hatched vase under it: a green diagonal cross
    over the device's background colour (the opaque mode it starts in)."""
    records = bouquet_records()
    records += [emf_brush(2, 0x308030, style=2, hatch=5), emf_select(2)]
    records.append(emf_record(43, struct.pack("<iiii", 300, 700, 700, 980)))
    return emf(records, handles=3)


def hatched_chart_emf(bars=12, seed=7):
    rng = random.Random(seed)
    records = [emf_pen(1, 0, 0xC0C0C0), emf_select(1)]
    for i in range(11):  # the grid
        y = 100 + i * 75
        records += [emf_record(27, struct.pack("<ii", 120, y)), emf_record(54, struct.pack("<ii", 960, y))]
    records += [emf_pen(2, 2, 0x000000), emf_select(2)]
    records += [emf_record(27, struct.pack("<ii", 120, 100)), emf_record(54, struct.pack("<ii", 120, 850)),
                emf_record(54, struct.pack("<ii", 960, 850))]
    series = [emf_brush(3, 0xA04010, style=2, hatch=3), emf_brush(4, 0x1040C0, style=2, hatch=4)]
    for b in range(bars):
        for k in range(2):
            height = rng.randrange(80, 700)
            left = 140 + b * 68 + k * 30
            records += [series[k], emf_select(3 + k)]
            records.append(emf_record(43, struct.pack("<iiii", left, 850 - height, left + 28, 850)))
            records.append(emf_record(40, struct.pack("<I", 3 + k)))  # deleted
    records += [emf_record(24, struct.pack("<I", 0x000000)), emf_font(5, -28, face="Arial"), emf_select(5)]
    for i in range(11):
        records.append(emf_text(40, 90 + i * 75, str(100 - i * 10), advance=16))
    for b in range(bars):
        records.append(emf_text(150 + b * 68, 870, "%d月" % (b + 1), advance=16))
    records += [emf_font(6, -50), emf_select(6), emf_text(300, 20, "月別の売上（花束・鉢物）", advance=50)]
    return emf(records, handles=7)


def grid_emf(lines=49):
    records = []
    for i in range(lines):
        at = 10 + i * 980 // (lines - 1)
        records += [emf_record(27, struct.pack("<ii", at, 0)), emf_record(54, struct.pack("<ii", at, 1000))]
        records += [emf_record(27, struct.pack("<ii", 0, at)), emf_record(54, struct.pack("<ii", 1000, at))]
    return emf(records, handles=1)


def gift_tag_emf():
    records = [emf_record(18, struct.pack("<I", 1))]  # a transparent background
    records += [emf_brush(1, 0x60A0F0), emf_select(1), emf_pen(2, 8, 0x303080), emf_select(2)]
    records.append(emf_record(42, struct.pack("<iiii", 60, 60, 940, 940)))  # the ellipse
    records += [emf_brush(3, 0x2020C0), emf_select(3), emf_ext_pen(4, 6, 0x000000, 0x10000 | 1), emf_select(4)]
    records.append(emf_record(43, struct.pack("<iiii", 100, 430, 900, 560)))  # the band
    records += [emf_record(24, struct.pack("<I", 0x202020)), emf_font(5, -90), emf_select(5)]
    records.append(emf_text(250, 200, "御祝い"))
    records += [emf_font(6, -60, face="Arial"), emf_select(6), emf_record(24, struct.pack("<I", 0xFFFFFF))]
    records.append(emf_text(180, 460, "With thanks"))
    return emf(records, handles=7)


def page_state_emf():
    """A picture that draws with what its page gives it: a hatch in step
    with the page's brush origin, its gaps in the page's background colour
    (the opaque mode a picture starts in); a text in the page's font, text
    and background colours and alignment; and a dashed line on from the
    page's current position, its dashes going on where the page's left
    off."""
    records = [emf_brush(1, 0x000000, style=2, hatch=5), emf_select(1)]  # a black diagonal cross
    records.append(emf_record(43, struct.pack("<iiii", 40, 40, 960, 420)))
    records.append(emf_text(60, 560, "Ohana", advance=120))
    records += [emf_pen(2, 12, 0x008000, style=1), emf_select(2)]  # a dashed green pen
    records.append(emf_record(54, struct.pack("<ii", 900, 900)))  # LINETO
    return emf(records, handles=3)


def wmf_record(function, body=b""):
    if len(body) % 2:
        body += b"\0"
    return struct.pack("<IH", 3 + len(body) // 2, function) + body


def placeable_wmf(records, objects, box=(0, 0, 1000, 1000), units_per_inch=254):
    records = list(records) + [wmf_record(0)]
    words = sum(len(r) for r in records) // 2
    largest = max(len(r) for r in records) // 2
    header = struct.pack("<HHHIHIH", 1, 9, 0x300, 9 + words, objects, largest, 0)
    key = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, *box, units_per_inch, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", key):
        checksum ^= word
    return key + struct.pack("<H", checksum) + header + b"".join(records)


def palettes_wmf(count=170000):
    brush = wmf_record(0x2FC, struct.pack("<HIH", 0, RED, 0))  # a solid red brush in slot 0
    records = [brush, wmf_record(0x12D, struct.pack("<H", 0))]
    records += [wmf_record(0x0F7)] * count  # palettes: each takes a slot, none is deleted
    records.append(wmf_record(0x41B, struct.pack("<hhhh", 1000, 1000, 0, 0)))  # bottom, right, top, left
    return placeable_wmf(records, objects=2)


def wide_pen_wmf():
    pen = wmf_record(0x2FA, struct.pack("<HhhI", 0, 3000, 0, BLUE))
    points = random_points(100000)
    # META_POLYLINE counts its points in 16 bits: the polyline in pieces.
    lines = []
    for at in range(0, len(points) - 1, 30000):
        part = points[at : at + 30001]
        lines.append(wmf_record(0x325, struct.pack("<H", len(part)) + b"".join(struct.pack("<hh", *p) for p in part)))
    return placeable_wmf([pen, wmf_record(0x12D, struct.pack("<H", 0))] + lines, objects=1)


FILES = {
    "palettes.wmf": palettes_wmf,
    "wide-pen.emf": wide_pen_emf,
    "wider-pen.emf": wider_pen_emf,
    "wide-pens.emf": wide_pens_emf,
    "wide-pen.wmf": wide_pen_wmf,
    "saved-path.emf": saved_path_emf,
    "wide-zigzag.emf": wide_zigzag_emf,
    "wide-zigzag.wmf": wide_zigzag_wmf,
    "page-rects.emf": page_rects_emf,
    "covered-50.emf": lambda: page_rects_emf(50),
    "covered-600.emf": lambda: page_rects_emf(600),
    "wide-lines.emf": wide_lines_emf,
    "wide-polylines.emf": wide_polylines_emf,
    "clip-comb.emf": clip_comb_emf,
    "dashed-spiral.emf": dashed_spiral_emf,
    "text-path.emf": text_path_emf,
    "text-path-large.emf": lambda: text_path_emf(17700),
    "bold-text.emf": bold_text_emf,
    "bold-text-large.emf": lambda: bold_text_emf(15900),
    "stretched-text.emf": stretched_text_emf,
    "stretched-text-moderate.emf": lambda: stretched_text_emf(stretches=(2, 4, 8, 12, 20), height=12),
    "turning-bold-text.emf": turning_bold_text_emf,
    "turning-bold-words.emf": lambda: turning_bold_text_emf(lines=4500, per_record=2),
    "bold-kanji-page.emf": kanji_page_emf,
    "kanji-page.emf": lambda: kanji_page_emf(weight=400),
    "illustration.emf": illustration_emf,
    "bouquet.emf": bouquet_emf,
    "bouquet-small.emf": lambda: bouquet_emf(flowers=50, steps=24),
    "bouquet-hatched.emf": bouquet_hatched_emf,
    "hatched-chart.emf": hatched_chart_emf,
    "grid.emf": grid_emf,
    "gift-tag.emf": gift_tag_emf,
    "page-state.emf": page_state_emf,
}


def write_all(folder, names=None):
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    for name in names or FILES:
        (folder / name).write_bytes(FILES[name]())


if __name__ == "__main__":
    write_all(sys.argv[1], sys.argv[2:])

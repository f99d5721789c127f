#!/usr/bin/env python3
"""Writes ordinary pictures as a shop gets them: drawings made as SVG and
saved as EMF and WMF by a drawing program (Debian's inkscape).

  map        an 80 x 60 mm road map: land, a lake, a river, 600 blocks,
             parks, 450 wandering minor roads, 30 main roads as a casing
             under a fill, a railway dashed over a dark line
  logo       a clip-art logo of 60 mm: a badge shaded by 48 stacked
             circles, eight petals each shaded by 24 stacked shapes outlined
             in their own colour, a heart of 24, outlines, a banner with
             letters as filled shapes
  badge      a badge of 128 stacked circles, a radial gradient as drawing
             programs write one
  lettering  brush lettering: 40 strokes of 300 points under pens 1.5 to
             3 mm wide with round ends and joins
  chart      a scatter chart of 20,000 markers in two series, each series
             one path, over a grid

  make_ordinary_pictures.py FOLDER [NAME.emf|NAME.wmf ...]

writes the named files (all ten without names) into FOLDER. The tests use
the files committed beside this script; the benchmarks write them anew."""
import math
import random
import subprocess
import sys
import tempfile
from pathlib import Path


def svg(w, h, body):
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}mm" height="{h}mm" viewBox="0 0 {w} {h}">\n'
        + "\n".join(body)
        + "\n</svg>\n"
    )


def pts(points):
    return " ".join(f"{x:.2f},{y:.2f}" for x, y in points)


def road_map(seed=1, roads=450):
    rng = random.Random(seed)
    w, h = 80, 60
    body = [f'<rect x="0" y="0" width="{w}" height="{h}" fill="#f2efe9"/>']
    lake = [
        (50 + 8 * math.cos(a) * (1 + 0.2 * math.sin(5 * a)), 20 + 6 * math.sin(a) * (1 + 0.15 * math.cos(3 * a)))
        for a in [i * 2 * math.pi / 120 for i in range(120)]
    ]
    body.append(f'<polygon points="{pts(lake)}" fill="#aad3df" stroke="#7fb0c0" stroke-width="0.2"/>')
    river = [(x * 0.5, 45 + 6 * math.sin(x / 9.0) + 2 * math.sin(x / 3.1)) for x in range(0, 161)]
    body.append(
        f'<polyline points="{pts(river)}" fill="none" stroke="#aad3df" stroke-width="1.6" '
        'stroke-linejoin="round" stroke-linecap="round"/>'
    )
    for _ in range(600):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        bw, bh = rng.uniform(0.6, 2.5), rng.uniform(0.6, 2.5)
        a = rng.uniform(0, math.pi)
        c, s = math.cos(a), math.sin(a)
        quad = [(x + c * u - s * v, y + s * u + c * v) for u, v in ((0, 0), (bw, 0), (bw, bh), (0, bh))]
        body.append(f'<polygon points="{pts(quad)}" fill="#d9d0c9" stroke="#c4b6ab" stroke-width="0.08"/>')
    for _ in range(25):
        cx, cy, r = rng.uniform(0, w), rng.uniform(0, h), rng.uniform(2, 6)
        park = [
            (cx + r * math.cos(t) * rng.uniform(0.8, 1.1), cy + r * math.sin(t) * rng.uniform(0.8, 1.1))
            for t in [i * 2 * math.pi / 40 for i in range(40)]
        ]
        body.append(f'<polygon points="{pts(park)}" fill="#c8facc" stroke="#a0d0a0" stroke-width="0.1"/>')
    for _ in range(roads):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        a = rng.uniform(0, 2 * math.pi)
        line = [(x, y)]
        for _ in range(rng.randint(5, 30)):
            a += rng.uniform(-0.3, 0.3)
            x += 0.6 * math.cos(a)
            y += 0.6 * math.sin(a)
            line.append((x, y))
        width = rng.choice([0.25, 0.35, 0.5])
        body.append(
            f'<polyline points="{pts(line)}" fill="none" stroke="#ffffff" stroke-width="{width}" '
            'stroke-linejoin="round" stroke-linecap="round"/>'
        )
    for _ in range(30):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        a = rng.uniform(0, 2 * math.pi)
        line = [(x, y)]
        for _ in range(120):
            a += rng.uniform(-0.08, 0.08)
            x += 0.5 * math.cos(a)
            y += 0.5 * math.sin(a)
            line.append((x, y))
        for colour, width in (("#c08040", 1.4), ("#fcd6a4", 1.0)):
            body.append(
                f'<polyline points="{pts(line)}" fill="none" stroke="{colour}" stroke-width="{width}" '
                'stroke-linejoin="round" stroke-linecap="round"/>'
            )
    rail = [(x * 0.5, 10 + 0.25 * x + 3 * math.sin(x / 15.0)) for x in range(0, 161)]
    body.append(f'<polyline points="{pts(rail)}" fill="none" stroke="#555555" stroke-width="0.6"/>')
    body.append(
        f'<polyline points="{pts(rail)}" fill="none" stroke="#ffffff" stroke-width="0.4" stroke-dasharray="1.5,1.5"/>'
    )
    return svg(w, h, body)


def blend(a, b, t):
    return "#%02x%02x%02x" % tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def logo(shades=48):
    w = h = 60
    body = []
    for i in range(shades):  # the badge, shaded from the rim inwards
        t = i / (shades - 1)
        r = 29 - 27 * t
        body.append(
            f'<circle cx="{30 - 4 * t:.2f}" cy="{30 - 4 * t:.2f}" r="{r:.2f}" fill="{blend((20, 60, 20), (140, 200, 120), t)}"/>'
        )
    body.append('<circle cx="30" cy="30" r="29" fill="none" stroke="#103010" stroke-width="0.8"/>')
    petal = "M 0 0 C 6 -6, 6 -20, 0 -24 C -6 -20, -6 -6, 0 0 Z"
    for p in range(8):
        for i in range(shades // 2):  # each petal shaded from its tip to its base
            t = i / (shades // 2 - 1)
            scale = 1 - 0.6 * t
            shade = blend((200, 40, 20), (255, 220, 120), t)
            body.append(
                f'<path transform="translate(30,30) rotate({p * 45}) scale({scale:.3f})" d="{petal}" '
                f'fill="{shade}" stroke="{shade}" stroke-width="0.3"/>'
            )
        body.append(
            f'<path transform="translate(30,30) rotate({p * 45})" d="{petal}" fill="none" stroke="#601000" stroke-width="0.5"/>'
        )
    for i in range(shades // 2):  # the heart, shaded too
        t = i / (shades // 2 - 1)
        body.append(f'<circle cx="30" cy="30" r="{5 - 4 * t:.2f}" fill="{blend((230, 200, 60), (255, 250, 210), t)}"/>')
    body.append('<circle cx="30" cy="30" r="5" fill="none" stroke="#806000" stroke-width="0.6"/>')
    body.append('<path d="M 4 44 L 56 44 L 60 50 L 56 56 L 4 56 L 0 50 Z" fill="#3050a0" stroke="#102040" stroke-width="0.6"/>')
    body.append('<path d="M 4 56 L 8 59 L 8 56 Z M 56 56 L 52 59 L 52 56 Z" fill="#102040"/>')
    x = 9
    for letter in range(7):  # letters as shapes, as clip-art keeps them
        body.append(
            f'<path d="M {x} 54 L {x + 2} 46 L {x + 4} 46 L {x + 6} 54 L {x + 4.5} 54 L {x + 3} 48.5 L {x + 1.5} 54 Z" '
            'fill="#ffffff"/>'
        )
        x += 6.3
    return svg(w, h, body)


def badge(circles=128):
    w = h = 50
    body = []
    for i in range(circles):
        r = 24 * (circles - i) / circles
        t = i / (circles - 1)
        body.append(f'<circle cx="25" cy="25" r="{r:.3f}" fill="{blend((20, 40, 120), (250, 220, 220), t)}"/>')
    return svg(w, h, body)


def lettering(seed=3):
    rng = random.Random(seed)
    w, h = 120, 40
    body = []
    for letter in range(14):
        x0 = 6 + letter * 8
        for _ in range(rng.randint(2, 4)):
            # A stroke across the letter, bending as a brush does.
            a = rng.uniform(0.25, 0.75) * math.pi + (math.pi if rng.random() < 0.5 else 0)
            bend = rng.uniform(-0.012, 0.012)
            x, y = x0 + rng.uniform(-2, 2) - 6 * math.cos(a), 20 - 8 * math.sin(a)
            line = []
            for k in range(300):
                a += bend * (1 + math.sin(k / 25))
                x += 0.05 * math.cos(a)
                y += 0.05 * math.sin(a)
                line.append((x, y))
            body.append(
                f'<polyline points="{pts(line)}" fill="none" stroke="#1a1a60" stroke-width="{rng.uniform(1.5, 3.0):.2f}" '
                'stroke-linejoin="round" stroke-linecap="round"/>'
            )
    return svg(w, h, body)


def chart(markers=20000, seed=5):
    rng = random.Random(seed)
    w, h = 120, 80
    body = ['<rect x="0" y="0" width="120" height="80" fill="#ffffff"/>']
    for i in range(11):
        body.append(f'<line x1="{10 + i * 10}" y1="5" x2="{10 + i * 10}" y2="75" stroke="#cccccc" stroke-width="0.2"/>')
        body.append(f'<line x1="10" y1="{5 + i * 7}" x2="110" y2="{5 + i * 7}" stroke="#cccccc" stroke-width="0.2"/>')
    body.append('<polyline points="10,5 10,75 110,75" fill="none" stroke="#000000" stroke-width="0.4"/>')
    squares, diamonds = [], []
    for i in range(markers):
        x = rng.uniform(10, 110)
        y = min(74, max(6, 75 - (0.5 * x + rng.gauss(0, 10)) * 0.6))
        if i % 2:
            diamonds.append(f"M {x:.2f} {y - 0.45:.2f} l 0.45 0.45 l -0.45 0.45 l -0.45 -0.45 z")
        else:
            squares.append(f"M {x - 0.35:.2f} {y - 0.35:.2f} h 0.7 v 0.7 h -0.7 z")
    body.append(f'<path d="{" ".join(squares)}" fill="#c03030"/>')
    body.append(f'<path d="{" ".join(diamonds)}" fill="#3060c0" stroke="#102040" stroke-width="0.1"/>')
    return svg(w, h, body)


DRAWINGS = {"map": road_map, "logo": logo, "badge": badge, "lettering": lettering, "chart": chart}


def write(folder, names):
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        for name in names:
            stem, kind = name.rsplit(".", 1)
            source = Path(work) / (stem + ".svg")
            source.write_text(DRAWINGS[stem]())
            subprocess.run(
                ["inkscape", str(source), f"--export-type={kind}", f"--export-filename={folder / name}"],
                check=True,
                capture_output=True,
            )


if __name__ == "__main__":
    names = sys.argv[2:] or [f"{d}.{k}" for d in DRAWINGS for k in ("emf", "wmf")]
    write(sys.argv[1], names)

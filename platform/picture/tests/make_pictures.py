#!/ usr / bin / env python3
"""Writes picture files of every kind the readers take into a folder, and
beside each NAME the pixels Pillow decodes from it (NAME.rgb: width and
height as two little-endian 32-bit numbers, then R G B per pixel, rows
top-down). Where the reader composes or corrects what Pillow leaves alone
(PNG background and gamma chunks), the .rgb holds that composition made
here from Pillow's samples."""
import io, struct, sys, zlib
from pathlib import Path
from PIL import Image

out = Path(sys.argv[1])
W, H = 37, 23  # odd sizes: row padding in every depth


def colourful(mode="RGB"):
    im = Image.new("RGB", (W, H))
    for y in range(H):
        for x in range(W):
            im.putpixel((x, y), ((x * 7) % 256, (y * 11) % 256, ((x + y) * 5) % 256))
    return im.convert(mode) if mode != "RGB" else im


def write_rgb(path, im):
    path.write_bytes(struct.pack("<II", im.width, im.height) + im.tobytes())

#Directions 2 - 4 of the report engine : a quarter turn clockwise, a half
#turn, a quarter turn counter - clockwise(Pillow turns counter - clockwise).
TURNS = {2: Image.Transpose.ROTATE_270, 3: Image.Transpose.ROTATE_180, 4: Image.Transpose.ROTATE_90}


#The size pictures are reduced to when drawn smaller than they are.
SMALL = (13, 9)


def reference(name, im):
    """NAME.rgb, NAME.dirN.rgb turned by each direction, and NAME.small.rgb
    reduced to SMALL by taking the pixel nearest each centre."""
    im = im.convert("RGB")
    write_rgb(out / (name + ".rgb"), im)
    write_rgb(out / (name + ".small.rgb"), im.resize(SMALL, Image.Resampling.NEAREST))
    for direction, turn in TURNS.items():
        write_rgb(out / (name + ".dir%d.rgb" % direction), im.transpose(turn))


def save(name, im, **kw):
    im.save(out / name, **kw)
    with Image.open(out / name) as back:
        back.load()
        reference(name, back)


def bmp_file(header, palette, rows):
    body = header + palette
    off = 14 + len(body)
    return b"BM" + struct.pack("<IHHI", off + len(rows), 0, 0, off) + body + rows


def padded(row):
    return row + b"\0" * (-len(row) % 4)


def hand_bmp(name, bpp, top_down=False, core=False, bitfields=None):
    """Bitmaps Pillow does not write: 4 and 16 bits, core headers,
    top-down rows, bit-field masks."""
    src = colourful()
    palette = b""
    if bpp <= 8:
        pal = [((i * 53) % 256, (i * 97) % 256, (i * 29) % 256) for i in range(1 << bpp)]
        palette = b"".join(bytes((b, g, r)) if core else bytes((b, g, r, 0)) for r, g, b in pal)
    rows = []
    for y in range(H):
        bits = 0
        nbits = 0
        row = bytearray()
        for x in range(W):
            r, g, b = src.getpixel((x, y))
            if bpp <= 8:
                v = (x + 3 * y) % (1 << bpp)
                bits = (bits << bpp) | v
                nbits += bpp
                while nbits >= 8:
                    row.append((bits >> (nbits - 8)) & 0xFF)
                    nbits -= 8
            elif bpp == 16:
                if bitfields:  # 5-6-5
                    v = (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)
                else:
                    v = (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)
                row += struct.pack("<H", v)
            elif bpp == 32:
                row += bytes((b, g, r, 0))
        if nbits:
            row.append((bits << (8 - nbits)) & 0xFF)
        rows.append(padded(bytes(row)))
    order = rows if top_down else rows[::-1]
    if core:
        header = struct.pack("<IHHHH", 12, W, H, 1, bpp)
    else:
        comp = 3 if bitfields else 0
        header = struct.pack("<IiiHHIIiiII", 40, W, -H if top_down else H, 1, bpp, comp, 0, 2835, 2835, 0, 0)
        if bitfields:
            header += struct.pack("<III", *bitfields)
    (out / name).write_bytes(bmp_file(header, palette, b"".join(order)))
    with Image.open(out / name) as back:
        back.load()
        reference(name, back)


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png_with_chunks(name, im, extra):
    """A PNG of Pillow's with chunks put before its first IDAT."""
    buf = io.BytesIO()
    im.save(buf, "PNG")
    data = buf.getvalue()
    at = data.index(b"IDAT") - 4
    (out / name).write_bytes(data[:at] + b"".join(png_chunk(k, v) for k, v in extra) + data[at:])

#BMP of every depth, both row orders, both headers.
save("bmp1.bmp", colourful("1"))
save("bmp8.bmp", colourful("P"))
save("bmp8grey.bmp", colourful("L"))
save("bmp24.bmp", colourful())
hand_bmp("bmp1_core.bmp", 1, core=True)
hand_bmp("bmp4.bmp", 4)
hand_bmp("bmp4_core.bmp", 4, core=True)
hand_bmp("bmp8_topdown.bmp", 8, top_down=True)
hand_bmp("bmp16.bmp", 16)
hand_bmp("bmp16_565.bmp", 16, bitfields=(0xF800, 0x07E0, 0x001F))
hand_bmp("bmp32.bmp", 32)
hand_bmp("bmp32_topdown.bmp", 32, top_down=True)
hand_bmp("bmp32_fields.bmp", 32, bitfields=(0xFF0000, 0xFF00, 0xFF))

#JPEG colour and grey; PNG of every colour type; TIFF.
save("colour.jpg", colourful(), quality=90)
save("grey.jpg", colourful("L"), quality=90)
save("rgb.png", colourful())
save("palette.png", colourful("P"))
save("grey.png", colourful("L"))
save("bilevel.png", colourful("1"))
save("rgb.tif", colourful())
save("lzw.tif", colourful(), compression="tiff_lzw")
save("grey.tif", colourful("L"))

save("packbits.tif", colourful(), compression="packbits")
save("deflate.tif", colourful(), compression="tiff_adobe_deflate")


def tiled_tiff(name, im, side=16):
    """Uncompressed RGB in tiles of side x side (Pillow writes only strips)."""
    across, down = -(-im.width // side), -(-im.height // side)
    data = b""
    for ty in range(down):
        for tx in range(across):
            tile = Image.new("RGB", (side, side))
            tile.paste(im.crop((tx * side, ty * side, min(im.width, (tx + 1) * side), min(im.height, (ty + 1) * side))))
            data += tile.tobytes()
    count, size = across * down, side * side * 3
    entries = [(256, 4, [im.width]), (257, 4, [im.height]), (258, 3, [8, 8, 8]), (259, 3, [1]), (262, 3, [2]),
               (277, 3, [3]), (322, 4, [side]), (323, 4, [side]), (324, 4, None), (325, 4, [size] * count)]
    extra_at = 8 + 2 + 12 * len(entries) + 4
    data_at = extra_at + 6 + 8 * count  # after the sample sizes, the offsets and the byte counts
    entries[8] = (324, 4, [data_at + i * size for i in range(count)])
    ifd, extra = struct.pack("<H", len(entries)), b""
    for tag, kind, values in entries:
        packed = struct.pack("<%d%s" % (len(values), "H" if kind == 3 else "I"), *values)
        if len(packed) <= 4:
            ifd += struct.pack("<HHI", tag, kind, len(values)) + packed.ljust(4, b"\0")
        else:
            ifd += struct.pack("<HHII", tag, kind, len(values), extra_at + len(extra))
            extra += packed
    (out / name).write_bytes(b"II*\0" + struct.pack("<I", 8) + ifd + struct.pack("<I", 0) + extra + data)
    with Image.open(out / name) as back:
        back.load()
        reference(name, back)


tiled_tiff("tiled.tif", colourful())


def interlaced_png(name, im):
    """RGB in Adam7's seven passes (Pillow writes no interlaced PNG)."""
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
    raw = b""
    for x0, y0, dx, dy in passes:
        for y in range(y0, im.height, dy):
            row = b"".join(bytes(im.getpixel((x, y))) for x in range(x0, im.width, dx))
            if row:
                raw += b"\0" + row
    ihdr = struct.pack(">IIBBBBB", im.width, im.height, 8, 2, 0, 0, 1)
    (out / name).write_bytes(b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) + png_chunk(b"IDAT", zlib.compress(raw)) +
                             png_chunk(b"IEND", b""))
    reference(name, im)


interlaced_png("interlaced.png", colourful())

#Rows stored bottom-up (orientation 4), in strips and in tiles: drawn upright.
colourful().save(out / "bottomup.tif", tiffinfo={274: 4})
reference("bottomup.tif", colourful().transpose(Image.Transpose.FLIP_TOP_BOTTOM))

#PNG with alpha and no background : the colour values, unblended.
rgba = colourful("RGBA")
for y in range(H):
    for x in range(W):
        r, g, b, _ = rgba.getpixel((x, y))
        rgba.putpixel((x, y), (r, g, b, (x * 17) % 256))
save("alpha.png", rgba)

#PNG with alpha and a background chunk : composed against it.
bkgd = (40, 200, 90)
png_with_chunks("background.png", rgba, [(b"bKGD", struct.pack(">HHH", *bkgd))])
comp = Image.new("RGB", (W, H))
for y in range(H):
    for x in range(W):
        r, g, b, a = rgba.getpixel((x, y))
        comp.putpixel((x, y), tuple((c * a + k * (255 - a) + 127) // 255 for c, k in zip((r, g, b), bkgd)))
reference("background.png", comp)

#PNG with a gamma chunk of 1.0 : corrected for the screen gamma of 2.2.
png_with_chunks("gamma.png", colourful(), [(b"gAMA", struct.pack(">I", 100000))])
corr = colourful().point(lambda v: round(255 * (v / 255) ** (1 / 2.2)))
reference("gamma.png", corr)

#Hostile headers : a few bytes claiming a picture far larger than their data.
def grey_tiff(name, width, height, compression=1, data_beyond_the_end=False):
    """One 8-bit grey strip of `height` rows, of which the file holds 4 bytes
    (or none, its offset past the end)."""
    entries = [(256, 4, width), (257, 4, height), (258, 3, 8), (259, 3, compression), (262, 3, 1), (273, 4, 0),
               (277, 3, 1), (278, 4, height), (279, 4, width * height)]
    data_at = 8 + 2 + 12 * len(entries) + 4 + (1 << 24 if data_beyond_the_end else 0)
    ifd = struct.pack("<H", len(entries))
    for tag, kind, value in entries:
        ifd += struct.pack("<HHII", tag, kind, 1, data_at if tag == 273 else value)
    (out / name).write_bytes(b"II*\0" + struct.pack("<I", 8) + ifd + struct.pack("<I", 0) + b"\x80" * 4)


def huge_png(name, side):
    ihdr = struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)
    idat = zlib.compress(b"\0" * 16)
    (out / name).write_bytes(b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) + png_chunk(b"IDAT", idat) +
                             png_chunk(b"IEND", b""))


def huge_jpeg(name, side):
    """Pillow's 8 x 8 grey baseline JPEG with the frame header's size changed."""
    buf = io.BytesIO()
    Image.new("L", (8, 8), 128).save(buf, "JPEG")
    data = bytearray(buf.getvalue())
    sof = data.index(b"\xff\xc0")
    data[sof + 5:sof + 9] = struct.pack(">HH", side, side)
    (out / name).write_bytes(bytes(data))


grey_tiff("huge.tif", 16384, 16384)
grey_tiff("wide.tif", 30000, 2)
grey_tiff("short.tif", 4096, 24825)
grey_tiff("unknown-codec.tif", 9216, 24825, compression=36)
grey_tiff("fax-without-data.tif", 9216, 24825, compression=3, data_beyond_the_end=True)
huge_png("huge.png", 16384)
huge_jpeg("huge.jpg", 16384)


def tiff(name, width, height, compression, data, bits=8, photometric=1, rows_per_strip=None):
    """`height` rows in strips of `rows_per_strip` (all of them one strip by
    default), every strip pointing at the same `data`."""
    rows_per_strip = rows_per_strip or height
    strips = -(-height // rows_per_strip)
    entries = [(256, 4, [width]), (257, 4, [height]), (258, 3, [bits]), (259, 3, [compression]),
               (262, 3, [photometric]), (273, 4, None), (277, 3, [1]), (278, 4, [rows_per_strip]),
               (279, 4, [len(data)] * strips)]
    extra_at = 8 + 2 + 12 * len(entries) + 4
    data_at = extra_at + (8 * strips if strips > 1 else 0)
    entries[5] = (273, 4, [data_at] * strips)
    ifd, extra = struct.pack("<H", len(entries)), b""
    for tag, kind, values in entries:
        packed = struct.pack("<%d%s" % (len(values), "H" if kind == 3 else "I"), *values)
        if len(packed) <= 4:
            ifd += struct.pack("<HHI", tag, kind, len(values)) + packed.ljust(4, b"\0")
        else:
            ifd += struct.pack("<HHII", tag, kind, len(values), extra_at + len(extra))
            extra += packed
    (out / name).write_bytes(b"II*\0" + struct.pack("<I", 8) + ifd + struct.pack("<I", 0) + extra + data)


#JBIG whose own header (the strip's first 20 bytes) declares 2^30 x 2^30
#pixels: its library sizes its buffer from that and ends the process when
#the memory cannot be had.
jbig_header = bytes([0, 0, 1, 0]) + struct.pack(">IIIBBBB", 1 << 30, 1 << 30, 128, 0, 0, 0, 0)
tiff("jbig.tif", 64, 64, 34661, jbig_header + b"\0" * 16, bits=1, photometric=0)
#16384 x 16384 in one byte of data, in compressions that pack a page into
#almost nothing (or that are not read at all).
for compression, suffix in [(4, "fax"), (7, "jpeg"), (34925, "lzma"), (50000, "zstd"), (50001, "webp")]:
    tiff("one-byte-%s.tif" % suffix, 16384, 16384, compression, b"\0", bits=1 if compression == 4 else 8,
         photometric=0 if compression == 4 else 1)
#Sound but tiny: a white fax page of 16384 x 16384 (each row one bit, the
#same as the row above), and 16384 one-row Deflate strips all pointing at
#the same white row.
tiff("white-fax.tif", 16384, 16384, 4, b"\xff" * 2048 + b"\x00\x10\x01", bits=1, photometric=0)
tiff("shared-strips.tif", 16384, 16384, 8, zlib.compress(b"\xff" * 16384, 9), rows_per_strip=1)
#A white page of 16384 x 16384 in 1-bit grey: 55 KB.
row = b"\0" + b"\xff" * 2048
white = png_chunk(b"IDAT", zlib.compress(row * 16384, 9))
(out / "white-huge.png").write_bytes(b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", 16384, 16384, 1, 0, 0, 0, 0)) +
                                     white + png_chunk(b"IEND", b""))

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
    if name.endswith(".jpg"):
        # A JPEG drawn smaller is decoded at the largest power-of-two
        # reduction that still covers the drawn size (Pillow's draft mode,
        # the same scaled decoding of the same library), then reduced to the
        # pixel nearest each centre (taken here in whole numbers: Pillow's
        # own nearest resampling rounds a centre lying on an edge down).
        with Image.open(out / name) as scaled:
            scaled.draft("RGB", SMALL)
            scaled = scaled.convert("RGB")
            small = Image.new("RGB", SMALL)
            for y in range(SMALL[1]):
                for x in range(SMALL[0]):
                    small.putpixel((x, y), scaled.getpixel(((2 * x + 1) * scaled.width // (2 * SMALL[0]),
                                                            (2 * y + 1) * scaled.height // (2 * SMALL[1]))))
            write_rgb(out / (name + ".small.rgb"), small)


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

# Run-length bitmaps (RLE8, RLE4). Pillow reads them; its 9.4 decoder also
# lets an absolute run spill into the next row, reads a delta's two bytes
# twice, moves a delta right into the next row, drops the last nibble of an
# odd RLE4 absolute run and refuses data that ends before the last pixel.
# The references come from Pillow's own decoder with those five mended
# (every run and move stays inside its row, as encoded runs already do;
# what the data never reaches stays skipped), and the script checks that
# unmended Pillow reads the files it reads right the same. Index 0 is never
# painted by the fixtures: a pixel left at it was skipped (by an end of
# line, a delta or the end of the data) and is transparent in NAME.rgba
# (width, height, then R G B A per pixel, rows top-down).
import os
from PIL import BmpImagePlugin, ImageFile


class MendedRleDecoder(ImageFile.PyDecoder):
    _pulls_fd = True

    def decode(self, buffer):
        rle4 = self.args[1]
        width, height = self.state.xsize, self.state.ysize
        data = bytearray()
        x = 0

        def put(pixels):
            nonlocal x
            kept = pixels[:max(0, width - x)]
            data.extend(kept)
            x += len(kept)

        while len(data) < width * height:
            pixels, byte = self.fd.read(1), self.fd.read(1)
            if not pixels or not byte:
                break
            if pixels[0]:
                put(bytes((byte[0] >> 4, byte[0] & 15)[i % 2] if rle4 else byte[0] for i in range(pixels[0])))
            elif byte[0] == 0:
                data.extend(b"\0" * (width - x))
                x = 0
            elif byte[0] == 1:
                break
            elif byte[0] == 2:
                move = self.fd.read(2)
                if len(move) < 2:
                    break
                right, up = move
                column = x + right
                if up:
                    data.extend(b"\0" * (width - x + (up - 1) * width))
                    x = 0
                put(b"\0" * (column - x))  # no move past the row's end
                del data[width * height:]
            else:
                count = (byte[0] + 1) // 2 if rle4 else byte[0]
                read = self.fd.read(count)
                if rle4:
                    put(bytes(read[i // 2] >> (0 if i % 2 else 4) & 15 for i in range(min(byte[0], 2 * len(read)))))
                else:
                    put(read)
                if len(read) < count:
                    break
                if self.fd.tell() % 2:
                    self.fd.seek(1, os.SEEK_CUR)
        data.extend(b"\0" * (width * height - len(data)))  # Pillow refuses data that ends early
        self.set_as_raw(bytes(data[:width * height]), ("P", 0, self.args[-1]))
        return -1, 0


def rle_reference(name, check_against_pillow, expected=None):
    if check_against_pillow:
        with Image.open(out / name) as plain:
            plain.load()
            plain_indices = list(plain.getdata())
    Image.register_decoder("bmp_rle", MendedRleDecoder)
    try:
        with Image.open(out / name) as im:
            im.load()
            indices = list(im.getdata())
            rgb = im.convert("RGB")
    finally:
        Image.register_decoder("bmp_rle", BmpImagePlugin.BmpRleDecoder)
    if check_against_pillow and indices != plain_indices:
        raise SystemExit(name + ": the mended decoder differs from Pillow's where Pillow reads it right")
    if expected is not None and indices != [v for row in expected for v in row]:
        raise SystemExit(name + ": the runs do not decode into the rows they were made of")
    rgba = bytearray()
    for i, (r, g, b) in zip(indices, rgb.getdata()):
        rgba += bytes((r, g, b, 0 if i == 0 else 255))
    (out / (name + ".rgba")).write_bytes(struct.pack("<II", im.width, im.height) + bytes(rgba))
    if 0 not in indices:
        reference(name, rgb)


def rle_bmp(name, bpp, width, height, data, check_against_pillow=True, colours=None, expected=None):
    """A run-length bitmap of `data`; index 0 is a colour no run paints."""
    colours = colours or [(1, 2, 3)] + [((i * 53) % 256, (i * 97) % 256, (i * 29 + 40) % 256) for i in range(1, 1 << bpp)]
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in colours)
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, 1 if bpp == 8 else 2, len(data), 2835, 2835,
                         len(colours), 0)
    (out / name).write_bytes(bmp_file(header, palette, data))
    rle_reference(name, check_against_pillow, expected)


def rle_encode(rows, rle4):
    """Bottom-up rows of indices as encoded and absolute runs, each row
    ended, the bitmap ended; odd absolute runs padded to a word."""
    data = bytearray()
    for row in reversed(rows):
        x = 0
        while x < len(row):
            n = 1
            while x + n < len(row) and n < 255 and row[x + n] == row[x]:
                n += 1
            if n >= 3 or len(row) - x < 3:
                pair = row[x] << 4 | row[x] if rle4 else row[x]
                data += bytes((n, pair))
                x += n
                continue
            end = x + 3
            while end < len(row) and end - x < 255 and not (end + 2 < len(row) and row[end] == row[end + 1] == row[end + 2]):
                end += 1
            run = row[x:end]
            body = bytes(run) if not rle4 else bytes((run[i] << 4 | (run[i + 1] if i + 1 < len(run) else 0)) for i in range(0, len(run), 2))
            data += bytes((0, len(run))) + body + (b"\0" if len(body) % 2 else b"")
            x = end
        data += b"\0\0"
    return bytes(data + b"\0\1")


# The picture: 16 x 4, left half red, right half blue.
red_blue = [(1, 2, 3), (255, 0, 0), (0, 0, 255)] + [(0, 0, 0)] * 253
rle_bmp("rle8-red-blue.bmp", 8, 16, 4, b"\x08\x01\x08\x02\0\0" * 4 + b"\0\1", colours=red_blue)
# Sound pictures of every run kind: the colourful picture's indices.
source = [[1 + (x * 7 + y * 3) // 5 % 250 if (x // 4 + y // 3) % 3 else 1 + (y % 5) for x in range(W)] for y in range(H)]
source4 = [[1 + v % 15 for v in row] for row in source]
rle_bmp("rle8.bmp", 8, W, H, rle_encode(source, False), expected=source)
rle_bmp("rle4.bmp", 4, W, H, rle_encode(source4, True), check_against_pillow=False, expected=source4)
# Deltas leaving pixels as they were, rows cut short by their end of line,
# the bitmap ended before its last rows.
rle_bmp("rle8-skips.bmp", 8, 8, 6, b"\x03\x05\0\2\x02\x01\x02\x06\0\0\x08\x07\0\0\0\2\x02\x01\x04\x08\0\1",
        check_against_pillow=False)
rle_bmp("rle4-skips.bmp", 4, 8, 6, b"\x03\x5a\0\2\x02\x01\x03\x6b\0\0\0\5\x12\x34\x50\0\0\1", check_against_pillow=False)
# Hostile runs: an encoded and an absolute run longer than their row, rows
# past the picture's last, deltas past its right edge and its top, odd RLE4
# nibble counts, no end of line or of bitmap, data ending inside a run.
rle_bmp("rle8-long-runs.bmp", 8, 8, 3, b"\x0c\x05\x02\x06\0\0\0\x0b" + bytes(range(1, 12)) + b"\0\0\0\x08\x07\0\1",
        check_against_pillow=False)
rle_bmp("rle8-past-picture.bmp", 8, 4, 2, b"\x04\x03\0\0" * 6 + b"\x04\x09")
rle_bmp("rle8-delta-out.bmp", 8, 8, 4, b"\x02\x04\0\2\xc8\x00\x02\x05\0\0\x03\x06\0\2\x00\xc8\x08\x07",
        check_against_pillow=False)
rle_bmp("rle4-odd.bmp", 4, 9, 3, b"\0\x05\x12\x34\x50\0\x03\x67\x01\x80\0\0\0\x09\x9a\xbc\xde\xf1\x20\0\0\0\0\x07"
        b"\x12\x34\x56\x70\x03\x9a\0\1", check_against_pillow=False)
rle_bmp("rle8-no-ends.bmp", 8, 8, 3, b"\x08\x01\x08\x02\x04\x03", check_against_pillow=False)
rle_bmp("rle8-cut.bmp", 8, 8, 3, b"\x03\x04\0\0\0\xff\x01\x02\x03", check_against_pillow=False)


def emf_with_dib(name, bmp, width_mm100, height_mm100):
    """An EMF of one EMR_STRETCHDIBITS drawing the bitmap file's DIB over
    the whole frame (device units of 1/100 mm)."""
    dib = bmp[14:]
    header_size = struct.unpack("<I", dib[:4])[0]
    colours = struct.unpack("<I", dib[32:36])[0] or (1 << struct.unpack("<H", dib[14:16])[0])
    bmi = dib[:header_size + 4 * colours]
    bits = dib[len(bmi):]
    w, h = struct.unpack("<ii", dib[4:12])
    params = struct.pack("<iiii", 0, 0, width_mm100, height_mm100)  # bounds
    params += struct.pack("<iiiiii", 0, 0, 0, 0, w, abs(h))  # destination, source
    off_bmi = 8 + len(params) + 4 * 4 + 4 * 2 + 4 * 2
    params += struct.pack("<IIII", off_bmi, len(bmi), off_bmi + len(bmi), len(bits))
    params += struct.pack("<II", 0, 0x00CC0020)  # DIB_RGB_COLORS, SRCCOPY
    params += struct.pack("<ii", width_mm100, height_mm100)
    record = struct.pack("<II", 81, 8 + len(params) + len(bmi) + len(bits)) + params + bmi + bits
    record += b"\0" * (-len(record) % 4)
    record = record[:4] + struct.pack("<I", len(record)) + record[8:]
    eof = struct.pack("<IIIII", 14, 20, 0, 16, 20)
    header = struct.pack("<iiii", 0, 0, width_mm100, height_mm100)
    header += struct.pack("<iiii", 0, 0, width_mm100, height_mm100)  # frame, 1/100 mm
    header += b" EMF" + struct.pack("<IIIHHIII", 0x10000, 0, 3, 1, 0, 0, 0, 0)
    header += struct.pack("<iiii", width_mm100, height_mm100, width_mm100 // 100, height_mm100 // 100)
    header += struct.pack("<IIIii", 0, 0, 0, width_mm100 * 10, height_mm100 * 10)  # no pixel format, micrometres
    head = struct.pack("<II", 1, 8 + len(header)) + header
    total = len(head) + len(record) + len(eof)
    head = head[:48] + struct.pack("<I", total) + head[52:]
    (out / name).write_bytes(head + record + eof)


emf_with_dib("rle8-red-blue.emf", (out / "rle8-red-blue.bmp").read_bytes(), 1600, 400)

# Every colour type and depth with the chunks that change the colours
# (gamma, background, transparency, sRGB), 9 x 7 pixels, to compare the
# reader's own conversion of the stored samples with libpng's transforms:
# matrix-<colour type>-<depth>-<chunks>.png.
def matrix_png(colour, depth, chunks):
    width, height = 9, 7
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    top = (1 << depth) - 1
    raw = b""
    for y in range(height):
        samples = []
        for x in range(width):
            for c in range(channels):
                v = (x * 37 + y * 101 + c * 59) % (top + 1)
                if c == channels - 1 and colour in (4, 6):  # alpha: clear, opaque and between
                    v = [0, top, top // 3, top // 2 + 1][(x + y) % 4]
                if colour == 3:
                    v %= min(top + 1, 6)  # indices 0-5; 5 lies past a palette of 5 entries
                samples.append(v)
        if depth >= 8:
            row = b"".join(v.to_bytes(depth // 8, "big") for v in samples)
        else:
            bits = "".join(format(v, "0%db" % depth) for v in samples)
            bits += "0" * (-len(bits) % 8)
            row = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))
        raw += b"\0" + row
    extra = b""
    if colour == 3:
        extra += png_chunk(b"PLTE", bytes((i * 50 % 256, 255 - i * 40, i * 90 % 256)[k] for i in range(5) for k in range(3)))
    if "gamma" in chunks:
        extra += png_chunk(b"gAMA", struct.pack(">I", {"gamma": 100000, "gamma45": 45455, "gamma80": 80000}[chunks["gamma"]]))
    if "srgb" in chunks:
        extra += png_chunk(b"sRGB", b"\0")
    if "trns" in chunks:
        if colour == 3:
            extra += png_chunk(b"tRNS", bytes((0, 128, 255)))
        elif colour == 0:
            extra += png_chunk(b"tRNS", struct.pack(">H", (37 + 101) % (top + 1)))  # the sample at (1, 1)
        elif colour == 2:
            extra += png_chunk(b"tRNS", struct.pack(">HHH", *[(37 + 101 + c * 59) % (top + 1) for c in range(3)]))
    if "bkgd" in chunks:
        if colour == 3:
            extra += png_chunk(b"bKGD", bytes((2,)))
        elif colour in (0, 4):
            extra += png_chunk(b"bKGD", struct.pack(">H", top * 2 // 3))
        else:
            extra += png_chunk(b"bKGD", struct.pack(">HHH", top // 5, top * 3 // 5, top))
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0)
    name = "matrix-%d-%d-%s.png" % (colour, depth, "-".join(k if v is True else v for k, v in chunks.items()) or "plain")
    (out / name).write_bytes(b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) + extra +
                             png_chunk(b"IDAT", zlib.compress(raw)) + png_chunk(b"IEND", b""))
    return name


matrix = []
for colour, depths in [(0, (1, 2, 4, 8, 16)), (2, (8, 16)), (3, (1, 2, 4, 8)), (4, (8, 16)), (6, (8, 16))]:
    for depth in depths:
        for chunks in [{}, {"gamma": "gamma"}, {"gamma": "gamma45"}, {"bkgd": True}, {"trns": True},
                       {"bkgd": True, "trns": True}, {"bkgd": True, "gamma": "gamma80"},
                       {"bkgd": True, "trns": True, "gamma": "gamma"}, {"bkgd": True, "trns": True, "srgb": True}]:
            if "trns" in chunks and colour in (4, 6):
                continue  # no transparency chunk beside an alpha channel
            matrix.append(matrix_png(colour, depth, chunks))
(out / "matrix.txt").write_text("\n".join(matrix) + "\n")

"""Model 2 QR matrices from two reference encoders, for comparison.

Reads one case a line on standard input:
  <engine> <version> <level> <mask> <append> <segments>
engine: qrcodegen or segno; level: L, M, Q or H; append: "-" or
index,count,parity (structured append, qrcodegen only); segments:
mode:hex[,mode:hex...] with mode N, A, B or K (Kanji as Shift JIS bytes;
segno takes exactly one segment). Writes one line a case: the rows of
'0' and '1' joined by '/', or "error: ..." when the engine refused.
"""
import sys

import qrcodegen
import segno
from qrcodegen import QrCode, QrSegment

LEVELS = {"L": QrCode.Ecc.LOW, "M": QrCode.Ecc.MEDIUM, "Q": QrCode.Ecc.QUARTILE, "H": QrCode.Ecc.HIGH}
SEGNO_MODES = {"N": "numeric", "A": "alphanumeric", "B": "byte", "K": "kanji"}


def kanji_bits(data):
    bits = []
    for i in range(0, len(data), 2):
        value = data[i] << 8 | data[i + 1]
        value -= 0x8140 if value <= 0x9FFC else 0xC140
        word = (value >> 8) * 0xC0 + (value & 0xFF)
        bits.extend((word >> j) & 1 for j in reversed(range(13)))
    return bits


def qrcodegen_segment(mode, data):
    if mode == "N":
        return QrSegment.make_numeric(data.decode("ascii"))
    if mode == "A":
        return QrSegment.make_alphanumeric(data.decode("ascii"))
    if mode == "B":
        return QrSegment.make_bytes(data)
    return QrSegment(QrSegment.Mode.KANJI, len(data) // 2, kanji_bits(data))


def append_segment(text):
    index, count, parity = (int(v) for v in text.split(","))
    value = (index - 1) << 12 | (count - 1) << 8 | parity
    # Mode indicator 0011 and 16 bits of header, no character count.
    return QrSegment(QrSegment.Mode(0x3, (0, 0, 0)), 0, [(value >> j) & 1 for j in reversed(range(16))])


def rows_of(size, dark):
    return "/".join("".join("1" if dark(x, y) else "0" for x in range(size)) for y in range(size))


def terminator_byte(segs, version, level):
    """qrcodegen pads a stream whose terminator ends on a byte boundary with
    pad codewords at once; the encoder under test (like segno) writes a
    whole zero byte first. An empty segment of mode 0000 stands for those
    four extra zero bits, where there is room for them."""
    bits = QrSegment.get_total_bits(segs, version) + 4
    capacity = QrCode._get_num_data_codewords(version, LEVELS[level]) * 8
    if bits % 8 == 0 and bits < capacity:
        return [QrSegment(QrSegment.Mode(0x0, (0, 0, 0)), 0, [])]
    return []


def encode(engine, version, level, mask, append, segments):
    if engine == "qrcodegen":
        segs = [qrcodegen_segment(m, d) for m, d in segments]
        if append != "-":
            segs.insert(0, append_segment(append))
        segs += terminator_byte(segs, version, level)
        code = QrCode.encode_segments(segs, LEVELS[level], version, version, mask, False)
        return rows_of(code.get_size(), code.get_module)
    (mode, data), = segments
    content = data if mode in "BK" else data.decode("ascii")
    code = segno.make_qr(content, error=level, version=version, mode=SEGNO_MODES[mode], mask=mask,
                         boost_error=False)
    return rows_of(len(code.matrix), lambda x, y: code.matrix[y][x] & 1)


def main():
    for line in sys.stdin:
        engine, version, level, mask, append, segs = line.split()
        segments = [(s[0], bytes.fromhex(s[2:])) for s in segs.split(",")]
        try:
            print(encode(engine, int(version), level, int(mask), append, segments))
        except Exception as error:  # the case is reported, the others go on
            print("error: %s" % error)
        sys.stdout.flush()


main()

"""Reads PDF417 bar-pattern texts (one line of element widths per row, bar
first) back into codewords through zxing-cpp's own table of the standard's
patterns, and parses the macro control block they carry.

    pdf417_codewords.py PATTERN_FILE [DATA_FILE]

Prints one "key value" line each: rows, columns, the row indicators, the
codewords of the data area, the macro fields (segment index, file id
codewords, optional fields decoded) and, with a data file,
binascii.crc_hqx(data, 0).
"""

import binascii
import ctypes
import sys

ZXING = ctypes.CDLL("libZXing.so.2")
GET_CODEWORD = getattr(ZXING, "_ZN5ZXing6Pdf41715CodewordDecoder11GetCodewordEi")
GET_CODEWORD.restype = ctypes.c_int
GET_CODEWORD.argtypes = [ctypes.c_int]

START = "81111113"
STOP = "711311121"


def codeword(widths, row):
    bits = 0
    dark = 1
    for w in widths:
        for _ in range(int(w)):
            bits = bits << 1 | dark
        dark ^= 1
    value = GET_CODEWORD(bits)
    w = [int(x) for x in widths]
    cluster = (w[0] - w[2] + w[4] - w[6] + 9) % 9
    if value < 0 or cluster != (row % 3) * 3:
        raise SystemExit("row %d: %s is no codeword of cluster %d" % (row, widths, (row % 3) * 3))
    return value


def read_rows(text):
    rows = []
    for r, line in enumerate(l for l in text.split("\n") if l):
        if not line.startswith(START):
            raise SystemExit("row %d has no start pattern" % r)
        body = line[len(START):]
        normal = body.endswith(STOP)
        body = body[: -len(STOP)] if normal else body[:-1]
        rows.append(([codeword(body[i:i + 8], r) for i in range(0, len(body), 8)], normal))
    return rows


def number(codewords):
    value = 0
    for c in codewords:
        value = value * 900 + c
    return str(value)[1:]


ALPHA = "ABCDEFGHIJKLMNOPQRSTUVWXYZ "
LOWER = "abcdefghijklmnopqrstuvwxyz "
MIXED = "0123456789&\r\t,:#-.$/+%*=^"
PUNCT = ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'"


def text(codewords):
    values = []
    for c in codewords:
        values += [c // 30, c % 30]
    out, mode, shift = "", "alpha", None
    for v in values:
        current = shift or mode
        shift = None
        if current == "punct":
            if v == 29:
                mode = "alpha"
            else:
                out += PUNCT[v]
            continue
        if current == "mixed":
            if v < 25 or v == 26:
                out += MIXED[v] if v < 25 else " "
            elif v == 25:
                mode = "punct"
            elif v == 27:
                mode = "lower"
            elif v == 28:
                mode = "alpha"
            else:
                shift = "punct"
            continue
        table = ALPHA if current == "alpha" else LOWER
        if v <= 26:
            out += table[v]
        elif v == 27:
            if current == "alpha":
                mode = "lower"
            else:
                shift = "alpha"
        elif v == 28:
            mode = "mixed"
        else:
            shift = "punct"
    return out


FIELDS = {0: ("fileName", text), 1: ("segmentCount", number), 2: ("timestamp", number), 3: ("sender", text),
          4: ("addressee", text), 5: ("fileSize", number), 6: ("checksum", number)}


def macro(body):
    if 928 not in body:
        return None
    at = body.index(928)
    block = body[at + 1:]
    result = {"before": body[at - 1] if at > 0 else None, "index": number(block[:2]), "fields": {}}
    rest = block[2:]
    end = len(rest)
    for i, c in enumerate(rest):
        if c in (922, 923):
            end = i
            break
    result["fileId"] = rest[:end]
    rest = rest[end:]
    while rest and rest[0] == 923:
        stop = next((i for i in range(2, len(rest)) if rest[i] in (922, 923)), len(rest))
        name, decode = FIELDS[rest[1]]
        result["fields"][name] = decode(rest[2:stop])
        rest = rest[stop:]
    result["terminator"] = rest == [922]
    return result


def main():
    rows = read_rows(open(sys.argv[1]).read())
    data_area = []
    left, right = [], []
    for cws, normal in rows:
        left.append(cws[0])
        if normal:
            right.append(cws[-1])
            data_area += cws[1:-1]
        else:
            data_area += cws[1:]
    numbers = lambda values: " ".join(str(v) for v in values)
    print("rows", len(rows))
    print("columns", len(data_area) // len(rows))
    print("left", numbers(left))
    print("right", numbers(right))
    print("codewords", numbers(data_area))
    block = macro(data_area[1:data_area[0]])
    if block:
        print("macro.before", block["before"])
        print("macro.index", block["index"])
        print("macro.fileId", numbers(block["fileId"]))
        for name, value in block["fields"].items():
            print("macro." + name, value)
        print("macro.terminator", 1 if block["terminator"] else 0)
    if len(sys.argv) > 2:
        print("crc", binascii.crc_hqx(open(sys.argv[2], "rb").read(), 0))


main()

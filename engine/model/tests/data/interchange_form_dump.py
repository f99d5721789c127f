#!/usr/bin/python3
"""Reads an interchange form stream on its own and prints what it holds.

Usage: interchange_form_dump.py <stream file>

Every record must hold exactly the bytes its size declares, every version
must be the current one, and the stream must end after the trailing value;
otherwise the script exits with a message. One line per form part and per
object (a list's cells follow it as "cell" lines), fields joined by "|":
strings as text, booleans as 0 or 1, colours as RRGGBB, times as
milliseconds, byte data as its length and its bytes in hexadecimal.
"""
import struct
import sys


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, n):
        if n < 0 or self.pos + n > len(self.data):
            sys.exit('short stream at %d' % self.pos)
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def long(self):
        return struct.unpack('>i', self.take(4))[0]

    def short(self):
        return struct.unpack('>h', self.take(2))[0]

    def int64(self):
        return struct.unpack('>q', self.take(8))[0]

    def byte(self):
        return self.take(1)[0]

    def bool(self):
        value = self.take(1)[0]
        if value not in (0, 1):
            sys.exit('boolean %d at %d' % (value, self.pos - 1))
        return value

    def color(self):
        alpha, red, green, blue = self.take(4)
        if alpha != 0xFF:
            sys.exit('colour without alpha 0xFF at %d' % (self.pos - 4))
        return '%02X%02X%02X' % (red, green, blue)

    def string(self):
        n = self.long()
        return self.take(2 * n).decode('utf-16-be')

    def data(self):
        n = self.long()
        return '%d:%s' % (n, self.take(n).hex())

    def string_list(self):
        return ','.join(self.string() for _ in range(self.long()))

    def bar_sizes(self):
        return ','.join(str(self.long()) for _ in range(self.long()))

    def record(self, body):
        size = self.long()
        start = self.pos
        fields = body()
        if self.pos - start != size:
            sys.exit('record at %d declares %d bytes but holds %d' % (start - 4, size, self.pos - start))
        return fields


# Field codes: L long, H short, B boolean, C colour, S string, Q 64-bit
# integer, D byte data, T string list, K bar sizes, R reserved long (not
# printed).
READERS = {'L': Reader.long, 'H': Reader.short, 'B': Reader.bool, 'C': Reader.color, 'S': Reader.string,
           'Q': Reader.int64, 'D': Reader.data, 'T': Reader.string_list, 'K': Reader.bar_sizes}


def fields(r, codes):
    out = []
    for code in codes:
        if code == 'R':
            r.long()
        else:
            out.append(READERS[code](r))
    return out


def versioned(r, expected, codes):
    v = r.long()
    if v != expected:
        sys.exit('version %d where %d was expected at %d' % (v, expected, r.pos - 4))
    return fields(r, codes)


def object_base(r):
    return r.record(lambda: versioned(r, 2, 'SLLLBCLRBLL'))


def extending(base, version, codes):
    return lambda r: r.record(lambda: base(r) + versioned(r, version, codes))


def root(version, codes):
    return lambda r: r.record(lambda: object_base(r) + versioned(r, version, codes))


graphic = root(2, 'HCHLC')
circle = extending(graphic, 2, 'LLB')
text = root(3, 'LLLLLL' 'BB' 'SS' 'LLLLLLLLL' 'BB' 'CLCLCLCLLC' 'BLLS' 'BBB' 'LLL' 'SS' 'BLB')
image = root(3, 'BLLSBHLCBLLBLDLBL')
pdf417 = root(2, 'BLLLCDBLSBBLBL' + 'L' * 14 + 'BBLLLSBSQ')


def list_field(r, out):
    def body():
        values = text(r) + versioned(r, 2, 'HHL')
        columns, rows = values[-3], values[-2]
        cells = []
        for row in range(rows):
            for column in range(columns):
                if r.long() != 9:
                    sys.exit('list cell of another kind at %d' % (r.pos - 4))
                cells.append(['cell', row, column] + KINDS[9][1](r))
        out.append(['list'] + values + fields(r, 'SQ'))
        out.extend(cells)
    r.record(body)


KINDS = {
    1: ('text', text),
    2: ('line', extending(graphic, 2, 'LLLLLLLL')),
    3: ('box', extending(graphic, 2, 'LLLB')),
    4: ('circle', circle),
    5: ('arc', extending(circle, 2, 'LLL')),
    6: ('polygon', None),
    7: ('image', image),
    8: ('barcode', root(2, 'BLLLCBLLLLLKDSLBSQ')),
    9: ('data', extending(text, 2, 'LSQ')),
    10: ('list', None),
    11: ('imagefield', extending(image, 2, 'LSQ')),
    12: ('textfield', extending(text, 2, 'LSQ')),
    101: ('pdf417', pdf417),
    102: ('qr', root(2, 'BLLLCLBLLLLDLBLS' 'LLLLLLLL' 'BLSTSQ')),
    103: ('macropdf', extending(pdf417, 2, 'SSBBSSBBLT')),
}


def polygon(r):
    def body():
        values = graphic(r) + versioned(r, 2, 'LLB')
        vertices = ['%d,%d' % (r.long(), r.long()) for _ in range(values[-2])]
        return values + [' '.join(vertices)]
    return r.record(body)


def objects(r, out):
    count = r.long()
    for _ in range(count):
        kind = r.long()
        if kind == 10:
            list_field(r, out)
        elif kind == 6:
            out.append(['polygon'] + polygon(r))
        else:
            name, reader = KINDS[kind]
            out.append([name] + reader(r))
    return count


def layer(r, out):
    values = fields(r, 'LSBBBBLLLLLC')
    line = ['layer'] + values
    out.append(line)
    line.append(objects(r, out))
    line.extend(fields(r, 'CLLL'))


def main():
    with open(sys.argv[1], 'rb') as f:
        r = Reader(f.read())
    if r.string() != 'Quintavellgard Form':
        sys.exit('not a form stream')
    out = [['info'] + r.record(lambda: versioned(r, 0, 'SLLLLLLLSSQQLSSLLL'))]
    for _ in range(r.long()):
        out.append(['font'] + r.record(lambda: [r.long(), r.bool(), r.string(), r.byte(), r.byte(), r.long()]))
    layers = r.long()
    r.long()  # reserved
    for _ in range(layers):
        r.record(lambda: layer(r, out))
    out.append(['trailer', r.long()])
    if r.pos != len(r.data):
        sys.exit('%d bytes after the trailing value' % (len(r.data) - r.pos))
    sys.stdout.buffer.write(''.join('|'.join(str(f) for f in line) + '\n' for line in out).encode('utf-8'))


main()

#!/usr/bin/python3
"""Writes the expected bytes of a stored data field (argument "data") or of
a stored 2 x 1 list of data fields (argument "list"), built from the record
layouts alone: each class's chunk [tag][body length][body] holds its base
class's chunk first, little-endian, texts in cp932 with a one-byte length."""
import struct
import sys


def chunk(tag, body):
    return struct.pack('<II', tag, len(body)) + body


def text(s):
    data = s.encode('cp932')
    assert len(data) < 255
    return bytes([len(data)]) + data


def dwords(*values):
    return b''.join(struct.pack('<i' if v < 0 else '<I', v) for v in values)


def object_part(name, seq_no, x, y):
    body = struct.pack('<I', 21) + text(name)
    body += dwords(seq_no, 7, x, y, 0, 0xFFFFFF, 3)  # SeqNo, ReservedValue, StartX, StartY, Transparent, BackColor, DrawSeq
    body += bytes(16)                                 # reserved block
    body += dwords(1, 512, 8192)                      # Visible, EndCap, Join
    return chunk(0xF3F10500, body)


def text_part(name, seq_no, x, y, width, height, label, mask):
    body = struct.pack('<I', 22)
    body += dwords(width, height, 87, 88, 89, 90)                  # Width, Height, Extra87-90
    body += dwords(1, 0, 2, 300000)                                # Direction, Angle, Alignment, LinePitch
    body += dwords(1, 0)                                           # Wordwrap, Kinsoku
    body += text(mask) + text('#')                                 # Format, ReplaceCharacter
    body += dwords(1, 450, 900, 105000)                            # half-width font, size, pitch
    body += dwords(0, 1000, 1050, 210000)                          # full-width font, size, pitch
    body += dwords(0)                                              # CharacterRatio
    body += dwords(1, 0)                                           # Bold, Italic
    body += dwords(0x112233, 1, 0x0000FF, 3, 0x00FF00)             # TextColor, UnderLine(+colour), DeleteLine(+colour)
    body += dwords(1, 0xF0F0F0, 2, 28346, 0x808080)                # FillPattern, FillColor, LineStyle, LineWidth, LineColor
    body += dwords(1)                                              # Frame
    body += dwords(11, 12)                                         # MarginLeft, MarginTop
    body += text(label) + text('補足')                              # Text, AuxText
    body += dwords(0, 1, 1)                                        # DefaultPitch, Reverse, AutoLineFeed
    body += dwords(13, 14, 3)                                      # MarginRight, MarginBottom, VerticalAlignment
    body += text('￥') + text('円')                                 # BeforeString, AfterString
    body += dwords(1)                                              # Comma
    body += dwords(2, 1)                                           # TextEffects, ShrinkToFit
    return chunk(0xF3F10507, object_part(name, seq_no, x, y) + body)


def data_field(name, seq_no, x, y, width, height, field_number):
    body = struct.pack('<I', 21) + dwords(field_number)
    body += text('http://example.invalid/price') + struct.pack('<q', 1700000000123)
    return chunk(0xF3F10508, text_part(name, seq_no, x, y, width, height, '合計金額', 'ZZZZZ9') + body)


def data_list():
    cells = data_field('明細1', 18, 1000, 2000, 30000, 20000, 5)
    cells += data_field('明細2', 19, 31000, 2000, 40000, 20000, 6)
    body = struct.pack('<I', 21) + struct.pack('<HHi', 2, 1, 9) + cells
    body += text('http://example.invalid/list') + struct.pack('<q', -1)
    return chunk(0xF3F10509, text_part('一覧', 3, 1000, 2000, 70000, 20000, '', 'XXXX') + body)


if sys.argv[1:] == ['data']:
    sys.stdout.buffer.write(data_field('金額', 18, 1000, 2000, 56693, 28346, 42))
elif sys.argv[1:] == ['list']:
    sys.stdout.buffer.write(data_list())
else:
    sys.exit('usage: make_text_golden.py data|list')

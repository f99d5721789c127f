#!/usr/bin/python3
"""Writes the expected bytes of one stored box, built from the record
layout alone: the box chunk holds the graphic chunk, which holds the object
chunk, each [tag][body length][body], little-endian, texts in cp932."""
import struct
import sys


def chunk(tag, body):
    return struct.pack('<II', tag, len(body)) + body


def text(s):
    data = s.encode('cp932')
    assert len(data) < 255
    return bytes([len(data)]) + data


obj = struct.pack('<I', 21) + text('罫線枠1')
obj += struct.pack('<iiiiiIi', 6, 0, 1000, 2000, 1, 0xFFFFFF, 1)  # SeqNo .. DrawSeq
obj += bytes(16)                                                   # reserved block
obj += struct.pack('<iii', 1, 0, 0)                                # Visible, EndCap, Join
graphic = struct.pack('<I', 20) + struct.pack('<hIhiI', 1, 0x0000FF, 2, 28346, 0x00FF00)
box = struct.pack('<I', 20) + struct.pack('<iiii', 56693, 28346, 5000, 1)

out = chunk(0xF3F10503, chunk(0xF3F10501, chunk(0xF3F10500, obj) + graphic) + box)
sys.stdout.buffer.write(out)

#!/usr/bin/env python3
"""An independent reference of the documents' static Huffman codec, written
from its description alone: "compress SOURCE TARGET" and
"expand [--swap] SOURCE TARGET" (exit status 3 for a damaged file)."""
import sys


def build_tree(counts):
    """Returns (root, left, right, parent) following the heap rules."""
    count = list(counts) + [0] * 255
    heap = [0] + [v for v in range(256) if counts[v] > 0]
    size = len(heap) - 1

    def sift_down(k):
        node = heap[k]
        while 2 * k <= size:
            j = 2 * k
            if j + 1 <= size and count[heap[j + 1]] < count[heap[j]]:
                j += 1
            if count[node] <= count[heap[j]]:
                break
            heap[k] = heap[j]
            k = j
        heap[k] = node

    for k in range(size // 2, 0, -1):
        sift_down(k)
    root = heap[1] if size > 0 else 0
    left, right, parent = {}, {}, {}
    nxt = 256
    while size > 1:
        a = heap[1]
        heap[1] = heap[size]
        size -= 1
        sift_down(1)
        b = heap[1]
        node = nxt
        nxt += 1
        count[node] = count[a] + count[b]
        heap[1] = node
        sift_down(1)
        left[node], right[node] = a, b
        parent[a], parent[b] = (node, 0), (node, 1)
        root = node
    return root, left, right, parent


class BitOut:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def bit(self, b):
        self.acc = (self.acc << 1) | b
        self.n += 1
        if self.n == 8:
            self.out.append(self.acc)
            self.acc = self.n = 0

    def bits(self, value, count):
        for i in range(count - 1, -1, -1):
            self.bit((value >> i) & 1)


def compress(data):
    counts = [0] * 256
    for b in data:
        counts[b] += 1
    root, left, right, parent = build_tree(counts)
    out = BitOut()

    def write(node):
        if node < 256:
            out.bit(0)
            out.bits(node, 8)
        else:
            out.bit(1)
            write(left[node])
            write(right[node])

    write(root)
    codes = {}
    for v in range(256):
        if counts[v] == 0:
            continue
        path, node = [], v
        while node in parent:
            node, side = parent[node]
            path.append(side)
        codes[v] = path[::-1]
    for b in data:
        for side in codes[b]:
            out.bit(side)
    for _ in range(7):  # seven zero bits flush a partly filled byte
        out.bit(0)
    return len(data).to_bytes(4, "little") + bytes(out.out)


class Damaged(Exception):
    pass


def expand(data, swap):
    if len(data) < 4:
        raise Damaged()
    length = int.from_bytes(data[:4], "big" if swap else "little")
    bits = ((byte >> (7 - i)) & 1 for byte in data[4:] for i in range(8))

    def take():
        try:
            return next(bits)
        except StopIteration:
            raise Damaged()

    left, right = {}, {}
    nxt = [256]

    def read():
        if take() == 0:
            v = 0
            for _ in range(8):
                v = (v << 1) | take()
            return v
        if nxt[0] > 510:
            raise Damaged()
        node = nxt[0]
        nxt[0] += 1
        left[node] = read()
        right[node] = read()
        return node

    root = read()
    out = bytearray()
    for _ in range(length):
        node = root
        while node >= 256:
            node = right[node] if take() else left[node]
        out.append(node)
    return bytes(out)


def main():
    args = sys.argv[1:]
    if args[0] == "compress":
        with open(args[1], "rb") as f:
            result = compress(f.read())
    else:
        swap = args[1] == "--swap"
        source = args[2] if swap else args[1]
        with open(source, "rb") as f:
            try:
                result = expand(f.read(), swap)
            except Damaged:
                sys.exit(3)
    with open(args[-1], "wb") as f:
        f.write(result)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Wraps an XML interchange document: the 27 header bytes "Quintavellgard XML
Document", the XML's length (4 bytes, big-endian), then the XML compressed by
the independent Huffman reference of the document tests, its own length word
big-endian.

Usage: wrap_xml.py <xml file> <target>
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'document', 'tests',
                                'data'))
import huffman_reference  # noqa: E402


def main():
    with open(sys.argv[1], 'rb') as f:
        xml = f.read()
    compressed = huffman_reference.compress(xml)
    body = len(xml).to_bytes(4, 'big') + compressed[4:]
    with open(sys.argv[2], 'wb') as f:
        f.write(b'Quintavellgard XML Document' + len(xml).to_bytes(4, 'big') + body)


if __name__ == '__main__':
    main()

#!/usr/bin/env python3
"""An independent reader and writer of the documents' password container,
built on pycryptodome's Blowfish and hashlib's MD5:

  decrypt CONTAINER PLAIN PASSWORD      prints the flags; exit 4 when the
                                        password is refused, 2 for a bad body
  encrypt PLAIN CONTAINER PASSWORD [--flags N] [--older] [--skip N]
"""
import hashlib
import struct
import sys

from Cryptodome.Cipher import Blowfish


def key_of(password, older):
    if older:
        bits = 0
        for i in range(8):
            bits = (bits << 7) | ((password[i] & 0x7F) if i < len(password) else 0)
        return bits.to_bytes(7, "big")
    digests = [hashlib.md5(password).digest()]
    for _ in range(3):
        digests.append(hashlib.md5(digests[-1]).digest())
    k = bytearray(b"".join(digests))
    for i, c in enumerate(password):
        k[i] ^= c
    return bytes(k[:56])


def swap_words(data):
    """The container's halves are little-endian words; Blowfish's are big."""
    return b"".join(data[i:i + 4][::-1] for i in range(0, len(data), 4))


def cipher_of(password, older):
    return Blowfish.new(key_of(password, older), Blowfish.MODE_ECB)


def encipher(cipher, data):
    return swap_words(cipher.encrypt(swap_words(data)))


def decipher(cipher, data):
    return swap_words(cipher.decrypt(swap_words(data)))


def encrypt(plain, password, flags=0, older=False, skip=0):
    cipher = cipher_of(password, older)
    check = struct.pack("<I", flags) + b"Document" + struct.pack("<I", skip)
    pad = 8 - len(plain) % 8
    body = plain + bytes([pad]) * pad
    magic = b"qyrc" if older else b"pyrc"
    return magic + encipher(cipher, check) + b"\0" * skip + encipher(cipher, body)


def decrypt(container, password):
    """(flags, plain), or None for a refused password; ValueError for a bad body."""
    older = container[:4] == b"qyrc"
    cipher = cipher_of(password, older)
    check = decipher(cipher, container[4:20])
    if check[4:12] != b"Document":
        return None
    flags, skip = struct.unpack("<I", check[:4])[0], struct.unpack("<I", check[12:16])[0]
    body = decipher(cipher, container[20 + skip:])
    pad = body[-1]
    if not 1 <= pad <= 8 or body[-pad:] != bytes([pad]) * pad:
        raise ValueError("bad padding")
    return flags, body[:-pad]


def main():
    args = sys.argv[1:]
    if args[0] == "decrypt":
        with open(args[1], "rb") as f:
            container = f.read()
        try:
            result = decrypt(container, args[3].encode("ascii"))
        except ValueError:
            sys.exit(2)
        if result is None:
            sys.exit(4)
        with open(args[2], "wb") as f:
            f.write(result[1])
        print(result[0])
        return
    options = args[4:]
    flags = int(options[options.index("--flags") + 1]) if "--flags" in options else 0
    skip = int(options[options.index("--skip") + 1]) if "--skip" in options else 0
    with open(args[1], "rb") as f:
        plain = f.read()
    with open(args[2], "wb") as f:
        f.write(encrypt(plain, args[3].encode("ascii"), flags, "--older" in options, skip))


if __name__ == "__main__":
    main()

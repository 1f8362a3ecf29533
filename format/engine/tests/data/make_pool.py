#!/usr/bin/env python3
"""Writes the pool.dat that the pool tests expect, built from the file layout alone.

Usage: make_pool.py OUTPUT
"""
import struct
import sys

EDITION = "Dralo中文版 1.0".encode("gbk")
DATE = b"Sunday, December 13, 2026"

# (texts, (kind, sub-kind, block type, code), text, [(code, unit kind, value type, unit, flags)])
ENTRIES = [
    ((b"Alpha", EDITION, b"Dralo", DATE, b"OstraD_Basic"), (1, 1, 10, 0), b"%12.3lf %-8.5s",
     [(31, 2, 9, 20, 1), (2, 0, 11, 0, 0)]),
    ((b"Beta", b"", b"Dralo", DATE, b"OstraB_Basic"), (2, 1, 12, 0), b"", []),
    (("Gamma测量".encode("gbk"), EDITION, b"Dralo", DATE, b"OstraD_Basic"), (1, 3, 0, 7), b"x" * 1927,
     [(700, 0, 11, 0, 0)]),
]


def record(texts, key, text, references):
    out = struct.pack("<I", 640)
    for t in texts:
        out += t + b"\0" * (128 - len(t))
    out += struct.pack("<I", 6) + struct.pack("<BBBBH", key[0], key[1], key[2], 0, key[3])
    out += struct.pack("<I", len(text)) + text
    out += struct.pack("<I", len(references))
    for code, unit_kind, value_type, unit, flags in references:
        out += struct.pack("<I", 6) + struct.pack("<HBBBB", code, unit_kind, value_type, unit, flags)
    return out


def main():
    data = struct.pack("<I", len(ENTRIES))
    for entry in sorted(ENTRIES, key=lambda e: e[0][0]):
        data += record(*entry)
    with open(sys.argv[1], "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes folders of sensor software packages (upload object type 220) for the tests.

Usage: make_sensor_packages.py OUTPUT_FOLDER

The bytes are laid out here with struct from the package format alone (little-endian): a
48-byte application/firmware upload header (length word, type, major, minor, build word,
20-byte name, the rest zero), then the number of entries N, two reserved words and N
entries of 14 bytes, each a zero-padded file name with every byte inverted.

OUTPUT_FOLDER/packages holds packages the list shows and files it must skip;
OUTPUT_FOLDER/odd-names a package whose name holds bytes that are no GBK text;
OUTPUT_FOLDER/empty holds files of which none is a package.
"""
import os
import struct
import sys


def entry(name):
    padded = name.ljust(14, b"\0")[:14]
    return bytes(b ^ 0xFF for b in padded)


def package(name, major, minor, build_bytes, files, typ=220, count=None, cut=None):
    """build_bytes: (byte at offset 8, byte at offset 9)."""
    header = struct.pack("<Hhhh", 48, typ, major, minor)[:8] + bytes(build_bytes)
    header += name.ljust(20, b"\0")[:20]
    header = header.ljust(48, b"\0")
    body = struct.pack("<III", len(files) if count is None else count, 0, 0)
    body += b"".join(entry(f) for f in files)
    data = header + body
    return data if cut is None else data[:cut]


def firmware_file(name, payload=b"0A1B2C3D 4E5F\r\n"):
    body = struct.pack("<hhh", 1, 20, 0) + name.ljust(20, b"\0")[:20] + struct.pack(
        "<IIII", 0, len(payload), 0, 0)
    return struct.pack("<Hh", 4 + len(body), 202) + body + payload


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    out = sys.argv[1]
    pkgs = os.path.join(out, "packages")
    # Shown as "XYZ Version 2.05.AB": 'B' at offset 8, 'A' at offset 9.
    write(pkgs, "XYZ.PKG", package(b"XYZ", 2, 5, (ord("B"), ord("A")), [b"a.bin", b"C.BIN"]))
    # Build 0 ends the line in ".0"; shares A.BIN (another letter case) with XYZ.
    write(pkgs, "SECOND.PKG", package(b"SECOND", 1, 10, (0, 0), [b"A.BIN", b"B.BIN"]))
    # A zero high byte: the line ends in the dot alone.
    write(pkgs, "LOW.PKG", package(b"LOW", 3, 1, (ord("Q"), 0), [b"L.BIN"]))
    # A 20-character name without its zero: 19 are shown.
    write(pkgs, "LONG.PKG", package(b"ABCDEFGHIJKLMNOPQRST", 4, 0, (0, 0), [b"N.BIN"]))
    # Versions outside 0..100: listed all the same (its component is not valid).
    write(pkgs, "BIG.PKG", package(b"BIG", 101, 0, (0, 0), [b"G.BIN"]))
    # No packages: another upload type, major 0, no entries, cut inside the header and
    # inside the entries, a count far beyond the file, names that leave the folder.
    write(pkgs, "FIRMWARE.BIN", package(b"FW", 2, 5, (0, 0), [b"X.BIN"], typ=202))
    write(pkgs, "ZEROMAJ.PKG", package(b"ZERO", 0, 5, (0, 0), [b"X.BIN"]))
    write(pkgs, "NOFILES.PKG", package(b"NONE", 1, 0, (0, 0), []))
    write(pkgs, "CUTHEAD.PKG", package(b"CUT", 1, 0, (0, 0), [b"X.BIN"], cut=30))
    write(pkgs, "CUTENTRY.PKG", package(b"CUT", 1, 0, (0, 0), [b"X.BIN", b"Y.BIN"], cut=60 + 14 + 5))
    write(pkgs, "HUGE.PKG", package(b"HUGE", 1, 0, (0, 0), [b"X.BIN"], count=0xFFFFFFFF))
    for i, bad in enumerate([b"..\\BOOT.INI", b"/etc/passwd", b"C:X.BIN", b"A>B.BIN", b"sub/X.BIN", b"..", b"A,B.BIN"]):
        write(pkgs, "EVIL%d.PKG" % i, package(b"EVIL", 1, 0, (0, 0), [b"OK.BIN", bad]))
    # The files the packages name: upload files of the firmware layout (type 202).
    for f in ["A.BIN", "B.BIN", "C.BIN", "L.BIN", "N.BIN", "G.BIN"]:
        write(pkgs, f, firmware_file(f.encode()))
    # A package name holding bytes that are no GBK text (0xFF; 0x80 reads as one character).
    odd = os.path.join(out, "odd-names")
    write(odd, "BAD.PKG", package(b"BAD\xff\x80X", 1, 0, (0, 0), [b"D.BIN"]))
    write(odd, "D.BIN", firmware_file(b"D.BIN"))
    empty = os.path.join(out, "empty")
    write(empty, "README.TXT", b"no packages here\r\n")
    write(empty, "FIRMWARE.BIN", package(b"FW", 2, 5, (0, 0), [b"X.BIN"], typ=202))


if __name__ == "__main__":
    main()

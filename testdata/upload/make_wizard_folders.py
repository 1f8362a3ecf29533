#!/usr/bin/env python3
"""Writes one folder of upload files per instrument family for the install wizard's tests.

Usage: make_wizard_folders.py OUTPUT_FOLDER

OUTPUT_FOLDER/OstraE (system headers, family 0): "System 1" to "System 8" of ENGLISH in two
versions (1.29 and 1.30), two character sets (attributes 5 and 6), a C application and a basic
application with their ENGLISH text modules, the basic interpreter, Firmware_EDM,
Firmware_Krexa 1.09, a large and a small system image, and a "PRTXT" text file.
OUTPUT_FOLDER/OstraF (application headers, family 1): the SYSTEM parts of ENGLISH and its
language-dependent part, a character set, a C application with text module and text file, a
configuration with two kind-9 objects of ENGLISH, a parameter file, EDM, Krex and Scanra
firmware (types 105, 106, 111) and a system image of type 104.
OUTPUT_FOLDER/RemvoF: two type-108 images.
OUTPUT_FOLDER/OddNames: OstraF's SYSTEM parts of a language named "BAD", 0xFF 0x80, "X" (bytes that are
no GBK text).
The bytes are laid out with struct by the helpers of make_upload_files.py; payloads are the
token texts and records the loaders send.
"""
import os
import sys

from make_upload_files import (charset_long, charset_short, c_program_payload, image_record_at, list_record,
                               object_record, part_record, system_header, table_record, token_text,
                               type4_record_at, upload_file, wide_header, with_start)

TOKENS = token_text([b"S1 AB12", b"F00 S2", b"CD34"])


def put(folder, name, data):
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def system_file(typ, header_name, record, major=1, minor=29, ident=0, payload=b"p" * 40):
    return upload_file(typ, system_header(typ, header_name, major, minor, ident=ident, payload=payload) + record,
                       payload)[0]


def ostra_e(folder):
    os.makedirs(folder, exist_ok=True)
    for minor in (29, 30):
        for part in range(1, 9):
            put(folder, "E1%02dS%d.LNG" % (minor, part),
                system_file(0, b"ENGLISH", part_record(b"System %d" % part, part, 0, 5), 1, minor))
    put(folder, "CHARS5.CHR", system_file(1, b"ENGLISH", charset_short(0x0105, 1)))
    put(folder, "CHARS6.CHR", system_file(1, b"ENGLISH", charset_short(0x0106, 1), 1, 30))
    cprog = c_program_payload()
    put(folder, "ROADS.PRG", upload_file(2, system_header(2, b"ROADS", 1, 29, ident=7, payload=b"x" * 18)
                                         + list_record(), cprog)[0])
    put(folder, "ROADS.ENG", system_file(0, b"ENGLISH", part_record(b"ROADS", 20, 0, 5)))
    put(folder, "AREA.BAS", upload_file(3, system_header(3, b"AREA", 1, 29, payload=b"x" * 110)
                                        + table_record()[:-16] + b"\0" * 16, b"1" * 100 + b"2" * 10)[0])
    put(folder, "AREA.ENG", system_file(0, b"ENGLISH", part_record(b"AREA", 21, 0, 5)))
    put(folder, "BASIC.INT", upload_file(2, system_header(2, b"BasicInterpreter", 1, 29, ident=8, payload=b"x" * 10)
                                         + list_record(), b"\x0A" + b"INTERPRETR")[0])
    put(folder, "EDM.FW", with_start(4, lambda start: system_header(4, b"Firmware_EDM", 1, 29, payload=TOKENS)
                                     + type4_record_at(start), TOKENS))
    put(folder, "KREXA.FW", with_start(4, lambda start: system_header(4, b"Firmware_Krexa", 1, 9, payload=TOKENS)
                                       + type4_record_at(start), TOKENS))
    put(folder, "LARGE.IMG", upload_file(5, system_header(5, b"SYSIMG", 2, 20, payload=TOKENS), TOKENS)[0])
    put(folder, "SMALL.IMG", upload_file(6, system_header(6, b"SYSIMG", 2, 20, payload=TOKENS), TOKENS)[0])
    put(folder, "PRTXT01.TXT", b"printer texts\r\n")


def ostra_f(folder):
    os.makedirs(folder, exist_ok=True)

    def wide_file(name, typ, header_name, version, record=b"", payload=b"p" * 40):
        put(folder, name, upload_file(typ, wide_header(typ, header_name, *version, payload=payload) + record,
                                      payload)[0])

    wide_file("SYSTEM.SYS", 100, b"ENGLISH", (2, 20, 0), object_record(b"SYSTEM", 2000, 0, 7))
    wide_file("SYSTEM8.SYS", 100, b"ENGLISH", (2, 20, 0), object_record(b"SYSTEM", 0, 4000, 7))
    wide_file("FONT7.CHR", 101, b"FONT7", (2, 20, 0), charset_long(0x0207, 1))
    put(folder, "SURVEY.PRG", upload_file(102, wide_header(102, b"SURVEY", 2, 5, 1, payload=b"x" * 18)
                                          + list_record(), c_program_payload())[0])
    wide_file("SURVEY.ENG", 100, b"ENGLISH", (2, 5, 1), object_record(b"SURVEY", 0, 0), b"t" * 60)
    wide_file("SURVEY.TXT", 110, b"SURVEY", (2, 5, 1), payload=b"texts")
    wide_file("CONF1.TLF", 107, b"CONF1", (2, 31, 0), object_record(b"REC", description=b"ENGLISH"), b"table")
    wide_file("CONF1.LNG", 100, b"ENGLISH", (2, 31, 0), object_record(b"Definition", 0, 0), b"language")
    wide_file("CONF1.KEY", 100, b"ENGLISH", (2, 31, 0), object_record(b"Keys", 0, 0), b"keys")
    put(folder, "PARAMS.PAR", b"[HEADER]\r\nHEADER=PARAMS\r\nRelease=2.30.0\r\n")
    for typ, name, file in ((105, b"Firmware_EDM", "EDM105.FW"), (106, b"Firmware_Krex", "KREX106.FW")):
        put(folder, file, with_start(typ, lambda start, t=typ, n=name: wide_header(t, n, 2, 30, 0, payload=TOKENS)
                                     + image_record_at(start, 8), TOKENS))
    put(folder, "SQRFWA.FW", with_start(111, lambda start: wide_header(111, b"SQRFWA", 1, 10, 0, payload=TOKENS)
                                        + image_record_at(start, 8), TOKENS))
    put(folder, "IMAGE104.SYS", with_start(104, lambda start: wide_header(104, b"IMAGE104", 2, 30, 0, payload=TOKENS)
                                           + image_record_at(start), TOKENS))


def odd_names(folder):
    """OstraF's SYSTEM parts of a language whose header name holds bytes that are no GBK text."""
    os.makedirs(folder, exist_ok=True)
    for name, record in (("SYSTEM.SYS", object_record(b"SYSTEM", 2000, 0, 7)),
                         ("SYSTEM8.SYS", object_record(b"SYSTEM", 0, 4000, 7))):
        payload = b"p" * 40
        put(folder, name, upload_file(100, wide_header(100, b"BAD\xff\x80X", 2, 20, 0, payload=payload) + record,
                                      payload)[0])


def remvo_f(folder):
    os.makedirs(folder, exist_ok=True)
    for name, minor in (("REMVO30.IMG", 30), ("REMVO31.IMG", 31)):
        put(folder, name, with_start(108, lambda start, m=minor: wide_header(108, b"IMAGE108", 3, m, 0, payload=TOKENS)
                                     + image_record_at(start), TOKENS))


def main():
    root = sys.argv[1]
    ostra_e(os.path.join(root, "OstraE"))
    ostra_f(os.path.join(root, "OstraF"))
    remvo_f(os.path.join(root, "RemvoF"))
    odd_names(os.path.join(root, "OddNames"))


if __name__ == "__main__":
    main()

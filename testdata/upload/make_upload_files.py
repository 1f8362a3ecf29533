#!/usr/bin/env python3
"""Writes the upload files the engine's tests read, and expected.tsv: what each should read as.

Usage: make_upload_files.py OUTPUT_FOLDER

The bytes are laid out here with struct, field by field, from the upload-file format alone
(little-endian; system header for types 0-6, application/firmware header for the others),
independently of the C++ reader. Each row of expected.tsv holds: file, result (0 read,
2 no upload object, 3 cannot be opened), instrument family, type, name, info text, version
major, minor and build, header length, identifier, attribute, system image, name suffix,
and the first text of the list record's second list ("-" where a column does not apply).
Texts are GBK bytes.
"""
import os
import struct
import sys

PAYLOAD = b"0A1B2C3D 4E5F\r\n"
ROWS = []


def counted(text):
    return bytes([len(text)]) + text


def system_header(typ, name, major=1, minor=29, ident=0, payload=PAYLOAD, value4=0):
    """Returns (prefix-less header fields, header length is filled later)."""
    return struct.pack("<hh", major, minor) + bytes([len(name)]) + name + struct.pack(
        "<IIII", 0x11111111, len(payload), ident, value4)


def wide_header(typ, name, major=2, minor=10, build=3, value1=0, payload=PAYLOAD):
    return struct.pack("<hhh", major, minor, build) + name.ljust(20, b"\0")[:20] + struct.pack(
        "<IIII", value1, len(payload), 0x33333333, 0x44444444)


def upload_file(typ, body, payload=PAYLOAD):
    length = 4 + len(body)
    return struct.pack("<Hh", length, typ) + body + payload, length


def part_record(name, short_id=0, long_id=0, attribute=0):
    return counted(name) + struct.pack("<hIBhHB", 5, long_id, 6, 7, short_id, attribute)


def object_record(name, short_id=0, long_id=0, attribute=0, second=b"SECOND", description=b"DESC"):
    return (name.ljust(20, b"\0")[:20] + struct.pack("<hIBhHB", 5, long_id, 6, 7, short_id, attribute)
            + second.ljust(20, b"\0")[:20] + description.ljust(16, b"\0")[:16])


def charset_short(attribute_word, count):
    return struct.pack("<Hh", attribute_word, count) + b"".join(b"F%030d" % i for i in range(count))


def charset_long(attribute_word, count):
    return struct.pack("<HBBh", attribute_word, 1, 2, count) + b"".join(b"G%030d" % i for i in range(count))


def list_record(leading=(b"L1", b"L2", b"L3"), first=(b"A",), second=(b"S1",)):
    out = b"".join(counted(t) + struct.pack("<i", 9) for t in leading)
    out += struct.pack("<h", len(first)) + b"".join(counted(t) + struct.pack("<i", 8) for t in first)
    out += struct.pack("<h", 77)
    out += struct.pack("<h", len(second)) + b"".join(counted(t) + struct.pack("<hi", 1, 2) for t in second)
    return out + bytes([0xAB])


def table_record(leading=(b"T1", b"T2", b"T3"), entries=(b"E",)):
    out = b"".join(counted(t) + struct.pack("<h", 4) for t in leading)
    out += struct.pack("<h", len(entries)) + b"".join(counted(t) + struct.pack("<h", 3) for t in entries)
    return out + struct.pack("<IIII", 1, 2, 3, 4)


def type4_record():
    return struct.pack("<hBhh6I", 1, 2, 3, 4, 100, 0, 200, 0, 0, 0)


def image_record():
    return struct.pack("<BBhhh6I", 1, 2, 3, 4, 5, 100, 0, 200, 0, 0, 0)


def n_chars(n, letter=b"N"):
    return (letter * n)[:n]


class Fixtures:
    def __init__(self, folder):
        self.folder = folder

    def write(self, name, data):
        with open(os.path.join(self.folder, name), "wb") as out:
            out.write(data)

    def read(self, name, data, typ, family, text=b"", info=b"", version=(0, 0, 0), length=0, ident=0,
             attribute=0, image=0, suffix=0, second=b"-"):
        """A file that reads (result 0) with these fields."""
        self.write(name, data)
        ROWS.append([name.encode(), b"0", b"%d" % family, b"%d" % typ, text, info,
                     b"%d" % version[0], b"%d" % version[1], b"%d" % version[2], b"%d" % length,
                     b"%d" % ident, b"%d" % attribute, b"%d" % image, b"%d" % suffix, second])

    def refused(self, name, data, result=2):
        if data is not None:
            self.write(name, data)
        ROWS.append([name.encode(), b"%d" % result] + [b"-"] * 13)

    def system(self, name, typ, header_name, record=b"", header_ident=0, **expected):
        data, length = upload_file(typ, system_header(typ, header_name, ident=header_ident) + record)
        self.read(name, data, typ, 0, version=(1, 29, 0), length=length, **expected)

    def wide(self, name, typ, header_name, record=b"", family=1, value1=0, version=(2, 10, 3), **expected):
        data, length = upload_file(typ, wide_header(typ, header_name, *version, value1=value1) + record)
        self.read(name, data, typ, family, version=version, length=length, **expected)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    f = Fixtures(folder)
    sysname = b"SYSHDR"

    # Type 0: system parts; the short identifier wins unless it is 0; names of 20/21.
    f.system("t0_long_id.bin", 0, sysname, part_record(b"APP1", 0, 70000, 3), text=b"APP1", info=sysname,
             ident=70000, attribute=3)
    f.system("t0_short_id.bin", 0, sysname, part_record(b"APP1", 12, 70000, 0), text=b"APP1", info=sysname,
             ident=12)
    f.system("t0_name20.bin", 0, sysname, part_record(n_chars(20)), text=n_chars(20), info=sysname)
    f.refused("t0_name21.bin", upload_file(0, system_header(0, sysname) + part_record(n_chars(21)))[0])

    # Type 1: character sets (short form), 9/10 entries.
    f.system("t1_attr.bin", 1, sysname, charset_short(0x0105, 2), info=sysname, attribute=5)
    f.system("t1_entries9.bin", 1, sysname, charset_short(0, 9), info=sysname)
    f.refused("t1_entries10.bin", upload_file(1, system_header(1, sysname) + charset_short(0, 10))[0])

    # Type 2: list record; texts 19/20, first list 20/21, second list 15/16, its texts 10/11.
    f.system("t2_list.bin", 2, b"BasicInterpreter", list_record(), header_ident=4711, ident=4711, text=b"BasicInterpreter",
             second=b"S1")
    f.system("t2_lead19.bin", 2, b"APP2", list_record(leading=(n_chars(19), b"x", b"y")), header_ident=1, ident=1, text=b"APP2")
    f.refused("t2_lead20.bin", upload_file(2, system_header(2, b"APP2") + list_record(leading=(b"x", n_chars(20), b"y")))[0])
    f.system("t2_first20.bin", 2, b"APP2", list_record(first=[n_chars(19)] * 20, second=(b"AFTER20",)), header_ident=2, ident=2,
             text=b"APP2", second=b"AFTER20")
    f.system("t2_first21.bin", 2, b"APP2", list_record(first=[b"F%02d" % i for i in range(21)], second=(b"AFTER21",)),
             header_ident=3, ident=3, text=b"APP2", second=b"AFTER21")
    f.system("t2_first300.bin", 2, b"APP2", list_record(first=[b"F"] * 300, second=(b"AFTER300",)), header_ident=4, ident=4,
             text=b"APP2", second=b"AFTER300")
    f.refused("t2_first21_text20.bin",
              upload_file(2, system_header(2, b"APP2") + list_record(first=[b"F"] * 20 + [n_chars(20)]))[0])
    f.system("t2_second15.bin", 2, b"APP2", list_record(second=[n_chars(10, b"S")] * 15), text=b"APP2",
             second=n_chars(10, b"S"))
    f.refused("t2_second16.bin", upload_file(2, system_header(2, b"APP2") + list_record(second=[b"S"] * 16))[0])
    f.refused("t2_second_text11.bin", upload_file(2, system_header(2, b"APP2") + list_record(second=[n_chars(11)]))[0])

    # Type 3: table record; texts 19/20, counts 20/21.
    f.system("t3_table.bin", 3, b"TAB3", table_record(entries=[n_chars(19)] * 20), header_ident=33, ident=33, text=b"TAB3")
    f.refused("t3_text20.bin", upload_file(3, system_header(3, b"TAB3") + table_record(entries=[n_chars(20)]))[0])
    f.refused("t3_count21.bin", upload_file(3, system_header(3, b"TAB3") + table_record(entries=[b"E"] * 21))[0])

    # Types 4, 5, 6.
    f.system("t4.bin", 4, b"Firmware_Krexa", type4_record(), header_ident=44, text=b"Firmware_Krexa", ident=44)
    f.system("s0000.sys", 5, b"SYSIMG", text=b"SYSIMG", image=1, suffix=1)
    f.system("S1234.SYS", 5, b"SYSIMG", text=b"SYSIMG", image=1, suffix=1)
    f.system("t0000.sys", 5, b"SYSIMG", text=b"SYSIMG", image=1, suffix=0)
    f.system("t6.bin", 6, b"IMG6", header_ident=66, text=b"IMG6", image=1, ident=66)
    # System header names of 19 and 20 characters.
    f.system("sysname19.bin", 6, n_chars(19), text=n_chars(19), image=1)
    f.refused("sysname20.bin", upload_file(6, system_header(6, n_chars(20)))[0])

    # Application kind.
    f.wide("t100_system2000.bin", 100, b"SYSPART", object_record(b"System", 2000, 0, 7), text=b"System",
           info=b"SYSPART", ident=2000, attribute=7)
    f.wide("t100_long_id.bin", 100, b"SYSPART", object_record(b"SYSTEM", 0, 4000), text=b"SYSTEM",
           info=b"SYSPART", ident=4000)
    f.wide("t100_name20.bin", 100, b"TXT", object_record(n_chars(20)), text=n_chars(19), info=b"TXT")
    f.wide("t101_attr.bin", 101, b"FONT", charset_long(0x0201, 9), text=b"FONT", attribute=1)
    f.refused("t101_entries10.bin", upload_file(101, wide_header(101, b"FONT") + charset_long(0, 10))[0])
    f.wide("t102_first20.bin", 102, b"APP1", list_record(first=[n_chars(200)] * 20, second=(b"Z20",)), text=b"APP1",
           second=b"Z20")
    f.wide("t102_first21.bin", 102, b"APP1", list_record(first=[b"F%03d" % i for i in range(21)], second=(b"Z21",)),
           text=b"APP1", second=b"Z21")
    f.wide("t102_first100.bin", 102, b"APP1", list_record(first=[n_chars(255)] * 100, second=(b"Z100",)),
           text=b"APP1", second=b"Z100")
    f.refused("t102_first101.bin", upload_file(102, wide_header(102, b"APP1") + list_record(first=[b"F"] * 101))[0])
    f.refused("t102_second16.bin", upload_file(102, wide_header(102, b"APP1") + list_record(second=[b"S"] * 16))[0])
    f.refused("t102_second_text11.bin",
              upload_file(102, wide_header(102, b"APP1") + list_record(second=[n_chars(11)]))[0])
    f.wide("t103_table20.bin", 103, b"TAB103", table_record(leading=(n_chars(200), b"", b""), entries=[n_chars(30)] * 20),
           text=b"TAB103")
    f.refused("t103_count21.bin", upload_file(103, wide_header(103, b"TAB103") + table_record(entries=[b"E"] * 21))[0])
    f.wide("t104.bin", 104, b"IMAGE104", image_record(), image=1)
    f.wide("t105.bin", 105, b"EDM105", image_record(), text=b"EDM105")
    f.wide("t106.bin", 106, b"KREX106", image_record(), text=b"KREX106")
    f.wide("t107.bin", 107, b"APP107", object_record(b"REC", description=n_chars(16, b"D")), text=b"APP107",
           info=n_chars(15, b"D"))
    data, length = upload_file(108, wide_header(108, b"IMAGE108", 3, 4, 7) + image_record())
    f.read("t108.bin", data, 108, 4, version=(3, 4, 0), length=length, image=1)
    f.wide("t109.bin", 109, b"PARAMS", text=b"PARAMS")
    f.wide("t110.bin", 110, b"TEXTS", text=b"TEXTS")
    f.wide("t111.bin", 111, b"SQRFWA", image_record(), text=b"SQRFWA")
    f.wide("t111_gbk.bin", 111, "扫描仪".encode("gbk"), image_record(), text="扫描仪".encode("gbk"))
    # Firmware: identifier is value 1; a name of 20 characters fills its field.
    for typ in (202, 204, 211, 220):
        f.wide("t%d.bin" % typ, typ, b"Firmware_EDM", family=2, value1=typ * 1000, text=b"Firmware_EDM",
               ident=typ * 1000)
    f.wide("t204_name20.bin", 204, n_chars(20), family=2, value1=5, text=n_chars(20), ident=5)

    # No upload type.
    for typ in (7, 99, 112, 201, 203, 221, -1):
        f.refused("type%d.bin" % typ, upload_file(typ, wide_header(typ, b"X"))[0])

    # Truncated: fields past the end read as zeros.
    full, _ = upload_file(100, wide_header(100, b"CUTNAME") + object_record(b"System", 0, 4000))
    f.read("t100_cut_in_record.bin", full[:46 + 10], 100, 1, text=b"System", info=b"CUTNAME",
           version=(2, 10, 3), length=4 + 42 + 68)
    f.read("t102_cut_in_name.bin", upload_file(102, wide_header(102, b"APP1"))[0][:12], 102, 1, text=b"AP",
           version=(2, 10, 3), length=46)
    full, length = upload_file(0, system_header(0, sysname) + part_record(b"PARTNAME", 9))
    f.read("t0_cut_in_part_name.bin", full[:4 + 4 + 1 + 6 + 16 + 1 + 4], 0, 0, text=b"PART", info=sysname,
           version=(1, 29, 0), length=length)
    f.read("t5_only_prefix.bin", struct.pack("<Hh", 300, 5), 5, 0, length=300, image=1)
    for size in range(4):
        f.refused("short%d.bin" % size, b"\x05\x00\x05\x00"[:size])
    f.refused("short3.app", b"a=b")

    # Program files are refused by name without reading: their content is a good upload file.
    good, _ = upload_file(6, system_header(6, b"IMG6"))
    for name in ("x.EXE", "x.Dll", "dllexe"):
        f.refused(name, good)
    f.refused("missing.bin", None, 3)

    # INI variants.
    f.read("survey.app", b"[Appl Information]\r\nVersion=2.10.3\r\nInternal=SURVEY\r\n", 110, 1, text=b"SURVEY",
           version=(2, 10, 3))
    f.read("PARAM.PAR", b"[HEADER]\nHEADER=PARAM\nRelease=1.0.0\n", 109, 1, text=b"PARAM", version=(1, 0, 0))
    f.refused("param.txt", b"[HEADER]\nHEADER=PARAM\nRelease=1.0.0\n")
    # Values are read into 19 characters: 18 are kept.
    f.read("name19.app", b"[Appl Information]\nInternal=ABCDEFGHIJKLMNOPQRS\nVersion=1.2.3\n", 110, 1,
           text=b"ABCDEFGHIJKLMNOPQR", version=(1, 2, 3))
    f.read("name18.par", b"[HEADER]\nHEADER=ABCDEFGHIJKLMNOPQR\nRelease=4.5.6\n", 109, 1,
           text=b"ABCDEFGHIJKLMNOPQR", version=(4, 5, 6))
    f.read("short_version.par", b"[header]\nheader=P2\nrelease= 3\n", 109, 1, text=b"P2", version=(3, 0, 0))
    f.read("gbk.app", "[Appl Information]\nInternal=测量程序\nVersion=1.2\n".encode("gbk"), 110, 1,
           text="测量程序".encode("gbk"), version=(1, 2, 0))
    f.read("missing_keys.app", b"[Other]\nKey=1\n", 110, 1)

    write_transfer_fixtures(os.path.join(folder, "transfer"))

    with open(os.path.join(folder, "expected.tsv"), "wb") as out:
        out.write(b"# file\tresult\tfamily\ttype\tname\tinfo\tmajor\tminor\tbuild\tlength\tidentifier\tattribute"
                  b"\timage\tsuffix\tsecond\n")
        for row in ROWS:
            out.write(b"\t".join(row) + b"\n")


def with_start(typ, make_body, payload):
    """An upload file whose image or type-4 record points at its own payload: the body is made
    twice, the second time with the header length as the payload start."""
    _, length = upload_file(typ, make_body(0), payload)
    return upload_file(typ, make_body(length), payload)[0]


def image_record_at(start, threshold=0):
    return struct.pack("<BBhhh6I", 1, 2, 3, 4, 5, start, 0, threshold, 0, 0, 0)


def type4_record_at(start, threshold=0):
    return struct.pack("<hBhh6I", 1, 2, 3, 4, start, 0, threshold, 0, 0, 0)


def c_program_payload():
    """Records: 0xE5 0x00 (nothing sent), 0xE2 with b3 = 0x82 (two further bytes, a dropped
    byte, 5 data bytes), a plain record of 10 bytes, 0xE2 with b3 = 0x10 (3 data bytes)."""
    return (b"\xE5\x00"
            + b"\xE2\x01\x02\x82\xAA\xBB\xFF\x05" + b"DATA5"
            + b"\x0A" + b"TENBYTES10"
            + b"\xE2\x03\x04\x10\xFF\x03" + b"ABC")


def basic_record(code_offset, first, second):
    return table_record() [:-16] + struct.pack("<IIII", code_offset, first, 0, second)


def token_text(lines):
    """CR LF text of tokens; tokens beginning with "F" are not sent; a Ctrl-Z ends the text."""
    return b"\r\n".join(lines) + b"\r\n\x1aS9 AFTER_CTRL_Z\r\n"


def write_transfer_fixtures(folder):
    """The files the loaders send: what the simulator should receive is in the engine's tests."""
    os.makedirs(folder, exist_ok=True)

    def put(name, data):
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)

    cprog = c_program_payload()
    body = wide_header(102, b"SURVEY", 2, 5, 1, payload=b"x" * 18) + list_record()
    put("survey.bin", upload_file(102, body, cprog)[0])
    # System kind (family 0): the same records, a C program of type 2.
    put("newapp.bin", upload_file(102, wide_header(102, b"NEWAPP", 2, 10, 0, payload=b"x" * 10) + list_record(),
                                  b"\x0A" + b"NEWAPPDATA")[0])
    put("survey0.bin", upload_file(2, system_header(2, b"SURVEY0", 2, 5, ident=7, payload=b"x" * 18) + list_record(),
                                   cprog)[0])
    # Palbasic programs: sections of 500 and 451 bytes after a code offset of 8.
    sections = b"-" * 8 + b"1" * 500 + b"2" * 451
    put("pbapp.bin", upload_file(103, wide_header(103, b"PBAPP", 2, 5, 0, payload=b"x" * 951)
                                 + basic_record(8, 500, 451), sections)[0])
    put("pbshort.bin", upload_file(103, wide_header(103, b"PBSHORT", 2, 5, 0, payload=b"x" * 951)
                                   + basic_record(8, 500, 451), sections[:8 + 500 + 200])[0])
    put("pbsys.bin", upload_file(3, system_header(3, b"PBSYS", 2, 1, payload=b"x" * 110)
                                 + basic_record(0, 100, 10), b"1" * 100 + b"2" * 10)[0])
    put("interp.bin", upload_file(102, wide_header(102, b"BasicInterpreter", 2, 5, 0, payload=b"x" * 10)
                                  + list_record(), b"\x0A" + b"INTERPRETR")[0])
    # A C program whose header promises more bytes than the file holds.
    put("cut.bin", upload_file(102, wide_header(102, b"CUT", 2, 5, 0, payload=b"x" * 400) + list_record(),
                               b"\x0A" + b"TENBYTES10")[0])
    # Text modules of SURVEY: 600 bytes in English, and one for a program that is not there.
    put("survey_en.bin", upload_file(100, wide_header(100, b"ENGLISH", 2, 5, 1, payload=b"t" * 600)
                                     + object_record(b"SURVEY", 0, 0), b"t" * 600)[0])
    put("ghost_en.bin", upload_file(100, wide_header(100, b"ENGLISH", 2, 5, 1, payload=b"t" * 100)
                                    + object_record(b"GHOST", 0, 0), b"t" * 100)[0])
    for language, short in ((b"DEUTSCH", "de"), (b"SUOMI", "fi")):
        put("survey_%s.bin" % short, upload_file(100, wide_header(100, language, 2, 5, 1, payload=b"t" * 300)
                                                 + object_record(b"SURVEY", 0, 0), b"t" * 300)[0])
    # A system language (Norwegian) whose character set is number 5.
    put("norsk.bin", upload_file(100, wide_header(100, b"NORSK", 2, 20, 0, payload=b"n" * 100)
                                 + object_record(b"System", 2000, 0, 5), b"n" * 100)[0])
    put("survey.app", b"[Appl Information]\r\nInternal=SURVEY\r\nVersion=2.5.1\r\n")
    # A character set (number 3) of the application kind.
    put("font3.bin", upload_file(101, wide_header(101, b"FONT3", 2, 5, 0, payload=b"c" * 300)
                                 + charset_long(0x0203, 1), b"c" * 300)[0])

    # System images and firmware: CR LF token text with "F" tokens and a Ctrl-Z.
    tokens = token_text([b"S1 AB12", b"F00 S2", b"CD34"])
    put("s0000.sys", upload_file(5, system_header(5, b"SYSIMG", 2, 20, payload=tokens), tokens)[0])
    put("empty.sys", b"")
    put("sys104.bin", with_start(104, lambda start: wide_header(104, b"IMAGE104", 2, 30, 0, payload=tokens)
                                 + image_record_at(start), tokens))
    put("edm105.bin", with_start(105, lambda start: wide_header(105, b"Firmware_EDM", 2, 30, 0, payload=tokens)
                                 + image_record_at(start, 8), tokens))
    put("krex4.bin", with_start(4, lambda start: system_header(4, b"Firmware_Krexa", 2, 30, payload=tokens)
                                + type4_record_at(start), tokens))
    put("edm4.bin", with_start(4, lambda start: system_header(4, b"EDMFW", 2, 30, payload=tokens)
                               + type4_record_at(start), tokens))
    # Firmware lines after the header and 32 more bytes (type 204).
    lines = b"L1 first line\r\nL2 second line\r\nL3 last line\r\n"
    put("fw204.bin", upload_file(204, wide_header(204, b"Firmware_EDM", 2, 30, 0, payload=lines), b"#" * 32 + lines)[0])

    # A configuration with its language file, and a parameter file.
    put("CONFIG1.TLF", upload_file(107, wide_header(107, b"MY CONF", 2, 30, 0) + object_record(b"REC", description=b"ENGLISH"),
                                   b"table")[0])
    put("MYCONF.LNG", upload_file(100, wide_header(100, b"ENGLISH", 2, 30, 0) + object_record(b"Definition", 0, 4000),
                                  b"language")[0])
    # A configuration whose name would leave the folder it is saved into.
    put("EVIL.TLF", upload_file(107, wide_header(107, b"../EVIL", 2, 30, 0) + object_record(b"REC"), b"table")[0])
    put("myparams.par", b"[HEADER]\r\nHEADER=PARAMS\r\nRelease=2.30.0\r\n")


if __name__ == "__main__":
    main()

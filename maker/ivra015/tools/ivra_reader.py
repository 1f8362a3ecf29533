#!/usr/bin/env python3
"""Reads an interchange (.ivr) file as maker/ivra015/README.md defines it and prints each
record the analyser delivers: its type, then its bytes in hex (as many as the README's
record size gives). Written from the README alone; the library's tests compare its output
with what IVR_Analyse delivers. Exit status 1 on the first error."""

import struct
import sys

BLOCKS = {1: 5, 2: 6, 3: 7, 4: 8, 9: 16, 10: 17, 11: 18, 12: 19, 13: 20, 14: 21, 15: 22,
          23: 33, 24: 34, 25: 35, 26: 36, 27: 37, 28: 38, 29: 39, 30: 40, 31: 41, 32: 42,
          43: 44, 45: 50, 46: 51, 47: 52, 48: 53, 49: 54, 55: 56, 58: 59, 60: 62, 61: 63,
          64: 77, 65: 78, 66: 79, 67: 80}
BLOCKS.update({71 + i: 84 + i for i in range(6)})

SIZES = {5: 67, 6: 48, 8: 624, 17: 33, 19: 33, 20: 108, 21: 50, 22: 126, 34: 195, 36: 97}

FIELDS = {
    5: {1: (0, 4, 'f32'), 2: (4, 61, 'text'), 3: (65, 1, 'char'), 4: (66, 1, 'char')},
    6: {15: (12, 4, 'i32')},
    8: {5: (0, 122, 'text'), 19: (122, 14, 'date')},
    17: {23: (0, 2, 'i16'), 24: (2, 31, 'text')},
    19: {26: (0, 2, 'i16'), 27: (2, 30, 'text')},
    20: {20: (0, 31, 'text'), 8: (31, 31, 'text'), 19: (92, 14, 'date'), 204: (106, 2, 'i16')},
    21: {209: (0, 2, 'i16'), 28: (2, 9, 'text'), 29: (11, 31, 'text'), 30: (42, 4, 'i32'),
         23: (46, 2, 'i16'), 187: (48, 2, 'i16')},
    22: {31: (0, 31, 'text'), 32: (31, 4, 'i32'), 207: (35, 4, 'i32'), 209: (39, 2, 'i16'),
         28: (41, 9, 'text'), 26: (50, 2, 'i16'), 33: (52, 8, 'f64'), 34: (60, 16, 'range'),
         35: (76, 1, 'i8'), 36: (77, 41, 'text'), 208: (118, 4, 'i32'), 210: (122, 4, 'i32')},
    34: {41: (0, 4, 'i32'), 42: (4, 17, 'text'), 40: (24, 4, 'i32'), 45: (28, 8, 'f64'),
         46: (36, 8, 'f64'), 47: (44, 8, 'f64'), 28: (104, 16, 'text'), 43: (192, 2, 'i16'),
         44: (194, 1, 'i8')},
    36: {41: (0, 4, 'i32'), 42: (4, 17, 'text'), 31: (21, 35, 'text'), 99: (56, 41, 'text')},
}


class Damaged(Exception):
    pass


def tokens(content, sep):
    out = []
    i = 0
    while True:
        if i < len(content) and content[i:i + 1] == b'"':
            i += 1
            value = b''
            while True:
                if i >= len(content):
                    raise Damaged('open quote')
                if content[i:i + 1] == b'"':
                    if content[i + 1:i + 2] == b'"':
                        value += b'"'
                        i += 2
                        continue
                    i += 1
                    break
                value += content[i:i + 1]
                i += 1
            out.append((True, value))
        else:
            end = content.find(sep, i)
            end = len(content) if end < 0 else end
            out.append((False, content[i:end]))
            i = end
        if i >= len(content):
            return out
        if content[i:i + 1] != sep:
            raise Damaged('text followed by something other than a separator')
        i += 1


def put(record, offset, width, kind, quoted, value):
    if not quoted and value == b'':
        return
    if (kind in ('text', 'char')) != quoted:
        raise Damaged('quoting')
    if kind == 'text':
        if len(value) > width - 1 or b'\0' in value:
            raise Damaged('text too long')
        record[offset:offset + len(value)] = value
    elif kind == 'char':
        if len(value) > 1:
            raise Damaged('char')
        record[offset:offset + len(value)] = value
    elif kind == 'date':
        text = value.decode('ascii')
        if len(text) != 19 or text[4] != '-' or text[7] != '-' or text[10] != ' ' or text[13] != ':' or text[16] != ':':
            raise Damaged('date')
        parts = [int(text[0:4]), int(text[5:7]), int(text[8:10]), int(text[11:13]), int(text[14:16]), int(text[17:19]), 0]
        record[offset:offset + 14] = struct.pack('<7h', *parts)
    elif kind == 'range':
        low, high = value.split(b' ')
        record[offset:offset + 16] = struct.pack('<dd', float(low), float(high))
    elif kind == 'f64':
        record[offset:offset + 8] = struct.pack('<d', float(value))
    elif kind == 'f32':
        record[offset:offset + 4] = struct.pack('<f', float(value))
    else:
        number = int(value)
        size = {'i8': 1, 'i16': 2, 'i32': 4}[kind]
        record[offset:offset + size] = (number % (1 << (8 * size))).to_bytes(size, 'little')


def read(path):
    data = open(path, 'rb').read()
    lines = data.split(b'\n')
    if lines and lines[-1] == b'':
        lines.pop()
    lines = [line[:-1] if line.endswith(b'\r') else line for line in lines]
    if not lines or not lines[0].startswith(b'HEADER'):
        raise Damaged('no header')
    head = lines[0]
    sep, end = head[6:7], head[-1:]
    if sep == b' ':
        at = 7
        while at < len(head) - 1 and head[at:at + 1] in b'0123456789+-.eE':
            at += 1
        sep = head[at:at + 1]
    values = tokens(head[7:-1], sep)
    header = bytearray(67)
    header[0:4] = struct.pack('<f', float(values[0][1]))
    header[4:4 + len(values[1][1])] = values[1][1]
    header[65:66] = sep
    header[66:67] = end
    print('5 ' + header.hex())
    record_type = None
    fields = []
    for line in lines[1:]:
        if line == b'' or line.startswith(b';'):
            continue
        if not line.endswith(end):
            raise Damaged('record end')
        values = tokens(line[:-1], sep)
        if values[0] == (False, b'BLOCK'):
            record_type = BLOCKS[int(values[1][1])]
            fields = [FIELDS[record_type][int(v)] for _, v in values[2:]]
            continue
        if record_type is None or int(values[0][1]) != record_type or len(values) - 1 != len(fields):
            raise Damaged('record outside its block')
        record = bytearray(SIZES.get(record_type, 0))
        for (offset, width, kind), (quoted, value) in zip(fields, values[1:]):
            put(record, offset, width, kind, quoted, value)
        print('%d %s' % (record_type, record.hex()))


if __name__ == '__main__':
    try:
        read(sys.argv[1])
    except (Damaged, KeyError, ValueError, IndexError) as error:
        print('error: %s' % error)
        sys.exit(1)

#!/usr/bin/env python3
"""An independent reading of RINEX 2 meteorological and GLONASS navigation files, printed in
rinex-dump's "met" and "glonass" line forms: met <mjd> <values in header order>,
glonass R<slot> <mjd> <15 numbers>."""

import datetime
import sys

EPOCH = datetime.datetime(1858, 11, 17)


def mjd(yy, mo, dd, hh, mi, ss):
    year = yy + (2000 if yy < 80 else 1900) if yy < 100 else yy
    day = datetime.datetime(year, mo, dd) - EPOCH
    return day.days + (hh * 3600 + mi * 60 + ss) / 86400.0


def number(text):
    return float(text.replace("D", "E").replace("d", "e"))


def data_lines(path):
    lines = open(path, encoding="latin-1").read().splitlines()
    end = next(i for i, l in enumerate(lines) if l[60:].startswith("END OF HEADER"))
    return lines[: end + 1], [l for l in lines[end + 1 :] if l.strip()]


def meteorological(path):
    header, data = data_lines(path)
    types = next(int(l[:6]) for l in header if l[60:].startswith("# / TYPES OF OBSERV"))
    for line in data:
        fields = [int(line[k : k + 3]) for k in range(0, 18, 3)]
        values = [float(line[18 + 7 * k : 25 + 7 * k]) for k in range(types)]
        print("met %.9f %s" % (mjd(*fields), " ".join("%.1f" % v for v in values)))


def glonass(path):
    _, data = data_lines(path)
    for at in range(0, len(data) - 3, 4):
        first = data[at]
        slot = int(first[0:2])
        when = mjd(*(int(first[k : k + 3]) for k in range(2, 17, 3)), float(first[17:22]))
        numbers = [number(first[22 + 19 * k : 41 + 19 * k]) for k in range(3)]
        for line in data[at + 1 : at + 4]:
            numbers += [number(line[3 + 19 * k : 22 + 19 * k]) for k in range(4)]
        print("glonass R%02d %.9f %s" % (slot, when, " ".join("%.12e" % v for v in numbers)))


for path in sys.argv[1:]:
    (glonass if path.lower().endswith("g") else meteorological)(path)

#!/usr/bin/env python3
"""Stretches a RINEX 2 observation file to a run at 1 Hz: the file's epochs (flags 0 and 1)
are repeated in turn, each with the next second's time, from the first epoch's time on.

    rinex_stretch.py SOURCE TARGET [--hours H] [--crlf]

H is 24 by default (86,400 epochs; about 200 MB from delf0010.21o). The header is kept
with INTERVAL 1.000 and without TIME OF LAST OBS; line ends follow the source's, or are
CR LF with --crlf.
"""

import argparse
import datetime
import sys


def split_header(lines):
    for i, line in enumerate(lines):
        if line[60:].startswith("END OF HEADER"):
            return lines[: i + 1], lines[i + 1 :]
    sys.exit("no END OF HEADER")


def type_count(header):
    for line in header:
        if line[60:].startswith("# / TYPES OF OBSERV"):
            return int(line[:6])
    sys.exit("no # / TYPES OF OBSERV")


def epochs(data, types):
    """The epochs with flag 0 or 1, each as (epoch line, following lines)."""
    value_lines = (types + 4) // 5
    i = 0
    out = []
    while i < len(data):
        line = data[i]
        if len(line) < 32 or not line[28].isdigit():
            i += 1
            continue
        flag, count = int(line[28]), int(line[29:32])
        list_lines = (count + 11) // 12 - 1 if flag in (0, 1) else 0
        body_lines = list_lines + (count * value_lines if flag in (0, 1) else count)
        if flag in (0, 1):
            out.append((line, data[i + 1 : i + 1 + body_lines]))
        i += 1 + body_lines
    return out


def epoch_time(line):
    yy, mo, dd, hh, mi = (int(line[k : k + 3]) for k in range(0, 15, 3))
    seconds = float(line[15:26])
    year = yy + (2000 if yy < 80 else 1900)
    return datetime.datetime(year, mo, dd, hh, mi) + datetime.timedelta(seconds=seconds)


def epoch_line(template, when):
    return " %02d %2d %2d %2d %2d%11.7f" % (when.year % 100, when.month, when.day, when.hour, when.minute,
                                            when.second) + template[26:]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source")
    parser.add_argument("target")
    parser.add_argument("--hours", type=float, default=24.0)
    parser.add_argument("--crlf", action="store_true")
    args = parser.parse_args()
    with open(args.source, "rb") as f:
        raw = f.read().decode("latin-1")
    end = "\r\n" if args.crlf or "\r\n" in raw else "\n"
    lines = raw.replace("\r\n", "\n").split("\n")
    header, data = split_header(lines)
    found = epochs(data, type_count(header))
    if not found:
        sys.exit("no epochs")
    start = epoch_time(found[0][0])
    header = [l for l in header if not l[60:].startswith(("TIME OF LAST OBS", "INTERVAL"))]
    header.insert(len(header) - 1, "%10.3f%50s%-20s" % (1.0, "", "INTERVAL"))
    with open(args.target, "w", encoding="latin-1", newline="") as out:
        out.write(end.join(header) + end)
        for second in range(int(args.hours * 3600)):
            line, body = found[second % len(found)]
            out.write(epoch_line(line, start + datetime.timedelta(seconds=second)) + end)
            if body:
                out.write(end.join(body) + end)


if __name__ == "__main__":
    main()

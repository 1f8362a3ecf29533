#!/usr/bin/env python3
"""Prints the system word, the date and the GPS satellite table of a DCB solution file,
one "prn value rms" line per satellite (the last line of a PRN wins), for DCBReadTest."""
import sys


def main(path):
    with open(path, newline="") as f:
        lines = f.read().replace("\r\n", "\n").split("\n")
    print("system %s" % lines[0][14:].split()[0])
    print("date %s" % lines[0][65:].split()[0])
    table = {}
    in_table = False
    for line in lines:
        if line.startswith("*"):
            in_table = True
            continue
        if in_table and line.startswith("G"):
            fields = line[1:].split()
            prn = int(fields[0])
            if 1 <= prn <= 32:
                table[prn] = (fields[1], fields[2])
    for prn in sorted(table):
        print("%d %s %s" % (prn, table[prn][0], table[prn][1]))


if __name__ == "__main__":
    main(sys.argv[1])

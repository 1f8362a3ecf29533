#!/usr/bin/env python3
"""Expected epochs per satellite from a RINEX 2 GPS navigation file: for each epoch of a period,
the healthy ephemeris of the satellite whose toe is nearest (within 2 h) places it; epochs
with elevation > 0 count above the horizon, elevation >= cutoff above the cutoff. Prints
"prn horizon cutoff" per satellite with an orbit, then "five N" (epochs with five or more
satellites above the cutoff).
Usage: expected_counts.py NAVFILE X Y Z WEEK START_SECONDS INTERVAL_SECONDS EPOCHS CUTOFF_DEGREES"""
import math
import sys

sys.path.insert(0, __file__.rsplit('/', 1)[0])
from orbit_table import elevation, number, position  # noqa: E402


def ephemerides(path):
    with open(path) as f:
        lines = f.read().splitlines()
    body = lines[next(i for i, l in enumerate(lines) if 'END OF HEADER' in l) + 1:]
    for k in range(0, len(body) - 7, 8):
        block = body[k:k + 8]
        values = [number(block[0][22 + 19 * j:41 + 19 * j]) for j in range(3)]
        for line in block[1:]:
            values += [number(line[3 + 19 * j:22 + 19 * j]) if line[3 + 19 * j:22 + 19 * j].strip() else 0.0
                       for j in range(4)]
        yield int(block[0][:2]), values


def main():
    path = sys.argv[1]
    station = [float(c) for c in sys.argv[2:5]]
    week, start, interval, epochs = int(sys.argv[5]), float(sys.argv[6]), float(sys.argv[7]), int(sys.argv[8])
    cutoff = float(sys.argv[9])
    # values: 0-2 clock, 3 IODE ... 11 toe ... 21 week, 24 health
    healthy = [(prn, v) for prn, v in ephemerides(path) if v[24] == 0]
    counts = {}
    five = 0
    for n in range(epochs):
        t = week * 604800.0 + start + n * interval
        above = 0
        for prn in range(1, 33):
            best, best_distance = None, 7200.0 + 0.001
            for p, v in healthy:
                if p != prn:
                    continue
                distance = abs(t - (v[21] * 604800.0 + v[11]))
                if distance < best_distance:
                    best, best_distance = v, distance
            if best is None:
                continue
            el = elevation(station, position(best, t - best[21] * 604800.0))
            horizon, cut = counts.setdefault(prn, [0, 0])
            counts[prn] = [horizon + (el > 0), cut + (el > 0 and el >= cutoff)]
            above += el > 0 and el >= cutoff
        five += above >= 5
    for prn in sorted(counts):
        print(prn, counts[prn][0], counts[prn][1])
    print('five', five)


if __name__ == '__main__':
    main()

#!/usr/bin/env python3
"""Expected epochs per satellite from a RINEX 2 GPS navigation file: for each epoch of a period,
the healthy ephemeris of the satellite whose toe is nearest (within 2 h) places it; epochs
with elevation > 0 count above the horizon, elevation >= cutoff above the cutoff. Prints
"prn horizon cutoff" per satellite with an orbit, then "five N" (epochs with five or more
satellites above the cutoff) and "most N" (the most satellites above the cutoff at one epoch).
A station that observes every satellite above the cutoff except in the gaps given as
PRN:FIRST:LAST (epoch indices, both included) gives "observedfive N" (epochs with five or more
observed satellites) and "mean X" (observed satellites per epoch with one).
Usage: expected_counts.py NAVFILE X Y Z WEEK START_SECONDS INTERVAL_SECONDS EPOCHS CUTOFF_DEGREES
[PRN:FIRST:LAST ...]"""
import math
import sys

sys.path.insert(0, __file__.rsplit('/', 1)[0])
from orbit_table import elevation, position, records  # noqa: E402


def main():
    path = sys.argv[1]
    station = [float(c) for c in sys.argv[2:5]]
    week, start, interval, epochs = int(sys.argv[5]), float(sys.argv[6]), float(sys.argv[7]), int(sys.argv[8])
    cutoff = float(sys.argv[9])
    gaps = [tuple(int(x) for x in g.split(':')) for g in sys.argv[10:]]
    # values: 0-2 clock, 3 IODE ... 11 toe ... 21 week, 24 health
    healthy = [(prn, v) for prn, v in records(path) if v[24] == 0]
    counts = {}
    five = most = observed_five = observed_sum = observed_epochs = 0
    for n in range(epochs):
        t = week * 604800.0 + start + n * interval
        above = observed = 0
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
            visible = el > 0 and el >= cutoff
            counts[prn] = [horizon + (el > 0), cut + visible]
            above += visible
            observed += visible and not any(g[0] == prn and g[1] <= n <= g[2] for g in gaps)
        five += above >= 5
        most = max(most, above)
        observed_five += observed >= 5
        observed_sum += observed
        observed_epochs += observed > 0
    for prn in sorted(counts):
        print(prn, counts[prn][0], counts[prn][1])
    print('five', five)
    print('most', most)
    print('observedfive', observed_five)
    print('mean', observed_sum / observed_epochs if observed_epochs else 0.0)


if __name__ == '__main__':
    main()

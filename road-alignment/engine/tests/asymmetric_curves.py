#!/usr/bin/env python3
"""Main points of curves with unequal transition lengths, computed independently of the
program: the alignment is walked from TS by numerical integration (composite Simpson) of its
direction, whose curvature grows linearly along the entry clothoid, stays 1/R on the circle
and falls linearly along the exit clothoid. The tangent lengths T1 and T2 follow from the
condition that the walk ends on the outgoing tangent. Prints the table that
asymmetric_curves.txt holds and MainPointsTest.cpp pins (python3 asymmetric_curves.py).
"""
import math

STEPS = 20000  # Simpson intervals per element


def dms(text):
    """A deflection text ddd.mmss as radians (35.2418 is 35 deg 24 min 18 s)."""
    degrees, _, rest = text.partition(".")
    rest = (rest + "0000")
    minutes = int(rest[:2])
    seconds = float(rest[2:4] + "." + rest[4:]) if len(rest) > 4 else float(rest[2:4])
    return math.radians(int(degrees) + minutes / 60 + seconds / 3600)


def walk(heading, length):
    """Displacement (dX, dY) of a path of the given length whose azimuth is heading(s)."""
    h = length / STEPS
    x = y = 0.0
    for i in range(STEPS + 1):
        w = 1 if i in (0, STEPS) else (4 if i % 2 else 2)
        a = heading(i * h)
        x += w * math.cos(a)
        y += w * math.sin(a)
    return x * h / 3, y * h / 3


def main_points(k, x, y, deflection, radius, l1, l2, xp, yp):
    s = 1.0 if radius >= 0 else -1.0
    r = abs(radius)
    delta = dms(deflection)
    arc = r * delta - (l1 + l2) / 2
    a_in = math.atan2(y - yp, x - xp)  # azimuth from +X toward +Y
    a_out = a_in + s * delta

    def entry(t):
        return a_in + s * t * t / (2 * r * l1)

    def circle(t):
        return a_in + s * (l1 / (2 * r) + t / r)

    def exit_(t):
        return a_in + s * (l1 / (2 * r) + arc / r + t / r - t * t / (2 * r * l2))

    e = walk(entry, l1)
    c = walk(circle, arc)
    f = walk(exit_, l2)
    dx, dy = e[0] + c[0] + f[0], e[1] + c[1] + f[1]
    # T1 (cos a_in, sin a_in) + T2 (cos a_out, sin a_out) = (dx, dy)
    det = math.cos(a_in) * math.sin(a_out) - math.sin(a_in) * math.cos(a_out)
    t1 = (dx * math.sin(a_out) - dy * math.cos(a_out)) / det
    t2 = (math.cos(a_in) * dy - math.sin(a_in) * dx) / det
    ts = (x - t1 * math.cos(a_in), y - t1 * math.sin(a_in))
    sc = (ts[0] + e[0], ts[1] + e[1])
    cs = (sc[0] + c[0], sc[1] + c[1])
    st = (cs[0] + f[0], cs[1] + f[1])
    closure = math.hypot(st[0] - (x + t2 * math.cos(a_out)), st[1] - (y + t2 * math.sin(a_out)))
    assert closure < 1e-9, closure
    kts = k - t1
    return [("TS", kts, ts), ("SC", kts + l1, sc), ("CS", kts + l1 + arc, cs), ("ST", kts + l1 + arc + l2, st)]


CASES = [
    # name, K, X, Y, deflection, radius, L1, L2, previous X, previous Y
    ("right", 1234.567, 5000.0, 5600.0, "35.2418", 400.0, 80.0, 40.0, 4100.0, 5000.0),
    ("left", 2500.0, 7300.0, 6200.0, "52.1030", -400.0, 30.0, 90.0, 6200.0, 6900.0),
]

if __name__ == "__main__":
    print("# case point chainage X Y")
    for name, *args in CASES:
        for point, chainage, (px, py) in main_points(*args):
            print(f"{name} {point} {chainage:.4f} {px:.4f} {py:.4f}")

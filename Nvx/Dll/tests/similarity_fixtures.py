#!/usr/bin/env python3
"""Expected values of Trf2DTest's least-squares tables.

numpy is not installed here, so the fit that numpy.linalg.lstsq would give is computed
exactly: the design matrix of X = tx + a x - b y, Y = ty + b x + a y over all pairs, its
normal equations solved in rational arithmetic (full rank: the same solution as lstsq).
Run it and compare its lines with the tables in Trf2DTest.cpp.
"""
from fractions import Fraction as F
import math


def lstsq(source, target):
    rows, rhs = [], []
    for (x, y), (X, Y) in zip(source, target):
        rows.append([F(1), F(0), F(x), F(-y)]); rhs.append(F(X))
        rows.append([F(0), F(1), F(y), F(x)]); rhs.append(F(Y))
    n = 4
    a = [[sum(r[i] * r[j] for r in rows) for j in range(n)] + [sum(r[i] * v for r, v in zip(rows, rhs))]
         for i in range(n)]
    for k in range(n):
        p = next(i for i in range(k, n) if a[i][k] != 0)
        a[k], a[p] = a[p], a[k]
        for i in range(n):
            if i != k:
                f = a[i][k] / a[k][k]
                a[i] = [u - f * v for u, v in zip(a[i], a[k])]
    return [a[i][n] / a[i][i] for i in range(n)]


def report(name, source, target, probes, flip_source=(1, 1), flip_target=(1, 1)):
    s = [(x * flip_source[0], y * flip_source[1]) for x, y in source]
    t = [(x * flip_target[0], y * flip_target[1]) for x, y in target]
    tx, ty, a, b = lstsq(s, t)
    print(f"{name}: scale {math.sqrt(a * a + b * b):.15g} rotation {-math.atan2(b, a):.15g}")
    for x, y in probes:
        xs, ys = x * flip_source[0], y * flip_source[1]
        X = (tx + a * xs - b * ys) * flip_target[0]
        Y = (ty + b * xs + a * ys) * flip_target[1]
        print(f"  ({x}, {y}) -> ({float(X):.15g}, {float(Y):.15g})")


c, s = math.cos(math.radians(30)), math.sin(math.radians(30))
source = [(0, 0), (100, 0), (100, 50), (0, 50), (40, 20)]
noise = [(0.02, -0.01), (-0.03, 0.02), (0.01, 0.015), (0.0, -0.025), (0.01, 0.0)]
# 30 degrees, scale 2.5, shift (1000, 2000), a few centimetres of noise: the fit is not exact.
target = [(1000 + 2.5 * (c * x - s * y) + nx, 2000 + 2.5 * (s * x + c * y) + ny)
          for (x, y), (nx, ny) in zip(source, noise)]
print("source", source)
print("target", [(f"{x:.17g}", f"{y:.17g}") for x, y in target])
report("noisy30", source, target, [(0, 0), (100, 50), (-20, 300)])
report("rects", [(0, 100), (100, 100), (0, 0), (100, 0)], [(0, 0), (200, 0), (0, 200), (200, 200)],
       [(0, 100), (100, 0), (50, 50)], flip_source=(1, -1))

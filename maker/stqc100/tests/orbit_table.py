#!/usr/bin/env python3
"""Satellite positions (IS-GPS-200 user algorithm) and elevations from a station for the first
ephemerides of a RINEX 2 GPS navigation file: one line per ephemeris and time,
"prn t x y z elevation_degrees". Usage: orbit_table.py NAVFILE X Y Z COUNT"""
import math
import sys

MU = 3.986005e14
OMEGA_E = 7.2921151467e-5
A_WGS, F_WGS = 6378137.0, 1 / 298.257223563


def number(text):
    return float(text.replace('D', 'E').replace('d', 'e'))


def records(path):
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


def position(v, t):
    crs, dn, m0 = v[4], v[5], v[6]
    cuc, e, cus, sqrt_a = v[7], v[8], v[9], v[10]
    toe, cic, omega0, cis = v[11], v[12], v[13], v[14]
    i0, crc, omega, omega_dot = v[15], v[16], v[17], v[18]
    idot = v[19]
    a = sqrt_a * sqrt_a
    tk = t - toe
    m = m0 + (math.sqrt(MU / a ** 3) + dn) * tk
    ea = m
    for _ in range(50):
        ea = m + e * math.sin(ea)
    nu = math.atan2(math.sqrt(1 - e * e) * math.sin(ea), math.cos(ea) - e)
    phi = nu + omega
    u = phi + cus * math.sin(2 * phi) + cuc * math.cos(2 * phi)
    r = a * (1 - e * math.cos(ea)) + crs * math.sin(2 * phi) + crc * math.cos(2 * phi)
    i = i0 + cis * math.sin(2 * phi) + cic * math.cos(2 * phi) + idot * tk
    node = omega0 + (omega_dot - OMEGA_E) * tk - OMEGA_E * toe
    x, y = r * math.cos(u), r * math.sin(u)
    return (x * math.cos(node) - y * math.cos(i) * math.sin(node),
            x * math.sin(node) + y * math.cos(i) * math.cos(node), y * math.sin(i))


def elevation(station, point):
    e2 = F_WGS * (2 - F_WGS)
    p = math.hypot(station[0], station[1])
    lat = math.atan2(station[2], p * (1 - e2))
    for _ in range(10):
        n = A_WGS / math.sqrt(1 - e2 * math.sin(lat) ** 2)
        lat = math.atan2(station[2] + e2 * n * math.sin(lat), p)
    lon = math.atan2(station[1], station[0])
    up = (math.cos(lat) * math.cos(lon), math.cos(lat) * math.sin(lon), math.sin(lat))
    d = [point[k] - station[k] for k in range(3)]
    return math.degrees(math.asin(sum(up[k] * d[k] for k in range(3)) / math.sqrt(sum(c * c for c in d))))


def main():
    path, station, count = sys.argv[1], [float(c) for c in sys.argv[2:5]], int(sys.argv[5])
    for n, (prn, v) in enumerate(records(path)):
        if n >= count:
            break
        for dt in (0.0, 3600.0):
            t = v[11] + dt
            x, y, z = position(v, t)
            print(f"{prn} {t:.1f} {x:.4f} {y:.4f} {z:.4f} {elevation(station, (x, y, z)):.9f}")


if __name__ == '__main__':
    main()

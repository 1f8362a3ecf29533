#!/usr/bin/env python3
"""Checks a quality-control report of a raw file that tools/qrdgen carried over from a RINEX 2
observation file (one track, everything at default thresholds). The report's fixed text must
equal the section templates byte for byte; every figure must equal what the rules of
maker/stqc100/README.md give for the observation and navigation files:
 - observed: each epoch's first 12 GPS satellites with L1 and C1 (qrdgen's rule), each with
   C1, L1, S1 (signal strength), P2 and L2; an observed satellite is actual at elevation >=
   cutoff or without an orbit, else additional;
 - orbit: the healthy ephemeris of the satellite whose toe is nearest (within 2 h), its fields
   as the raw record holds them (single precision where the record has floats);
 - the period's epochs: the first to the last observed epoch at the smallest step;
 - expected: per period epoch with an orbit, above the horizon (elevation > 0) and above the
   cutoff, each one of each observable of the mask (all seven);
 - loss of lock: a carried phase whose code minus carrier would not fit 16 bits is moved by
   whole cycles and flagged (qrdgen's rule);
 - tracked periods (observed), periods without observations (expected above the cutoff, not
   observed) and periods without an ephemeris, each a run of period epochs.
Prints one "mismatch ..." line per difference, then "checked N".
Usage: qc_report_check.py REPORT TEMPLATES OBSFILE NAVFILE LAT LON HEIGHT CUTOFF SENSOR_ID"""
import math
import re
import struct
import sys
from decimal import Decimal, ROUND_HALF_UP

sys.path.insert(0, __file__.rsplit('/', 1)[0] + '/../../../../maker/stqc100/tests')
from orbit_table import elevation, position, records  # noqa: E402

LAMBDA1 = 299792458.0 / 1575420000.0
LAMBDA2 = 299792458.0 / 1227600000.0
WEEK = 604800.0
SPEC = re.compile(r'%%|%[-+ #0]*\d*(?:\.\d+)?l?[dfsc]')
FLOAT_FIELDS = (0, 1, 2, 4, 5, 7, 9, 12, 14, 16, 18, 19, 25)
checked = 0


def crt(form, *values):
    """printf with exact halves rounded away from zero (the Windows run-time's rule)."""
    values = list(values)

    def one(match):
        spec = match.group(0)
        if spec == '%%':
            return '%'
        value = values.pop(0)
        spec = spec.replace('l', '')
        if spec.endswith('f'):
            digits = int(re.search(r'\.(\d+)', spec).group(1)) if '.' in spec else 6
            text = ('%.' + str(digits) + 'f') % Decimal(value).quantize(Decimal(1).scaleb(-digits),
                                                                        rounding=ROUND_HALF_UP)
            flags = re.match(r'%([-+ #0]*)(\d*)', spec)
            width = int(flags.group(2) or 0)
            if '-' in flags.group(1):
                return text.ljust(width)
            if '0' in flags.group(1):
                sign = text[0] if text[0] == '-' else ''
                return sign + text[len(sign):].rjust(width - len(sign), '0')
            return text.rjust(width)
        return spec % value
    return SPEC.sub(one, form)


def template(folder, number):
    with open(f'{folder}/{number}.txt', newline='') as f:
        lines = f.read().split('\n')[:-1]
    return '\r\n'.join(lines) + ('' if number == 1012 else '\r\n')


def pattern(text):
    parts, at = [], 0
    for match in SPEC.finditer(text):
        parts.append(re.escape(text[at:match.start()]))
        parts.append('%' if match.group(0) == '%%' else r'([\s\S]*?)')
        at = match.end()
    parts.append(re.escape(text[at:]))
    return ''.join(parts)


def observations(path):
    with open(path) as f:
        lines = f.read().split('\n')
    at = next(i for i, l in enumerate(lines) if 'END OF HEADER' in l)
    types = []
    for line in lines[:at]:
        if '# / TYPES OF OBSERV' in line:
            count = int(line[:6]) if not types else count
            types += [line[10 + 6 * i:12 + 6 * i] for i in range(9) if len(types) < count]
    per = (len(types) + 4) // 5
    epochs, i = [], at + 1
    while i < len(lines):
        line = lines[i]
        i += 1
        if len(line) < 32:
            continue
        flag, count = int(line[28]), int(line[29:32])
        if flag > 1:
            i += count
            continue
        names = line[32:68]
        for _ in range(12, count, 12):
            names += lines[i][32:68]
            i += 1
        names = names.ljust(3 * count)
        y, mo, d, h, mi = (int(line[k:k + 3]) for k in (0, 3, 6, 9, 12))
        sec = float(line[15:26])
        days = (date_days(2000 + y, mo, d) - date_days(1980, 1, 6))
        t = days * 86400.0 + h * 3600 + mi * 60 + sec
        sats = []
        for s in range(count):
            fields = ''.join(lines[i + k].ljust(80)[:80] for k in range(per))
            i += per
            name = names[3 * s:3 * s + 3]
            if name[0] not in 'G ':
                continue

            def value(kind):
                if kind not in types:
                    return 0.0
                n = types.index(kind)
                text = fields[(n // 5) * 80 + (n % 5) * 16:][:14].strip()
                return float(text) if text else 0.0
            prn = int(name[1:3])
            l1, l2, c1, p2 = value('L1'), value('L2'), value('C1'), value('P2')
            if 1 <= prn <= 32 and l1 != 0.0 and c1 != 0.0 and len(sats) < 12:
                sats.append((prn, l1, l2 or l1 * 60.0 / 77.0, c1, p2 or c1))
        epochs.append((round(t * 1000), sats))
    return epochs


def date_days(y, m, d):
    y -= m <= 2
    era = (y if y >= 0 else y - 399) // 400
    yoe = y - era * 400
    doy = (153 * (m + (-3 if m > 2 else 9)) + 2) // 5 + d - 1
    return era * 146097 + yoe * 365 + yoe // 4 - yoe // 100 + doy


def as_recorded(v):
    v = list(v)
    for k in FLOAT_FIELDS:
        v[k] = struct.unpack('<f', struct.pack('<f', v[k]))[0]
    v[11] = float(round(v[11]))
    return v


def station_of(lat, lon, h):
    a, f = 6378137.0, 1 / 298.257223563
    e2 = f * (2 - f)
    n = a / math.sqrt(1 - e2 * math.sin(lat) ** 2)
    return ((n + h) * math.cos(lat) * math.cos(lon), (n + h) * math.cos(lat) * math.sin(lon),
            (n * (1 - e2) + h) * math.sin(lat))


def mjd_of(ms):
    return 44244 + ms / 86400000.0


def hours_between(first_ms, last_ms):
    # start and end brought to 10 ms, as the report does
    return (round(last_ms / 10) * 10 - round(first_ms / 10) * 10) / 3600000.0


def duration(h):
    whole = math.trunc(h)
    minutes = math.trunc((h - whole) * 60)
    return crt('%2.2ld:%2.2ld:%05.2f', whole, minutes, (h - whole) * 3600 - minutes * 60)


def date_time(ms):
    days, rest = divmod(ms, 86400000)
    y, m, d = civil(days + 44244 - 40587)
    return crt('%4.4ld-%2.2ld-%2.2ld %2.2ld:%2.2ld:%05.2f', y, m, d, rest // 3600000, rest // 60000 % 60,
               rest % 60000 / 1000.0)


def time_only(ms):
    return date_time(ms)[11:]


def civil(unix_days):
    z = unix_days + 719468
    era = (z if z >= 0 else z - 146096) // 146097
    doe = z - era * 146097
    yoe = (doe - doe // 1460 + doe // 36524 - doe // 146096) // 365
    doy = doe - (365 * yoe + yoe // 4 - yoe // 100)
    mp = (5 * doy + 2) // 153
    d = doy - (153 * mp + 2) // 5 + 1
    m = mp + 3 if mp < 10 else mp - 9
    return yoe + era * 400 + (m <= 2), m, d


def expect(name, actual, wanted):
    global checked
    checked += 1
    if actual != wanted:
        print(f'mismatch {name}: report {actual!r}, rules {wanted!r}')


def runs(flags):
    """(first, last) index pairs of the runs of True."""
    out, start = [], None
    for n, f in enumerate(flags + [False]):
        if f and start is None:
            start = n
        if not f and start is not None:
            out.append((start, n - 1))
            start = None
    return out


def main():
    report_path, folder, obs_path, nav_path = sys.argv[1:5]
    lat, lon, height, cutoff = (float(x) for x in sys.argv[5:9])
    sensor = int(sys.argv[9])
    with open(report_path, 'rb') as f:
        report = f.read().decode('latin-1')
    expect('bare line feeds', len(re.findall(r'(?<!\r)\n', report)), 0)
    order = [1001, 1003, 1004, 1005, sensor, 1007, 1008, 1009, 1010, 1011, 1012]
    match = re.fullmatch(''.join(pattern(template(folder, n)) for n in order), report)
    if not match:
        for n in range(1, len(order) + 1):
            if not re.match(''.join(pattern(template(folder, k)) for k in order[:n]), report):
                print(f'mismatch fixed text: the report leaves template {order[n - 1]}')
                break
        print('checked 0')
        return
    groups = list(match.groups())
    counts = [len(SPEC.findall(template(folder, n).replace('%%', ''))) for n in order]
    section = {}
    for n, c in zip(order, counts):
        section[n], groups = groups[:c], groups[c:]

    # --- the rules ---
    station = station_of(lat, lon, height)
    healthy = {}
    for prn, v in records(nav_path):
        if v[24] == 0:
            healthy.setdefault(prn, []).append(as_recorded(v))

    def elev(prn, ms):
        t = ms / 1000.0
        best, distance = None, 7200.0 + 0.001
        for v in healthy.get(prn, []):
            dt = abs(t - (v[21] * WEEK + v[11]))
            if dt < distance:
                best, distance = v, dt
        if best is None:
            return None
        return elevation(station, position(best, t - best[21] * WEEK))

    epochs = observations(obs_path)
    times = [t for t, _ in epochs]
    interval = min(b - a for a, b in zip(times, times[1:]))
    grid = list(range(times[0], times[-1] + 1, interval))
    seen = {t: [s[0] for s in sats] for t, sats in epochs}
    actual = {p: [0, 0, 0] for p in range(1, 33)}  # epochs, lli1, lli2
    offsets = {}
    actual_epochs = five = 0
    mean_sum = 0
    for t, sats in epochs:
        above = 0
        for prn, l1, l2, c1, p2 in sats:
            lost = []
            for band, phase, code, lam in ((1, l1, c1, LAMBDA1), (2, l2, p2, LAMBDA2)):
                off = offsets.get((prn, band), 0.0)
                moved = abs((code / lam - (phase + off)) * 32.0) > 30000.0
                if moved:
                    offsets[(prn, band)] = float(round(code / lam - phase))
                lost.append(moved)
            e = elev(prn, t)
            if e is None or e >= cutoff:
                above += 1
                actual[prn][0] += 1
                actual[prn][1] += lost[0]
                actual[prn][2] += lost[1]
        actual_epochs += above > 0
        five += above >= 5
        mean_sum += above
    mean = mean_sum / len(epochs)
    horizon = {p: 0 for p in range(1, 33)}
    cut = {p: 0 for p in range(1, 33)}
    missing = {p: [] for p in range(1, 33)}
    tracked = {p: [] for p in range(1, 33)}
    no_nav = {p: [] for p in range(1, 33)}
    expected_five = 0
    for t in grid:
        n_above = 0
        for prn in range(1, 33):
            e = elev(prn, t)
            observed = prn in seen.get(t, [])
            horizon[prn] += e is not None and e > 0
            above = e is not None and e > 0 and e >= cutoff
            cut[prn] += above
            n_above += above
            missing[prn].append(above and not observed)
            tracked[prn].append(observed)
            no_nav[prn].append(e is None and observed)
        expected_five += n_above >= 5

    # --- the figures ---
    E = len(grid)
    A = actual_epochs
    pct = lambda part, whole: 100.0 if whole == 0 else part / whole * 100.0  # noqa: E731
    meta = section[1001]
    expect('interval', meta[9], crt('%.3f', interval / 1000.0))
    expect('expected epochs', meta[10], str(E))
    expect('start', meta[6], date_time(grid[0]))
    expect('stop', meta[7], date_time(grid[-1]))
    expect('length', meta[8], duration(hours_between(grid[0], grid[-1])))
    expect('cutoff', meta[16], crt('%.2f', cutoff))
    x_sum = sum(7 * cut[p] for p in range(1, 33) if horizon[p])
    y_sum = sum(5 * actual[p][0] for p in range(1, 33))
    lli1 = sum(actual[p][1] for p in range(1, 33))
    lli2 = sum(actual[p][2] for p in range(1, 33))
    summary = section[1003]
    wanted = [crt('%-6d', E), crt('%-6d', A), crt('%6.2f', pct(A, E)), crt('%-6d', five), crt('%6.2f', pct(five, E)),
              crt('%-6d', A - five), crt('%6.2f', pct(A - five, A)), crt('%-6d', E - A), crt('%6.2f', pct(E - A, E)),
              crt('%.2f', mean), 'C1 P2 L1 L2 ', crt('%d', x_sum), crt('%-6d', y_sum), crt('%6.2f', pct(y_sum, x_sum)),
              crt('%-6d', lli1), crt('%-6d', lli2)]
    for k, w in enumerate(wanted):
        expect(f'summary {k}', summary[8 + k], w)
    expect('observation information', section[1008],
           [crt('%-6d', E), crt('%-6d', A), crt('%6.2f', pct(A, E)), crt('%-6d', E - A),
            crt('%6.2f', 100.0 - pct(A, E))])
    rows, t0 = [], [0, 0, 0]
    for p in range(1, 33):
        if not horizon[p]:
            continue
        e0, ec, a = 7 * horizon[p], 7 * cut[p], 5 * actual[p][0]
        text = crt('%10.2f', a / ec * 100.0) if ec else ('   >100.00' if a else crt('%10.2f', 0.0))
        rows.append(crt('G%2.2ld%10ld%10ld%10ld', p, e0, ec, a) + text)
        t0 = [t0[0] + e0, t0[1] + ec, t0[2] + a]
    expect('expected and actual rows', section[1009][0], '\r\n'.join(rows))
    expect('expected and actual totals', section[1009][1], crt('%10ld%10ld%10ld%10.2f', *t0, pct(t0[2], t0[1])))
    expect('five-satellite epochs', section[1009][2:],
           [crt('%-6d', expected_five), crt('%6.2f', pct(expected_five, E)), crt('%-6d', five),
            crt('%6.2f', pct(five, E))])
    rows = []
    for p in range(1, 33):
        n, l1, l2 = actual[p]
        if n:
            rows.append(crt('G%2.2ld', p) + crt('%7ld', n) * 4 + crt('%9ld%%   ', 100) + crt('%7ld%7ld', l1, l2))
    expect('observation summary head', section[1010][1], ' ' * 8 + 'C1     P2     L1     L2     L2 vs L1  LLI_L1  LLI_L2')
    expect('observation summary rows', section[1010][2], '\r\n'.join(rows))
    total = sum(actual[p][0] for p in range(1, 33))
    expect('observation summary totals', section[1010][3],
           crt('%7ld', total) * 4 + (crt('%9ld%%   ', 100) if total else ' ' * 13) + crt('%7ld%7ld', lli1, lli2))
    rows = []
    for p in range(1, 33):
        n, l1, l2 = actual[p]
        if n:
            rows.append(crt('G%2.2ld', p) + crt('%7ld%7ld%8ld%8ld     %6.2f%%  %6.2f%%', n, n, l1, l2, l1 / n * 100.0,
                                                 l2 / n * 100.0))
    expect('loss of lock rows', section[1012][0], '\r\n'.join(rows))
    expect('loss of lock totals', section[1012][1],
           crt('%7ld%7ld%8ld%8ld     %6.2f%%  %6.2f%%', total, total, lli1, lli2, lli1 / total * 100.0,
               lli2 / total * 100.0))
    gap_lines, missing_set, no_nav_set = [], set(), set()
    for p in range(1, 33):
        hours_total = 0.0
        for first, last in runs(missing[p]):
            missing_set.add(p)
            h = hours_between(grid[first], grid[last])
            epochs_count = math.trunc((h * 3600 + 0.0001) / (interval / 1000.0)) + 1
            gap_lines.append(crt('G%2.2ld  %s %s%8ld   %s', p, date_time(grid[first]), time_only(grid[last]),
                                 epochs_count, duration(h)))
            hours_total += h
        if hours_total > 0:
            gap_lines[-1] += '  ' + duration(hours_total)
    nav_lines = []
    for p in range(1, 33):
        for first, last in runs(no_nav[p]):
            no_nav_set.add(p)
            nav_lines.append(crt('G%2.2ld  %s  %s  %s', p, date_time(grid[first]), time_only(grid[last]),
                                 duration(hours_between(grid[first], grid[last]))))
    track_lines, tracked_set = [], set()
    for p in range(1, 33):
        for first, last in runs(tracked[p]):
            tracked_set.add(p)
            track_lines.append(crt('G%2.2ld  %s  %s  %s', p, date_time(grid[first]), time_only(grid[last]),
                                   duration(hours_between(grid[first], grid[last]))))
    expect('tracking summary', section[1011][0], '\r\n'.join(track_lines))
    expect('missing ephemeris summary', section[1011][1], '\r\n'.join(nav_lines))
    expect('data gaps', section[1011][3], '\r\n'.join(gap_lines))

    def listed(satellites):
        text = ''
        for k, p in enumerate(sorted(satellites)):
            text += ('\r\n' + ' ' * 37 if k and k % 10 == 0 else '') + crt(' G%2.2ld', p)
        return crt('%2ld %s', len(satellites), text)
    expect('satellites tracked', section[1007][0], listed(tracked_set))
    expect('satellites with missing observations', section[1007][1], listed(missing_set) if missing_set else '')
    expect('satellites without navigation data', section[1007][2], listed(no_nav_set) if no_nav_set else '')
    print(f'checked {checked}')


if __name__ == '__main__':
    main()

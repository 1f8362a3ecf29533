#!/usr/bin/env python3
"""Prints the header and the TEC maps of an IONEX file in the text form IONEXReaderTest
compares with the reader's listener calls. An independent, label-driven parse."""
import sys


def label(line):
    return line[60:80].rstrip()


def epoch(line):
    return " ".join(str(int(line[i * 6:i * 6 + 6])) for i in range(6))


def count(first, last, step):
    return abs(int((last - first) / step)) + 1


def main(path):
    with open(path, newline="") as f:
        lines = [l.rstrip("\r\n") for l in f.read().replace("\r\n", "\n").split("\n")]
    out = []
    h = {"interval": -1, "stations": -1, "satellites": -1, "exponent": 0}
    aux = []
    i = 0
    in_aux = False
    while label(lines[i]) != "END OF HEADER":
        line, lab = lines[i], label(lines[i])
        i += 1
        if in_aux:
            if lab == "END OF AUX DATA":
                in_aux = False
            elif lab not in ("COMMENT", "DESCRIPTION", ""):
                aux.append("%s %.4f %.4f" % (line[3:6], float(line[6:16]), float(line[16:26])))
            continue
        if lab == "IONEX VERSION / TYPE":
            h["version"], h["type"], h["system"] = line[0:8].strip(), line[20:21], line[40:43]
        elif lab == "PGM / RUN BY / DATE":
            h["pgm"], h["runby"], h["date"] = line[0:20].strip(), line[20:40].strip(), line[40:60].strip()
        elif lab == "EPOCH OF FIRST MAP":
            h["first"] = epoch(line)
        elif lab == "EPOCH OF LAST MAP":
            h["last"] = epoch(line)
        elif lab == "INTERVAL":
            h["interval"] = int(line[0:6])
        elif lab == "# OF MAPS IN FILE":
            h["maps"] = int(line[0:6])
        elif lab == "MAPPING FUNCTION":
            h["mapping"] = line[2:6]
        elif lab == "ELEVATION CUTOFF":
            h["cutoff"] = float(line[0:8])
        elif lab == "OBSERVABLES USED":
            h["observables"] = line[0:60].strip()
        elif lab == "# OF STATIONS":
            h["stations"] = int(line[0:6])
        elif lab == "# OF SATELLITES":
            h["satellites"] = int(line[0:6])
        elif lab == "BASE RADIUS":
            h["radius"] = float(line[0:8])
        elif lab == "MAP DIMENSION":
            h["dimension"] = int(line[0:6])
        elif lab in ("HGT1 / HGT2 / DHGT", "LAT1 / LAT2 / DLAT", "LON1 / LON2 / DLON"):
            h[lab[:3]] = (float(line[2:8]), float(line[8:14]), float(line[14:20]))
        elif lab == "EXPONENT":
            h["exponent"] = int(line[0:6])
        elif lab == "START OF AUX DATA":
            in_aux = True
    i += 1
    out.append("version %s" % h["version"])
    out.append("fileType %s" % h["type"])
    out.append("satelliteSystem %s" % h["system"])
    out.append("program %s" % h["pgm"])
    out.append("runBy %s" % h["runby"])
    out.append("date %s" % h["date"])
    out.append("firstEpoch %s" % h["first"])
    out.append("lastEpoch %s" % h["last"])
    out.append("interval %d" % h["interval"])
    out.append("mapCount %d" % h["maps"])
    out.append("mapFunction %s" % h["mapping"])
    out.append("elevationCutoff %.4f" % h["cutoff"])
    out.append("observablesUsed %s" % h["observables"])
    out.append("stationCount %d" % h["stations"])
    out.append("satelliteCount %d" % h["satellites"])
    out.append("baseRadius %.4f" % h["radius"])
    out.append("mapDimension %d" % h["dimension"])
    for key in ("HGT", "LAT", "LON"):
        out.append("%s %.4f %.4f %.4f" % ((key.lower(),) + h[key]))
    out.append("exponent %d" % h["exponent"])
    out.append("aux %d" % len(aux))
    out.extend(aux)
    rows, cols = count(*h["LAT"]), count(*h["LON"])
    maps = 0
    while i < len(lines) and maps < h["maps"]:
        lab = label(lines[i])
        if lab == "START OF TEC MAP":
            when = epoch(lines[i + 1])
            i += 2
            out.append("map %s %d %d" % (when, rows, cols))
            grid = []
            while label(lines[i]) != "END OF TEC MAP":
                if label(lines[i]) == "LAT/LON1/LON2/DLON/H":
                    grid.append([])
                else:
                    grid[-1].extend(int(v) for v in lines[i].split())
                i += 1
            for row in grid:
                out.append(" ".join(str(v) for v in row))
            maps += 1
        i += 1
    out.append("finished")
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])

#!/usr/bin/env python3
"""Turns a strings.txt file into a C++ string table for one module.

Each line holds an id, one TAB and a UTF-8 text with \\n, \\t and \\\\ escapes; blank lines
and lines starting with '#' are skipped. A malformed line or a duplicate id stops the
build with the file name and line number.
"""

import argparse
import os
import sys

MAX_ID = 65535  # string resource ids are 16-bit


class TableError(Exception):
    pass


def unescape(text, where):
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c != "\\":
            out.append(c)
            i += 1
            continue
        if i + 1 == len(text):
            raise TableError(f"{where}: a backslash ends the line (write \\\\ for a backslash)")
        nxt = text[i + 1]
        if nxt == "n":
            out.append("\n")
        elif nxt == "t":
            out.append("\t")
        elif nxt == "\\":
            out.append("\\")
        else:
            raise TableError(f"{where}: unknown escape \\{nxt} (only \\n, \\t and \\\\ are known)")
        i += 2
    return "".join(out)


def parse(path):
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        raise TableError(f"{path}: cannot read: {e.strerror}")
    entries = {}
    first_line = {}
    for number, raw in enumerate(data.split(b"\n"), start=1):
        where = f"{path}:{number}"
        if raw.endswith(b"\r"):
            raw = raw[:-1]
        try:
            line = raw.decode("utf-8")
        except UnicodeDecodeError as e:
            raise TableError(f"{where}: not UTF-8 (byte {e.start + 1} of the line)")
        if number == 1 and line.startswith("\ufeff"):
            line = line[1:]
        if not line.strip() or line.startswith("#"):
            continue
        ident, tab, text = line.partition("\t")
        if not tab:
            raise TableError(f"{where}: expected an id, a TAB and the text")
        if not ident.isascii() or not ident.isdigit():
            raise TableError(f"{where}: the id '{ident}' is not a decimal number")
        value = int(ident)
        if value > MAX_ID:
            raise TableError(f"{where}: the id {value} is larger than {MAX_ID}")
        if value in entries:
            raise TableError(f"{where}: duplicate id {value} (first given on line {first_line[value]})")
        entries[value] = unescape(text, where)
        first_line[value] = number
    return entries


def cxx_literal(text):
    out = ['"']
    for byte in text.encode("utf-8"):
        ch = chr(byte)
        if ch == '"' or ch == "\\":
            out.append("\\" + ch)
        elif 0x20 <= byte < 0x7F and ch != "?":
            out.append(ch)
        else:
            out.append("\\%03o" % byte)  # octal: never swallows a following digit beyond three
    out.append('"')
    return "".join(out)


def render_header(module):
    return (
        "// Generated from the module's strings.txt; do not edit.\n"
        "#pragma once\n\n"
        '#include "platform/strings/StringTable.h"\n\n'
        f"// {module}'s string table, registered on the first call.\n"
        f"const platform::strings::StringTable& {module}Strings();\n"
    )


def render_source(module, entries):
    lines = [
        "// Generated from the module's strings.txt; do not edit.",
        f'#include "{module}Strings.h"',
        "",
        "namespace {",
        "",
    ]
    if entries:
        lines.append("constexpr platform::strings::StringEntry kEntries[] = {")
        for ident in sorted(entries):
            lines.append(f"    {{{ident}u, {cxx_literal(entries[ident])}}},")
        lines.append("};")
        span = "std::span<const platform::strings::StringEntry>(kEntries)"
    else:
        span = "std::span<const platform::strings::StringEntry>()"
    lines += [
        "",
        "}  // namespace",
        "",
        f"const platform::strings::StringTable& {module}Strings() {{",
        f'  static const platform::strings::StringTable table("{module}", {span});',
        "  static const bool registered = (platform::strings::registerTable(table), true);",
        "  (void)registered;",
        "  return table;",
        "}",
        "",
    ]
    return "\n".join(lines)


def write_if_changed(path, text):
    try:
        with open(path, "r", encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--module", required=True)
    parser.add_argument("--input", required=True)
    parser.add_argument("--header", required=True)
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    if not args.module.isidentifier() or not args.module.isascii():
        print(f"error: the module name '{args.module}' is not a C++ identifier", file=sys.stderr)
        return 1
    try:
        entries = parse(args.input)
    except TableError as e:
        print(f"{e}", file=sys.stderr)
        return 1
    write_if_changed(args.header, render_header(args.module))
    write_if_changed(args.source, render_source(args.module, entries))
    return 0


if __name__ == "__main__":
    sys.exit(main())

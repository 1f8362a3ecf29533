#!/usr/bin/env python3
"""Turns the dialog templates and dialog-init data of a compiled resource file (.res, made by
windres from a .rc script) into C++ code that adds them to a resource module.

The .res file is a sequence of entries, each a header (data size, header size, type and
name as ordinal or UTF-16 string, DWORD-aligned, then data version, memory flags, language,
version, characteristics) followed by the data, DWORD-aligned. Entries of type 5 (dialog)
with an ordinal name become `module->addResource(ResourceType::Dialog, id, bytes)`, entries
of type 240 (DLGINIT blocks: the initial entries of the dialog's combo and list boxes; LLVM's
windres names that type "DLGINIT")
`module->addResource(kDlgInitResource, id, bytes)`; the bytes are exactly as windres wrote
them. A damaged file, or a dialog or init block named by a string, stops the build with the
file name and the offset.
"""

import argparse
import os
import struct
import sys

RT_DIALOG = 5
RT_DLGINIT = 240


class ResError(Exception):
    pass


def read_id(data, offset, end, where):
    """An ordinal (0xFFFF, value) or a zero-terminated UTF-16 string; (value, next offset)."""
    if offset + 2 > end:
        raise ResError(f"{where}: header ends inside a name at offset {offset}")
    (first,) = struct.unpack_from("<H", data, offset)
    if first == 0xFFFF:
        if offset + 4 > end:
            raise ResError(f"{where}: header ends inside an ordinal at offset {offset}")
        return struct.unpack_from("<H", data, offset + 2)[0], offset + 4
    chars = []
    while True:
        if offset + 2 > end:
            raise ResError(f"{where}: unterminated name at offset {offset}")
        (c,) = struct.unpack_from("<H", data, offset)
        offset += 2
        if c == 0:
            return "".join(chr(x) for x in chars), offset
        chars.append(c)


def dialogs_of(data, where, wanted=RT_DIALOG):
    """The (id, bytes) of the entries of type wanted."""
    dialogs = []
    offset = 0
    while offset < len(data):
        if offset + 8 > len(data):
            raise ResError(f"{where}: entry header cut short at offset {offset}")
        data_size, header_size = struct.unpack_from("<II", data, offset)
        header_end = offset + header_size
        if header_size < 16 or header_end > len(data) or header_end + data_size > len(data):
            raise ResError(f"{where}: entry at offset {offset} runs past the end of the file")
        type_id, pos = read_id(data, offset + 8, header_end, where)
        name_id, pos = read_id(data, pos, header_end, where)
        # LLVM's windres keeps DLGINIT as a type named by its text.
        if type_id == wanted or (wanted == RT_DLGINIT and isinstance(type_id, str) and type_id.upper() == "DLGINIT"):
            if not isinstance(name_id, int):
                kind = "dialog" if wanted == RT_DIALOG else "dialog-init block"
                raise ResError(f"{where}: {kind} '{name_id}' at offset {offset} needs a numeric id")
            dialogs.append((name_id, data[header_end:header_end + data_size]))
        offset = (header_end + data_size + 3) & ~3
    return dialogs


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--function", required=True)
    parser.add_argument("--input", required=True)
    parser.add_argument("--header", required=True)
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    with open(args.input, "rb") as f:
        data = f.read()
    try:
        dialogs = dialogs_of(data, args.input)
        inits = dialogs_of(data, args.input, RT_DLGINIT)
    except ResError as e:
        print(f"error: {e}", file=sys.stderr)
        return 1
    ids = [i for i, _ in dialogs]
    if len(ids) != len(set(ids)):
        print(f"error: {args.input}: a dialog id appears twice", file=sys.stderr)
        return 1
    init_ids = [i for i, _ in inits]
    if len(init_ids) != len(set(init_ids)):
        print(f"error: {args.input}: a dialog-init id appears twice", file=sys.stderr)
        return 1
    header = (
        "#pragma once\n// Generated from " + os.path.basename(args.input) + ": do not edit.\n\n"
        '#include "platform/ui/winapi/ResourceModule.h"\n\n'
        "// Adds the file's dialog templates to module.\n"
        f"void {args.function}(HINSTANCE module);\n")
    lines = [f'// Generated from {os.path.basename(args.input)}: do not edit.',
             f'#include "{os.path.basename(args.header)}"', ""]
    if inits:
        lines += ['#include "platform/ui/winapi/DlgInit.h"', ""]
    lines += ["#include <cstdint>", "", "namespace {"]
    for dialog_id, blob in dialogs:
        body = ",".join(str(b) for b in blob)
        lines.append(f"const std::uint8_t kDialog{dialog_id}[] = {{{body}}};")
    for init_id, blob in inits:
        body = ",".join(str(b) for b in blob)
        lines.append(f"const std::uint8_t kDlgInit{init_id}[] = {{{body}}};")
    lines += ["}  // namespace", "", f"void {args.function}(HINSTANCE module) {{", "  if (!module) return;"]
    for dialog_id, blob in dialogs:
        lines.append(f"  module->addResource(platform::ui::ResourceType::Dialog, {dialog_id}, "
                     f"{{kDialog{dialog_id}, kDialog{dialog_id} + sizeof kDialog{dialog_id}}});")
    for init_id, blob in inits:
        lines.append(f"  module->addResource(platform::ui::kDlgInitResource, {init_id}, "
                     f"{{kDlgInit{init_id}, kDlgInit{init_id} + sizeof kDlgInit{init_id}}});")
    lines.append("}")
    for path, text in ((args.header, header), (args.source, "\n".join(lines) + "\n")):
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())

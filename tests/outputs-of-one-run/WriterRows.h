#pragma once
// The rows of the writers of one file each that once went around platform/fs: the Windows
// file layers' create-always (a file made anew over an old one, through each layer's open,
// write and close), the logs that grow line by line, and the moves. One output each, so a
// collision of outputs and a run of more outputs than descriptors mean nothing to them; a
// link or a hard link at a file layer's or a log's name is left out where the row says why.

#include "tests/outputs-of-one-run/Row.h"

#include <functional>
#include <string>

namespace outputsofonerun {

// A file layer's create-always: writes bytes to path through the layer (open with
// create-always, write, whileOpen(), close); whether every step said it succeeded.
using CreateAlwaysWrite =
    std::function<bool(const std::string& path, const std::string& bytes, const std::function<void()>& whileOpen)>;
// How a layer reads the path it is given: a native path, where a backslash is a byte of a name,
// or a Windows path (drive paths, or native ones whose backslashes separate, as the layer's
// callers give them).
enum class PathForm { Native, Windows };
Row createAlwaysRow(const std::string& name, PathForm form, CreateAlwaysWrite write);

// A log's append of one line: appends text to path, making the log when missing; whether it
// said it succeeded.
using LogAppend = std::function<bool(const std::string& path, const std::string& text)>;
Row logRow(const std::string& name, LogAppend append);

// A move of source to target (the move of one file of a layer); whether it said it moved.
using Move = std::function<bool(const std::string& source, const std::string& target)>;
Row moveRow(const std::string& name, Move move);

// A move or rename of a folder (a layer's folder move, the shell's rename): under HeldTarget
// a file below the folder is held, and the folder stays where it is; under AnotherFileSystem
// (for a layer that carries a folder across) the folder arrives whole and its source is gone.
// A layer that carries only a folder's own files (the office database's, as its callers'
// folders hold no subfolder) is met with a folder of files only.
enum class AcrossFileSystems { Refused, Carried, FilesOnly };
Row folderMoveRow(const std::string& name, AcrossFileSystems across, Move move);

}  // namespace outputsofonerun

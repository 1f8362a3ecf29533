#pragma once
// What a file's header says it is, read without loading or running it: an ELF program
// (a fixed-address executable, or a position-independent one naming an interpreter) or
// shared object, a PE program or library, or an MS-DOS program (an "MZ" header alone).

#include <string>

enum class NvxModuleKind { None, Program, Library };

// native: a native path; None for anything but a regular file with one of those headers.
NvxModuleKind NvxJudgeModuleFile(const std::string& native);

#pragma once
// The file a path the engine is given names: a file list's folder and names, a PC target of a
// copy, the disk's bytes or a Windows drive path ("C:\Data\a.bin"), found through platform/fs's
// one resolver of text (FileFromText.h); a relative text below the process's current folder
// (the folder the dialogs made current). A name in GBK bytes is found by its characters; a
// text that names nothing, or could name two files (a\b.bin beside a folder a holding
// b.bin), gives none.

#include <string>

namespace upload {

// The disk's bytes of the file or folder (or of a new name in a folder that exists); empty
// when refused, with the reason in refusal when given.
std::string NativeUploadPath(const std::string& path, std::string* refusal = nullptr);

}  // namespace upload

#pragma once
// The file a path the engine is given names: a file list's folder and names, a PC target of a
// copy, the disk's bytes or a Windows drive path ("C:\Data\a.bin"), found through platform/fs's
// one resolver of text (FileFromText.h); a relative text below the process's current folder
// (the folder the dialogs made current). A name in GBK bytes is found by its characters; a
// text that names nothing, or could name two files (a\b.bin beside a folder a holding
// b.bin), gives none.

#include <map>
#include <string>

namespace upload {

// The disk path of each file of an upload list (the entry's own bytes, as picked or as a
// package's name was resolved once), by the text the list gives that file (its folder and name
// joined as CDlInfoList::GetFilePathAt joins them). The text stays for what is shown and sent;
// the file is opened by its disk path, never by the text resolved again (a folder a holding
// b.bin beside a file a\b.bin read the same).
using UploadDiskPaths = std::map<std::string, std::string>;

// The disk's bytes of the file or folder (or of a new name in a folder that exists); empty
// when refused, with the reason in refusal when given.
std::string NativeUploadPath(const std::string& path, std::string* refusal = nullptr);
// The disk path of each name of selection ("folder>name>name", the names engine text) as an
// entry of the folder its folder text names, keyed as UploadDiskPaths: the names are found in
// that folder, never through the joined text (b.bin of a folder a beside a file a\b.bin): a
// name the folder holds by its very bytes is that entry (one holding a '\' too), else the
// entry its GBK text names. A name no entry answers, or a folder text that names none, is left
// to the text.
UploadDiskPaths FolderEntryPaths(const std::string& selection);
// The disk path carried for path, else NativeUploadPath(path).
std::string UploadDiskPath(const std::string& path, const UploadDiskPaths& carried, std::string* refusal = nullptr);

}  // namespace upload

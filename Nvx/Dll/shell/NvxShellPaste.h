#pragma once
// The "paste" verb of the name space: the files and folders a file manager put on the
// clipboard as file URIs go into a folder. A copy never replaces anything: a taken name
// gets the next free "name (2).ext", "name (3).ext" ... (the new name is reserved by the
// system before anything is written); a cut moves the items (rename without replace, or
// copy and delete across file systems) and empties the clipboard once all moved. Links are
// copied as links; an item pasted into itself or below itself, FIFOs, devices and URIs of
// other machines are refused.

#include "Nvx/Dll/NvxResource.h"

#include <string>

class NvxShellFailures;
class QMimeData;
class QUrl;

// The n-th name tried for an item called name (n = 1: the name itself; then "stem (n).ext",
// the extension being what follows the last dot that is not the first character).
NVX_API std::string NvxPasteCandidateName(const std::string& name, int n);
// Whether data holds file URIs of this machine, and whether they were cut.
// The file URI of a native path by its bytes: a name that is no UTF-8 (GBK bytes) stays
// percent-encoded, so pasting it names the same file.
NVX_API QUrl NvxFileUrl(const std::string& native);
NVX_API bool NvxClipboardHasFiles(const QMimeData* data);
NVX_API bool NvxClipboardFilesCut(const QMimeData& data);
// Pastes the files of data into the folder (a native path); TRUE when every item arrived.
// What did not arrive, or the folder when it takes nothing, is added to failures with why.
NVX_API BOOL NvxPasteFiles(const QMimeData& data, const std::string& folderNative,
                           NvxShellFailures* failures = nullptr);

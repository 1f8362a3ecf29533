/*
 * Turns the text of the file-name field into full paths and decides whether the dialog may accept
 * them. ValidateAllDlgCtrls runs the steps in a fixed order on the shared m_strFolder and
 * m_aFilenames: folder, bare names, default extension, full paths, then the checks and questions
 * that look at the disk. A step reports failure by returning the control at fault with a text, and
 * null lets the chain go on. The questions come after the checks for count, existence and
 * replacement, so the user is not asked about names those would refuse.
 */
#include "Nvx/Dll/NvxPaths.h"
#include "Nvx/Dll/shell/NvxSelectFilenameDlgCV.h"
#include "Nvx/Dll/shell/NvxSelectFilenameNames.h"
#include "platform/fs/AnsiPath.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/RegularFile.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/Codepage.h"
#include "platform/ui/PlatformReasons.h"
#include "platform/fs/FileFromText.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <optional>

// The validation chain of the file-name dialog: the typed text into full file names, the
// refusals, the prompts and the links followed.

namespace {

enum : UINT {
  kInvalidNames = 26269,
  kCannotSave = 26270,
  kCannotOpen = 26271,
  kTooLong = 26272,
  kInvalidCharacters = 26273,
  kFolderReadOnly = 26274,
  kFileReadOnly = 26275,
  kMustExist = 26276,
  kCreateFile = 26277,
  kReplaceFile = 26278,
  kTooManyFiles = 26279,
  kNoFile = 26920,
};

bool AttributesReadable(const CString& path) {
  // stat follows links, so a link whose target is gone counts as unreadable, just like a missing
  // file.
  const std::string native = platform::fs::pathOfGbkText(path).native();
  struct stat st {};
  return !native.empty() && ::stat(native.c_str(), &st) == 0;
}

// What stands at path when it is a FIFO, a device or a socket ("a FIFO"); null for a regular
// file, a folder or nothing.
const char* SpecialFileKind(const CString& path) {
  const std::string native = platform::fs::pathOfGbkText(path).native();
  struct stat st {};
  if (native.empty() || ::stat(native.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) return nullptr;
  return platform::fs::describeFileType(st.st_mode);
}

// Why a save may not replace the file at path (a GBK drive path): the suite's refusal (a file
// open in this program or another, a read-only file), asked before any question to replace
// it and naming the path as the dialog shows it; nullopt when it may be replaced.
std::optional<CString> ReplaceRefusal(const CString& path) {
  const std::string native = platform::fs::pathOfGbkText(path).native();
  // With nothing at the path there is nothing to replace, so a new name is never refused here.
  if (native.empty() || !AttributesReadable(path)) return std::nullopt;
  const platform::fs::Result refusal = platform::fs::checkReplacement(native, platform::fs::userDocument(platform::fs::readsNothing()));
  if (refusal) return std::nullopt;
  std::string message = refusal.error;
  // The refusal names the file by its native path. The drive path replaces it as UTF-8, because
  // the message becomes GBK only at the end.
  if (const std::size_t at = message.find(native); at != std::string::npos)
    message.replace(at, native.size(), platform::text::gbkToUtf8(path));
  return platform::text::utf8ToGbk(platform::ui::shownReason(message));
}

bool IsSymbolicLink(const CString& path) {
  const std::string native = platform::fs::pathOfGbkText(path).native();
  struct stat st {};
  // lstat looks at the entry itself; stat would describe the target and never report a link.
  return !native.empty() && ::lstat(native.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool EndsWithLnk(const CString& name) {
  // For a shorter name size() - 4 would wrap round to a huge position.
  if (name.size() < 4) return false;
  CString tail = name.substr(name.size() - 4);
  // GBK bytes above 0x7F can be negative as char, which tolower does not accept; hence the cast.
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".lnk";
}

}  // namespace

// ---- Validation

CWnd* CNvxSelectFilenameDlgCV::Fail(CWnd* control, CString& text, UINT id, const std::vector<CString>& values) {
  // The values fill the placeholders in order, so their order has to match the text: kTooLong gets
  // the limit first, then the name.
  text = NvxFillPlaceholders(LibraryString(id), values);
  return control;
}

CWnd* CNvxSelectFilenameDlgCV::ValidateAllDlgCtrls(int mode, int command, unsigned long& errorId, CString& message) {
  ClearResult();
  if (CWnd* failed = CNvxDialogCV::ValidateAllDlgCtrls(mode, command, errorId, message)) return failed;
  // Opening a folder and typing a wildcard such as "*.txt" both end the validation here with
  // success, before any file name is read.
  if (m_bOpenFolder) return nullptr;
  if (!GetManualEnteredFilter().empty()) return nullptr;
  if (CWnd* failed = ValidateFolder(mode, command, errorId, message)) return failed;
  // Has to be set before ValidateFilenames, which counts the folder's length against the path
  // limit.
  m_strFolder = GetTree() ? NvxGbkPathOfShellPath(GetTree()->GetFilePath()).value_or(CString()) : CString();
  if (CWnd* failed = ValidateFilenames(mode, command, errorId, message)) {
    ClearResult();
    return failed;
  }
  CString extension;
  // The chosen file type's extension comes first; the record's general one is used only when the
  // type has none.
  if (m_nCurrentFilter < m_aStyles.aFilters.size()) extension = m_aStyles.aFilters[m_nCurrentFilter].strDefaultExt;
  if (extension.empty()) extension = m_aStyles.strDefaultExt;
  // The extra 1 is room for the backslash: "C:\Data" has 7 bytes, so the prefix is 8.
  if (!extension.empty()) AddDefaultExtension(extension, static_cast<int>(m_strFolder.size()) + 1, m_aFilenames);
  // Up to here the names are as typed, apart from an added extension. Both branches make them full
  // paths, which all later steps need to find the files on disk.
  if (m_aStyles.bDereferenceLinks) {
    DereferenceLinks(m_strFolder, m_aFilenames);
  } else {
    for (CString& name : m_aFilenames) name = NvxJoinFolderAndName(m_strFolder, name);
  }
  CWnd* failed = ValidateFilesAllowed(mode, command, errorId, message);
  if (!failed) failed = ValidateFilesMustExist(mode, command, errorId, message);
  if (failed) {
    ClearResult();
    return failed;
  }
  if (!AskForFileCreation() || !AskForFileOverwrite()) {
    // The user has just answered the question, so the refusal carries no message of its own.
    message.clear();
    return &m_editFilename;
  }
  if (m_aStyles.bNoReadOnlyReturn) {
    if (CWnd* readOnly = ValidateNoReadOnlyReturn(mode, command, errorId, message)) {
      ClearResult();
      return readOnly;
    }
  }
  return nullptr;
}

// A virtual folder has no path; a folder whose name GBK cannot hold has none the caller
// could take.
CWnd* CNvxSelectFilenameDlgCV::ValidateFolder(int, int, unsigned long&, CString& text) {
  const std::optional<CString> path =
      GetTree() ? NvxGbkPathOfShellPath(GetTree()->GetFilePath()) : std::optional<CString>();
  // No tree, no GBK path and an empty path are all refused alike.
  if (path && !path->empty()) return nullptr;
  text = LibraryString(m_aStyles.bOpen ? kCannotOpen : kCannotSave);
  return m_pFolderWnd;
}

CWnd* CNvxSelectFilenameDlgCV::ValidateFilenames(int, int, unsigned long&, CString& text) {
  if (!RetrieveFilenames(m_editFilename.GetString(), m_aFilenames)) return Fail(&m_editFilename, text, kInvalidNames, {});
  for (const CString& name : m_aFilenames) {
    // The 1 stands for the backslash. With a folder of 200 bytes a name of 59 gives 260 and
    // passes; one of 60 is refused. The extension is not counted yet; NvxAddDefaultExtension keeps
    // the limit for itself.
    if (name.size() + 1 + m_strFolder.size() > static_cast<std::size_t>(kNvxSelectFilenameMaxPath))
      return Fail(&m_editFilename, text, kTooLong, {std::to_string(kNvxSelectFilenameMaxPath), name});
    if (!NvxFilenameIsValid(name)) return Fail(&m_editFilename, text, kInvalidCharacters, {name});
  }
  return nullptr;
}

CWnd* CNvxSelectFilenameDlgCV::ValidateFilesAllowed(int, int, unsigned long&, CString& text) {
  // The count is limited only when opening. With wMaxFiles at 1, two quoted names are refused with
  // the values "2" and "1".
  if (!m_aStyles.bOpen || m_aFilenames.size() <= m_aStyles.wMaxFiles) return nullptr;
  return Fail(&m_editFilename, text, kTooManyFiles,
              {std::to_string(m_aFilenames.size()), std::to_string(m_aStyles.wMaxFiles)});
}

CWnd* CNvxSelectFilenameDlgCV::ValidateFilesMustExist(int, int, unsigned long&, CString& text) {
  // A FIFO, a device or a socket is no file to open, and none to replace.
  for (const CString& name : m_aFilenames)
    if (const char* kind = SpecialFileKind(name))
      return Fail(&m_editFilename, text, kNoFile, {name, platform::text::utf8ToGbk(platform::ui::shownFileKind(kind))});
  // A plain save does not need the files to exist; what matters is whether existing ones may be
  // replaced. The first refusal ends the check with its own text.
  if (!m_aStyles.bOpen && !m_aStyles.bFileMustExist) {
    for (const CString& name : m_aFilenames)
      if (const std::optional<CString> refusal = ReplaceRefusal(name)) {
        text = *refusal;
        return &m_editFilename;
      }
    return nullptr;
  }
  // Reached when opening, whatever bFileMustExist says, and when saving with it set.
  for (const CString& name : m_aFilenames)
    if (!AttributesReadable(name)) return Fail(&m_editFilename, text, kMustExist, {name});
  return nullptr;
}

BOOL CNvxSelectFilenameDlgCV::HasReadOnlyAttribute(const CString& path) {
  const std::string native = platform::fs::pathOfGbkText(path).native();
  // Any failure of access counts, so a missing file also answers TRUE. That is why
  // ValidateNoReadOnlyReturn tests for existence first.
  return !native.empty() && ::access(native.c_str(), W_OK) != 0 ? TRUE : FALSE;
}

CWnd* CNvxSelectFilenameDlgCV::ValidateNoReadOnlyReturn(int, int, unsigned long&, CString& text) {
  // A read-only folder is reported at the folder control and before any file, both when opening
  // and when saving.
  if (NvxPathExists(m_strFolder) && HasReadOnlyAttribute(m_strFolder)) {
    text = NvxFillPlaceholders(LibraryString(kFolderReadOnly), {m_strFolder});
    return m_pFolderWnd;
  }
  for (const CString& name : m_aFilenames)
    if (AttributesReadable(name) && HasReadOnlyAttribute(name)) return Fail(&m_editFilename, text, kFileReadOnly, {name});
  return nullptr;
}

BOOL CNvxSelectFilenameDlgCV::RetrieveFilenames(CString text, std::vector<CString>& names) {
  return NvxRetrieveFilenames(text, names);
}

void CNvxSelectFilenameDlgCV::AddDefaultExtension(const CString& extension, int prefixLength,
                                                  std::vector<CString>& names) {
  NvxAddDefaultExtension(extension, prefixLength, names);
}

void CNvxSelectFilenameDlgCV::DereferenceLinks(CString folder, std::vector<CString>& names) {
  // folder is a copy, so the added backslash does not reach m_strFolder.
  NvxEnsureTrailingBackslash(folder);
  for (CString& name : names) {
    const CString full = folder + name;
    std::optional<CString> target;
    // Either sign is enough: the ".lnk" ending in any case, or a symbolic link under any name.
    if (EndsWithLnk(name) || IsSymbolicLink(full))
      if (const std::optional<std::string> shortcut = NvxShellPathOfGbkPath(full))
        target = NvxGbkPathOfShellPath(NvxShellHelper::ResolveShortcut(*shortcut));
    // Without a target that has a GBK path the link's own full path stays, so each name leaves as
    // a full path.
    name = target && !target->empty() ? *target : full;
  }
}

BOOL CNvxSelectFilenameDlgCV::AskForFileCreation() {
  // With bFileMustExist set, missing files were already refused, so there is nothing to ask.
  if (m_aStyles.bOpen || m_aStyles.bFileMustExist || !m_aStyles.bCreatePrompt) return TRUE;
  for (const CString& name : m_aFilenames) {
    if (AttributesReadable(name)) continue;
    TERRAK_QUESTION(kCreate, "Nvx", "kCreateFile", OkCancel, Ok, System);
    const CString text = NvxFillPlaceholders(LibraryString(kCreateFile), {name});
    // Only Cancel stops here, while the overwrite question goes on only after Ok, because
    // replacing loses the old content.
    if (platform::prompt::askGbk(kCreate, text, CString(), platform::prompt::Icon::None) == platform::prompt::Answer::Cancel)
      return FALSE;
  }
  return TRUE;
}

BOOL CNvxSelectFilenameDlgCV::AskForFileOverwrite() {
  if (m_aStyles.bOpen || m_aStyles.bFileMustExist || !m_aStyles.bOverwritePrompt) return TRUE;
  for (const CString& name : m_aFilenames) {
    // New names need no question. The first answer other than Ok ends the loop, and the remaining
    // names are not asked about.
    if (!AttributesReadable(name)) continue;
    // OK replaces the file: Enter keeps it.
    TERRAK_QUESTION(kReplace, "Nvx", "kReplaceFile", OkCancel, Cancel, System);
    const CString text = NvxFillPlaceholders(LibraryString(kReplaceFile), {name});
    if (platform::prompt::askGbk(kReplace, text, CString(), platform::prompt::Icon::None) != platform::prompt::Answer::Ok)
      return FALSE;
  }
  return TRUE;
}

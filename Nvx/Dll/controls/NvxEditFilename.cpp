/*
 * Cleans, checks and browses for paths held as edit text. Text is split into names by NamesOf,
 * then InternalValidate tests their form, their existence and finally their kind, stopping at the
 * first failure with a message from the library's strings. The browse button leads to a file or a
 * directory dialog chosen by type, and an accepted choice is written back with SetWindowText.
 * Type, existence rule and file count steer both the checks and the dialogs, so a change to one of
 * these settings affects both sides.
 */
#include "Nvx/Dll/controls/NvxEditFilename.h"

#include "Nvx/Dll/NvxPaths.h"
#include "Nvx/Dll/NvxStrings.h"
#include "Nvx/Dll/dialogs/NvxDialogBrowseCV.h"
#include "Nvx/Dll/shell/NvxSelectFilenameDlgCV.h"
#include "Nvx/Dll/shell/NvxSelectFilenameNames.h"
#include "maker/qv32220/Qv32Paths.h"
#include "platform/text/Gbk.h"
#include "platform/ui/MessageBoxType.h"

IMPLEMENT_DYNCREATE(CNvxEditFilename, CNvxEditString)

namespace {

enum : UINT {
  kTextOk = 26004,
  kCaptionDirectory = 26052,
  kCaptionNewDirectory = 26053,
  kInvalidPath = 26080,
  kOnRemovableDrive = 26081,
  kMustExist = 26083,
  kExecutableNotFound = 26084,
  kProgramNotFound = 26085,
  kDllNotFound = 26086,
  kInvalidName = 26087,
  kMustNotExist = 26088,
};

// Filter strings by type: all files, executables, programs, libraries.
constexpr UINT kFilterOfType[] = {26096, 26093, 26094, 26095};
// Captions by type: choosing an existing path, naming a new one.
constexpr UINT kCaptionOfType[] = {26060, 26054, 26056, 26058};
// Like the two tables above, this one is indexed by eType 0 to 3. A directory is 4 and lies past
// the end, so BrowseFilter and BrowseCaption must branch off before indexing.
constexpr UINT kNewCaptionOfType[] = {26061, 26055, 26057, 26059};

CString LibraryString(UINT id) {
  CString text;
  NvxLoadString(NvxGetNvxResourceHandle(), id, text);
  return text;
}

// The message pointer may be null when the caller wants the state alone.
void Say(CString* message, UINT id) {
  if (message) *message = LibraryString(id);
}

// "C:" + "\" or "\": a root keeps its separator.
bool IsRoot(const CString& path) {
  return path == "\\" || path == "/" || (path.size() == 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/'));
}

}  // namespace

CNvxEditFilename::CNvxEditFilename(eType type, eExistence existence, int nMaxFiles)
    : m_eType(type), m_eExistence(existence), m_nMaxFiles(nMaxFiles) {}

void CNvxEditFilename::SetType(long type) {
  if (type >= eTypeFile && type <= eTypeDirectory) m_eType = static_cast<eType>(type);
}

void CNvxEditFilename::SetMaxFiles(int count) {
  // Zero is ignored and keeps the old count. One means a single name; any other count, negative
  // ones included, lets the text hold a quoted list.
  if (count != 0) m_nMaxFiles = count;
}

void CNvxEditFilename::SetShowBrowseButton(BOOL show) {
  m_bShowBrowseButton = show;
  // Before the window exists only the flag is kept, and InitializeEdit makes the button from it
  // later.
  if (!HasWindow()) return;
  if (show)
    CreateEditButton("...");
  else
    DeleteEditButton();
}

void CNvxEditFilename::SetBrowseDlgCaption(HINSTANCE module, UINT id) { NvxLoadString(module, id, m_strBrowseDlgCaption); }

void CNvxEditFilename::SetBrowseDlgFilter(HINSTANCE module, UINT id) { NvxLoadString(module, id, m_strBrowseDlgFilter); }

int CNvxEditFilename::ResetAttributes() {
  // If the base refuses the reset, none of the fields below are touched.
  if (!CNvxEditString::ResetAttributes()) return FALSE;
  m_eType = eTypeFile;
  m_eExistence = eExistenceAny;
  m_nMaxFiles = 1;
  m_bOnlyNamePart = FALSE;
  m_bAllowRemovableDrives = TRUE;
  m_bShowBrowseButton = TRUE;
  m_strBrowseDlgCaption.clear();
  m_strBrowseDlgFilter.clear();
  m_bBrowseDlgReadOnly = FALSE;
  m_bBrowseDlgShowName = FALSE;
  m_bBrowseDlgShowLocation = FALSE;
  m_nBrowseDlgHelpId = static_cast<UINT>(-1);
  return TRUE;
}

void CNvxEditFilename::InitializeEdit() {
  CNvxEditString::InitializeEdit();
  if (m_bShowBrowseButton) CreateEditButton("...");
}

// Slashes are converted even when trim is FALSE; only the removal of the trailing separator
// depends on it. The result is TRUE when the text was altered.
BOOL CNvxEditFilename::TrimString(CString& text, BOOL trim) const {
  BOOL changed = CNvxEditString::TrimString(text, trim);
  // A plain byte search is enough here, because "/" (0x2F) never occurs as the second byte of a
  // GBK character.
  if (m_bConvertSlashToBackslash && text.find('/') != CString::npos) {
    for (char& c : text)
      if (c == '/') c = '\\';
    changed = TRUE;
  }
  // A backslash (0x5C) can be the second byte of a GBK character, so the last separator is sought
  // by character; a byte test could cut such a character in half. One separator goes per call:
  // "C:\a\\" becomes "C:\a\". A quoted list is left alone, as its end is not the end of one path.
  if (trim && !m_bOnlyNamePart && !(m_nMaxFiles != 1 && text.find('"') != CString::npos) && !text.empty() &&
      platform::text::gbkFindLastOf(text, "\\/") == text.size() - 1 && !IsRoot(text)) {
    text.pop_back();
    changed = TRUE;
  }
  return changed;
}

// TRUE means the text was read as a quoted list, which may yield no names. Otherwise the whole
// text is one name, so C:\My Files\a.txt needs no quotes in spite of its space.
BOOL CNvxEditFilename::NamesOf(const CString& text, std::vector<CString>& names) const {
  names.clear();
  if (m_nMaxFiles != 1 && text.find('"') != CString::npos) {
    NvxExtractTokens(text, names);
    return TRUE;
  }
  names.push_back(text);
  return FALSE;
}

CNvxInputControl::eState CNvxEditFilename::InternalValidate(const CString& text, CString* message) {
  const eState base = CNvxEditString::InternalValidate(text, message);
  // Empty text keeps the base's verdict, since there is no path to check.
  if (base != eStateValid || text.empty()) return base;
  std::vector<CString> names;
  // Quotes without any name between them count as an empty edit, not as a bad path.
  if (NamesOf(text, names) && names.empty()) return GetEmptyAllowed() ? eStateValid : eStateEmpty;
  for (const CString& name : names) {
    if (m_bOnlyNamePart) {
      // The comma operator runs Say first and then returns the state.
      if (!NvxFilenameIsValid(name)) return Say(message, kInvalidName), eStateInvalid;
      continue;
    }
    // The reason tells a well-formed path on a refused removable drive from a malformed one, so
    // the user gets the fitting message.
    int reason = kQv32PathOk;
    if (!NvxPathIsValid(name, m_bAllowRemovableDrives ? 0 : kQv32PathRefuseRemovable, &reason)) {
      Say(message, reason == kQv32PathOnRemovable ? kOnRemovableDrive : kInvalidPath);
      return eStateInvalid;
    }
  }
  if (m_eExistence != eExistenceAny) {
    const BOOL mustExist = m_eExistence == eExistenceMust;
    for (const CString& name : names) {
      const BOOL ok = m_eType == eTypeDirectory ? CheckDirectoryExistence(name, mustExist, message)
                                                : CheckFileExistence(name, mustExist, message);
      if (!ok) return eStateInvalid;
    }
  }
  // This is a pass of its own, after every name has been found to exist. A missing file is thus
  // reported as missing even when an earlier name has the wrong kind. Plain files and directories
  // have no kind test.
  if (m_eExistence == eExistenceMust) {
    for (const CString& name : names) {
      CString path = name;
      if (m_eType == eTypeExecutable && !NvxFileIsExecutable(path)) return Say(message, kExecutableNotFound), eStateInvalid;
      if (m_eType == eTypeProgram && !NvxFileIsEXE(path)) return Say(message, kProgramNotFound), eStateInvalid;
      if (m_eType == eTypeDll && !NvxFileIsDLL(path)) return Say(message, kDllNotFound), eStateInvalid;
    }
  }
  return eStateValid;
}

BOOL CNvxEditFilename::CheckDirectoryExistence(const CString& path, BOOL mustExist, CString* message) {
  // Both sides are reduced to true or false first, since a BOOL may be any nonzero value. An
  // existing path with mustExist FALSE compares true with false and fails with kMustNotExist.
  if ((NvxPathExists(path) != 0) == (mustExist != 0)) return TRUE;
  Say(message, mustExist ? kMustExist : kMustNotExist);
  return FALSE;
}

BOOL CNvxEditFilename::CheckFileExistence(const CString& path, BOOL mustExist, CString* message) {
  if ((NvxFileFind(path) != 0) == (mustExist != 0)) return TRUE;
  Say(message, mustExist ? kMustExist : kMustNotExist);
  return FALSE;
}

void CNvxEditFilename::OnButtonClicked() {
  if (m_eType == eTypeDirectory)
    SelectDirectory();
  else
    SelectFile();
}

CString CNvxEditFilename::BrowseFilter() const {
  if (!m_strBrowseDlgFilter.empty() || m_eType == eTypeDirectory) return m_strBrowseDlgFilter;
  return LibraryString(kFilterOfType[m_eType]);
}

CString CNvxEditFilename::BrowseCaption() const {
  if (!m_strBrowseDlgCaption.empty()) return m_strBrowseDlgCaption;
  // Only the must-not-exist rule asks for a new name; with no rule the captions for an existing
  // path are used.
  const bool create = m_eExistence == eExistenceMustNot;
  if (m_eType == eTypeDirectory) return LibraryString(create ? kCaptionNewDirectory : kCaptionDirectory);
  return LibraryString(create ? kNewCaptionOfType[m_eType] : kCaptionOfType[m_eType]);
}

template <class Run>
int CNvxEditFilename::RunBrowseDialog(Run run) {
  // The pending mark covers just the modal call and is gone before the caller writes the chosen
  // text.
  if (IsInline()) SetInlineControlContainerDialogBoxPending(TRUE);
  const int result = run();
  if (IsInline()) SetInlineControlContainerDialogBoxPending(FALSE);
  return result;
}

BOOL CNvxEditFilename::SelectFile() {
  CNvxSelectFilenameDlgCV dialog(static_cast<UINT>(-1), widget(), nullptr, nullptr);
  NVX_SELECT_FILENAME_STYLES& styles = dialog.m_aStyles;
  // Must-exist gives an open dialog that insists on a file, no rule gives an open dialog that does
  // not, and must-not-exist gives the other mode, with read-only results refused.
  styles.bOpen = m_eExistence != eExistenceMustNot;
  styles.bFileMustExist = m_eExistence == eExistenceMust;
  styles.bNoReadOnlyReturn = !styles.bOpen;
  styles.strCaption = BrowseCaption();
  // The count is narrowed to 16 bits, so -1 becomes 65535.
  styles.wMaxFiles = static_cast<std::uint16_t>(m_nMaxFiles);
  // The section carries the run-time class name, so a derived class with its own runtime class
  // gets a section of its own.
  styles.strSection = CString(GetRuntimeClass()->m_lpszClassName) + "::CNvxSelectFilenameDlgCV";
  if (m_nBrowseDlgHelpId != static_cast<UINT>(-1)) dialog.SetHelpID(m_nBrowseDlgHelpId);
  dialog.SetFilter(BrowseFilter().c_str());
  styles.strOkText = LibraryString(kTextOk);
  if (RunBrowseDialog([&] { return dialog.DoModal(nullptr, static_cast<UINT>(-1)); }) != IDOK) return FALSE;
  std::vector<CString> files;
  dialog.GetFilenames(files);
  CString text;
  if (m_nMaxFiles == 1) {
    text = dialog.GetFilename();
    if (m_bOnlyNamePart) {
      CString drive, directory, title, extension;
      NvxSplitPath(text, drive, directory, title, extension);
      // A bare name loses its extension too: a.txt becomes a. With an empty title the extension is
      // taken instead, so the edit is not left blank.
      text = title.empty() ? title + extension : title;
    }
  } else {
    // A single file goes in without quotes, which NamesOf reads back as one name; several need
    // quotes to be told apart.
    text = files.size() == 1 ? files.front() : NvxQuotedNamesText(files);
  }
  SetWindowText(text);
  return TRUE;
}

BOOL CNvxEditFilename::SelectDirectory() {
  CString text = GetRawString();
  // Cleaning works on a local copy to give the dialog its starting path; the edit stays as it was
  // if the user cancels.
  TrimString(text, TRUE);
  CNvxDialogBrowseCV dialog;
  dialog.SetCaption(BrowseCaption());
  dialog.SetReadOnly(m_bBrowseDlgReadOnly);
  dialog.SetShowName(m_bBrowseDlgShowName);
  dialog.SetShowLocation(m_bBrowseDlgShowLocation);
  if (m_nBrowseDlgHelpId != static_cast<UINT>(-1)) dialog.SetHelpID(m_nBrowseDlgHelpId);
  dialog.SetDriveViewShowFlags(m_bAllowRemovableDrives ? 3 : 2);
  dialog.SetExistence(m_eExistence == eExistenceMust      ? CNvxDialogBrowseCV::eExistenceMust
                      : m_eExistence == eExistenceMustNot ? CNvxDialogBrowseCV::eExistenceMustNot
                                                          : CNvxDialogBrowseCV::eExistenceAny);
  dialog.SetInitialPath(text);
  if (RunBrowseDialog([&] { return dialog.DoModal(NvxGetNvxResourceHandle()); }) != IDOK) return FALSE;
  SetWindowText(m_bOnlyNamePart ? dialog.GetFilename() : dialog.GetFullpath());
  return TRUE;
}

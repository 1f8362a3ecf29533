/*
 * Lets the user pick a folder, and optionally a name in it, and hands the choice back as full
 * path, folder and file name. DoModal loads a start path from the profile when the caller set
 * none, and OnInitDialog prepares the fields, the drive view and the layout. From then on a
 * selection in the view is written to the location field. At OK, ValidateAllDlgCtrls checks the
 * fields and PrepareResult turns them into the results, whose full path DoModal stores. Check and
 * result both build the path with NvxBrowseResultOf, differing only in the slashes.
 */
#include "Nvx/Dll/dialogs/NvxDialogBrowseCV.h"

#include "Nvx/Dll/NvxPaths.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "platform/fs/FileFromText.h"
#include "platform/text/qt/QtText.h"

#include <QLabel>
#include <QWidget>

IMPLEMENT_DYNCREATE(CNvxDialogBrowseCV, CNvxDialogCV)

namespace {

enum : UINT { kMustExist = 26083, kMustNotExist = 26088 };
// The show command the drive view gets (SW_SHOW).
constexpr UINT kShowView = 5;

CString LibraryString(UINT id) {
  CString text;
  NvxLoadString(NvxGetNvxResourceHandle(), id, text);
  return text;
}

// The folder part of a path: drive and directory, a root keeping its separator.
CString FolderOf(const CString& drive, CString directory) {
  // The length test spares a lone separator: "\data\" becomes "\data", while "\" stays, so that
  // "C:" and "\" still join to "C:\".
  if (directory.size() > 1) NvxRemoveTrailingBackslash(directory);
  if (directory == "/") directory = "\\";
  return drive + directory;
}

}  // namespace

// With a name, "C:\data" and "a.txt" give the folder "C:\data" and the file name "a.txt". Without
// one, the last folder takes the name's place: "C:\data" gives the folder "C:\" and the file name
// "data".
NvxBrowseResult NvxBrowseResultOf(const CString& location, const CString& name, BOOL replaceSlashes) {
  NvxBrowseResult result;
  CString full = location;
  if (name.empty()) {
    NvxRemoveTrailingBackslash(full);
  } else {
    NvxEnsureTrailingBackslash(full);
    full += name;
  }
  if (replaceSlashes)
    for (char& c : full)
      if (c == '/') c = '\\';
  result.strFullpath = full;
  CString drive, directory, title, extension;
  NvxSplitPath(full, drive, directory, title, extension);
  // A text with no directory part, such as a bare "data", is returned whole as the folder, and the
  // file name stays empty.
  if (directory.empty()) {
    result.strDirectory = full;
    return result;
  }
  result.strDirectory = FolderOf(drive, directory);
  result.strFilename = title + extension;
  return result;
}

CString NvxBrowseNearestExisting(CString path) {
  if (path.empty()) return path;
  // The closing separator makes the split count the last folder as directory, not as a file title.
  // The path returned keeps it.
  NvxEnsureTrailingBackslash(path);
  while (!NvxPathExists(path)) {
    CString drive, directory, title, extension;
    NvxSplitPath(path, drive, directory, title, extension);
    if (directory.size() <= 1) return CString();
    // Dropping the separator turns the last folder into a title, which the second split cuts off:
    // "C:\a\b\" has the directory "\a\b\", then "\a\b", whose own directory is "\a\", so the next
    // try is "C:\a\". Each round shortens the directory, and a missing root ends the search with
    // an empty path.
    directory.pop_back();
    CString parentDrive, parentDirectory, parentTitle, parentExtension;
    NvxSplitPath(directory, parentDrive, parentDirectory, parentTitle, parentExtension);
    if (parentDirectory.empty()) return CString();
    path = drive + parentDirectory;
  }
  return path;
}

CDriveViewDialogBrowse::CDriveViewDialogBrowse(CNvxDialogBrowseCV* dialog, long nShowFlags)
    : CNvxDriveView(nShowFlags), m_pDialog(dialog) {
  SetSuppress(SuppressSelected, FALSE);
}

// The drive view's paths are the name space's; the dialog's fields and results are GBK. A
// folder whose name GBK cannot hold empties the location, which then refuses OK, and the
// user reads why.
void CDriveViewDialogBrowse::OnSelectItem(HTREEITEM hNew, long, HTREEITEM, long, UINT) {
  if (!m_pDialog || !hNew) return;
  const std::string shellPath = GetPathFromItem(hNew);
  if (const std::optional<CString> path = NvxGbkPathOfShellPath(shellPath))
    m_pDialog->OnSelectItem(*path);
  else
    m_pDialog->OnSelectItemWithoutText(NvxNoGbkTextReason(platform::fs::pathOfText(shellPath)));
}

// The static defaults are copied at construction, so changing them later affects only dialogs made
// afterwards.
CNvxDialogBrowseCV::CNvxDialogBrowseCV()
    : CNvxDialogCV(IDD_DEFAULT, nullptr),
      m_strLocationLabel(StaticLocationDefault()),
      m_strDefaultPath(StaticDefaultFolderDefault()) {}

CNvxDialogBrowseCV::~CNvxDialogBrowseCV() { m_pDriveView = nullptr; }

CString& CNvxDialogBrowseCV::StaticLocationDefault() {
  static CString strLocationDefault;
  return strLocationDefault;
}

CString& CNvxDialogBrowseCV::StaticDefaultFolderDefault() {
  static CString strDefaultFolderDefault;
  return strDefaultFolderDefault;
}

void CNvxDialogBrowseCV::SetNoRename(BOOL noRename) {
  // OnInitDialog hands the flag to the drive view once; after that a change is ignored, so
  // GetNoRename keeps telling what the view was given.
  if (!m_pDriveView) m_bNoRename = noRename;
}

int CNvxDialogBrowseCV::DoModal(HINSTANCE module) {
  m_strSection = GetRuntimeClass()->m_lpszClassName;
  // A path set by the caller wins over the stored one. A loaded path stays in m_strInitialPath, so
  // another DoModal on the same object reads the profile again only if that path is empty.
  if (m_strInitialPath.empty()) LoadPreviousPath();
  const int result = CNvxDialogCV::DoModal(module);
  // Any result other than IDCANCEL counts as OK and is stored.
  if (result == IDCANCEL) return IDCANCEL;
  StorePreviousPath();
  return IDOK;
}

BOOL CNvxDialogBrowseCV::LoadPreviousPath() {
  const CString stored = CNvxProfileEntries::ReadNvxProfileString(m_strSection, EntryPath(), m_strDefaultPath);
  SetInitialPath(NvxBrowseNearestExisting(stored));
  return TRUE;
}

void CNvxDialogBrowseCV::StorePreviousPath() {
  // The stored path includes the name, if one was entered. Where it does not exist at the next
  // load, NvxBrowseNearestExisting goes up to a folder that does.
  CNvxProfileEntries::WriteNvxProfileString(m_strSection, EntryPath(), GetFullpath());
}

bool CNvxDialogBrowseCV::OnInitDialog() {
  CNvxDialogCV::OnInitDialog();
  m_editName.SetShowBrowseButton(FALSE);
  m_editName.SetOnlyNamePart(TRUE);
  m_editName.SubclassDlgItem(IDC_NAME, this);
  m_editName.SetMaxChars(m_nNameMaxChars);
  m_editName.SetReadOnlyMode(m_bReadOnly);
  m_editName.SetEmptyAllowed(TRUE);
  m_editName.SetString(m_strInitialName);

  // The member is constructed with the file type and becomes a directory field here, before it is
  // attached to its control.
  m_editLocation.SetType(CNvxEditFilename::eTypeDirectory);
  m_editLocation.SetShowBrowseButton(FALSE);
  m_editLocation.SubclassDlgItem(IDC_LOCATION, this);
  m_editLocation.SetReadOnlyMode(m_bReadOnly);
  m_editLocation.SetEmptyAllowed(FALSE);

  if (m_eExistence == eExistenceMust) {
    if (QWidget* label = GetDlgItem(IDC_NAME_LABEL)) label->setEnabled(false);
    if (QWidget* name = GetDlgItem(IDC_NAME)) name->setEnabled(false);
    m_editLocation.SetExistence(CNvxEditFilename::eExistenceMust);
  } else if (m_eExistence == eExistenceMustNot && !m_bShowName) {
    // With a name row the result is a name inside the location, which may well exist.
    m_editLocation.SetExistence(CNvxEditFilename::eExistenceMustNot);
  } else {
    m_editLocation.SetExistence(CNvxEditFilename::eExistenceAny);
  }

  // The location field is attached before the view exists, because selections in the view write to
  // it, also those made while the initial path is expanded below.
  m_pDriveView = new CDriveViewDialogBrowse(this, m_nDriveViewShowFlags);
  m_pDriveView->SetNoRename(m_bNoRename);
  m_pDriveView->ExchangeDlgItem(this, IDC_DRIVE_VIEW, TRUE, kShowView, CNvxPtrSmart<CNvxDocument>());

  if (!m_strCaption.empty()) setWindowTitle(platform::text::fromGbk(m_strCaption));
  if (!m_strNameLabel.empty()) SetDlgItemText(IDC_NAME_LABEL, platform::text::fromGbk(m_strNameLabel));
  if (!m_strLocationLabel.empty())
    SetDlgItemText(IDC_LOCATION_LABEL, platform::text::fromGbk(m_strLocationLabel));
  // This needs the view already in its place, since the layout is derived from the view's
  // geometry.
  ArrangeControls();
  if (const std::optional<std::string> initial = NvxShellPathOfGbkPath(m_strInitialPath))
    m_pDriveView->ExpandPath(*initial, TRUE);
  m_pDriveView->setFocus();
  return true;
}

// Expects the name row above the location row and the view below both, and gives the space of
// hidden rows to the view. It moves the view relative to where it stands, so a second call with
// only the name shown would raise it by one more row.
void CNvxDialogBrowseCV::ArrangeControls() {
  if (!m_pDriveView) return;
  QWidget* nameLabel = GetDlgItem(IDC_NAME_LABEL);
  QWidget* name = GetDlgItem(IDC_NAME);
  QWidget* locationLabel = GetDlgItem(IDC_LOCATION_LABEL);
  QWidget* location = GetDlgItem(IDC_LOCATION);
  if (!nameLabel || !name || !locationLabel || !location) return;
  nameLabel->setVisible(m_bShowName);
  name->setVisible(m_bShowName);
  locationLabel->setVisible(m_bShowLocation);
  location->setVisible(m_bShowLocation);
  if (m_bShowName && m_bShowLocation) return;
  // Measured before the location field moves, as the distance would otherwise be zero.
  const int rowDistance = location->geometry().top() - name->geometry().top();
  // QRect::setTop leaves the bottom edge alone, so the view grows upward. With the name at 30, the
  // location at 60 and the view at 90, hiding one row puts the view's top at 60, hiding both at
  // 30.
  QRect view = m_pDriveView->geometry();
  if (!m_bShowName && !m_bShowLocation) {
    view.setTop(name->geometry().top());
  } else if (m_bShowName) {
    view.setTop(view.top() - rowDistance);
  } else {
    QRect field = location->geometry();
    // The location field takes over only the name field's vertical extent and keeps its own left
    // edge and width.
    field.setTop(name->geometry().top());
    field.setBottom(name->geometry().bottom());
    location->setGeometry(field);
    QRect label = locationLabel->geometry();
    label.setTop(nameLabel->geometry().top());
    locationLabel->setGeometry(label);
    view.setTop(view.top() - rowDistance);
  }
  m_pDriveView->setGeometry(view);
}

void CNvxDialogBrowseCV::OnSelectItem(CString path) {
  NvxRemoveTrailingBackslash(path);
  m_editLocation.SetString(path);
}

void CNvxDialogBrowseCV::OnSelectItemWithoutText(const std::string& reason) {
  m_editLocation.Empty();
  ShowShownTextAt(m_editLocation.GetSafeHwnd(), reason);
}

void CNvxDialogBrowseCV::PrepareResult() {
  const NvxBrowseResult result = NvxBrowseResultOf(m_editLocation.GetString(), m_editName.GetString(), TRUE);
  m_strFullpath = result.strFullpath;
  m_strDirectory = result.strDirectory;
  m_strFilename = result.strFilename;
}

void CNvxDialogBrowseCV::OnOK() {
  // The results are read from the fields before the base class handles OK; DoModal later stores
  // the full path set here.
  PrepareResult();
  CNvxDialogCV::OnOK();
}

CWnd* CNvxDialogBrowseCV::ValidateAllDlgCtrls(int mode, int command, unsigned long& errorId, CString& message) {
  // The base class checks come first, so the existence rule sees only field contents that passed
  // them.
  if (CWnd* failed = CNvxDialogCV::ValidateAllDlgCtrls(mode, command, errorId, message)) return failed;
  const CString name = m_editName.GetString();
  // The slashes stay as typed for this check; PrepareResult alone converts them.
  const CString full = NvxBrowseResultOf(m_editLocation.GetString(), name, FALSE).strFullpath;
  UINT text = 0;
  if (m_eExistence == eExistenceMust && !NvxPathExists(full))
    text = kMustExist;
  else if (m_eExistence == eExistenceMustNot && (NvxFileFind(full) || NvxPathExists(full)))
    text = kMustNotExist;
  if (!text) return nullptr;
  message = LibraryString(text);
  return name.empty() ? static_cast<CWnd*>(&m_editLocation) : static_cast<CWnd*>(&m_editName);
}

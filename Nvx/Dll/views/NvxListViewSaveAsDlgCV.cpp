/*
 * Lets the user save a list control's rows as text in one of three file types, with a choice of
 * all, selected or checked rows and an optional header line. The SAVE_AS_INFO structure carries
 * the settings: the constructor and OnInitDialog read it, OnDestroy writes the user's choices
 * back, and SaveData works from it alone, so it needs the file name filled in beforehand. SaveData
 * orders the columns as shown, builds the whole text in memory and writes the file in one go, so a
 * cell that cannot be converted stops the save before the file is touched.
 */
#include "Nvx/Dll/views/NvxListViewSaveAsDlgCV.h"

#include "Nvx/Dll/NvxListCtrlQuickDraw.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/NvxWaitCursor.h"
#include "Nvx/Dll/views/NvxListCtrlTexts.h"
#include "Nvx/Dll/views/NvxListViewColumns.h"
#include "Nvx/Dll/views/NvxListViewListCtrl.h"
#include "Nvx/Dll/views/NvxSaveAsText.h"
#include "platform/fs/AnsiPath.h"
#include "platform/fs/AtomicSave.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/Codepage.h"
#include "platform/text/Gbk.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/ui/Window.h"
#include "platform/fs/FileFromText.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QResizeEvent>

#include <algorithm>

IMPLEMENT_DYNAMIC(CNvxListViewSaveAsDlgCV, CNvxSelectFilenameDlgCV)

namespace {

constexpr std::size_t kTitleLimit = 260;
const char kIncludeHeader[] = "IncludeHeader";
const char kSaveWhat[] = "SaveWhat";
// The position matches the type bit: index 0 is type 1, index 1 is type 2 and index 2 is type 4.
// The constructor relies on this order.
const char* const kDefaultExtensions[] = {"csv", "txt", "prn"};

// One chooser is shared by all dialogs of the class; the local static is constructed on first use.
CNvxListViewSaveAsDlgCV::FileChooser& fileChooser() {
  static CNvxListViewSaveAsDlgCV::FileChooser chooser;
  return chooser;
}

// Gives null for a list of another class, or for no list. Selection and check marks then count as
// absent.
CNvxListViewListCtrl* stateListOf(CNvxListCtrlQuickDraw* list) { return dynamic_cast<CNvxListViewListCtrl*>(list); }

// Rows are counted from 1 for the reader, and the GBK title is turned into UTF-8 to fit the rest
// of the message.
CString cellName(UINT row, const CString& title) {
  return "row " + std::to_string(row + 1) + ", column \"" + platform::text::gbkToUtf8(title) + "\"";
}

}  // namespace

// The info structure stays the caller's and must outlive the dialog. The constructor accepts a
// null one, and DoModal then answers as cancelled.
CNvxListViewSaveAsDlgCV::CNvxListViewSaveAsDlgCV(SAVE_AS_INFO* info, HINSTANCE module, UINT childDialogId)
    : CNvxSelectFilenameDlgCV(static_cast<UINT>(-1),
                              info && info->pListCtrl ? info->pListCtrl->widget() : nullptr, nullptr, nullptr),
      m_pSaveAsInfo(info),
      m_hResource(module ? module : NvxGetNvxResourceHandle()),
      m_nIDChildDialog(childDialogId == static_cast<UINT>(-1) ? static_cast<UINT>(IDD_CHILD) : childDialogId) {
  // A save dialog that asks before replacing a file, with the child dialog below the types.
  m_aStyles.bOpen = 0;
  m_aStyles.bOverwritePrompt = 1;
  m_aStyles.bFileMustExist = 0;
  m_aStyles.wMaxFiles = 1;
  m_aStyles.aFilters.clear();
  AddChildDialog(m_hResource, m_nIDChildDialog, TRUE);
  CString text;
  NvxLoadString(m_hResource, m_nIDChildDialog, text);
  const NvxSaveAsFileTypes types = NvxParseSaveAsFileTypes(text);
  // On entry nFileType is a mask of the types on offer. Zero means all three, and the 7 is written
  // back to the caller's structure.
  if (m_pSaveAsInfo && m_pSaveAsInfo->nFileType == 0) m_pSaveAsInfo->nFileType = 7;
  const UINT mask = m_pSaveAsInfo ? m_pSaveAsInfo->nFileType : 7;
  for (std::size_t i = 0; i < 3; ++i) {
    const UINT type = 1u << i;
    // A mask of 5 offers types 1 and 4 and skips 2.
    if (!(mask & type)) continue;
    m_vecFileTypes.push_back(
        FILE_TYPE{types.descriptions[i], "*." + types.extensions[i], kDefaultExtensions[i], type});
    // The filter's place in the base's list is its value in the file-type choice.
    NVX_SELECT_FILENAME_FILTER filter;
    filter.strDescription = types.descriptions[i];
    filter.aPatterns.push_back(NvxShellHelper::FILTER{"*", types.extensions[i]});
    filter.bShowPatterns = 0;
    filter.strDefaultExt = kDefaultExtensions[i];
    // The type travels with the filter because its place in the list shifts when the mask leaves
    // types out: with mask 6, type 2 stands at place 0. OnDestroy reads it back from here.
    filter.nUserData = static_cast<int>(type);
    m_aStyles.aFilters.push_back(filter);
  }
}

// Only the pointer is dropped; the structure is not deleted.
CNvxListViewSaveAsDlgCV::~CNvxListViewSaveAsDlgCV() { m_pSaveAsInfo = nullptr; }

bool CNvxListViewSaveAsDlgCV::OnInitDialog() {
  const bool answer = CNvxSelectFilenameDlgCV::OnInitDialog();
  SetHelpID(IDD_CHILD);
  CDialog* child = ChildDialog(0, FALSE);
  if (m_pSaveAsInfo && ListCtrl() && child) {
    // This call may also reset nSaveWhat in the structure, so the choice shown agrees with the
    // rows that can be saved.
    const SAVE_WHAT_CHOICE choice = SaveWhatChoice();
    const auto item = [child](UINT id) { return platform::ui::GetDlgItem(platform::ui::windowHandle(child), static_cast<int>(id)); };
    if (HWND check = item(IDC_INCLUDE_HEADER)) m_chkIncludeHeader.SubclassWindow(check);
    if (HWND label = item(IDC_SAVE_WHAT_LABEL)) m_stcSaveWhat.SubclassWindow(label);
    if (HWND combo = item(IDC_SAVE_WHAT)) m_cmbSaveWhat.SubclassWindow(combo);
    const UINT texts[] = {IDS_SAVE_ALL, IDS_SAVE_SELECTED, IDS_SAVE_CHECKED};
    if (m_cmbSaveWhat.GetSafeHwnd()) {
      m_cmbSaveWhat.ResetContent();
      // Each value serves both as the entry's data and as the index into texts, so the order of
      // texts must stay all, selected, checked.
      for (int value : choice.values)
        m_cmbSaveWhat.AddString(value, NvxGetNvxResourceHandle(), texts[static_cast<std::size_t>(value)]);
      // What is passed is a value, not a position: with values {0, 2}, choosing the checked rows
      // means 2 although it is the second entry.
      m_cmbSaveWhat.SetLong(choice.chosen);
      if (QWidget* combo = m_cmbSaveWhat.widget()) combo->setEnabled(!choice.disabled);
    }
    if (auto* check = qobject_cast<QAbstractButton*>(m_chkIncludeHeader.widget()))
      check->setChecked(m_pSaveAsInfo->bIncludeHeader != FALSE);
  }
  if (m_bDisableFileTypeCombo) {
    m_comboType.SetLong(2);
    OnCmbTypeChanged();
    m_comboType.SetReadOnlyMode(TRUE);
  }
  OnSize();
  return answer;
}

// Moves the state of the controls into the structure, where SaveData will look for it. A control
// that was never attached leaves its setting as it was.
void CNvxListViewSaveAsDlgCV::OnDestroy() {
  CNvxSelectFilenameDlgCV::OnDestroy();
  if (!m_pSaveAsInfo) return;
  if (auto* check = qobject_cast<QAbstractButton*>(m_chkIncludeHeader.widget()))
    m_pSaveAsInfo->bIncludeHeader = check->isChecked() ? TRUE : FALSE;
  const int chosen = m_cmbSaveWhat.GetSafeHwnd() ? m_cmbSaveWhat.GetCurSel() : -1;
  // The entry's data is stored, not its position, since the selected entry may be missing and the
  // checked one would then sit at position 1.
  if (chosen >= 0) m_pSaveAsInfo->nSaveWhat = static_cast<int>(m_cmbSaveWhat.GetItemData(chosen));
  const UINT filter = GetCurrentFilter();
  // From here on nFileType holds the single chosen type instead of the mask, which is the form
  // NvxSaveAsLine is given. The size test leaves it alone when no valid filter is current.
  if (filter < m_aStyles.aFilters.size()) m_pSaveAsInfo->nFileType = static_cast<UINT>(m_aStyles.aFilters[filter].nUserData);
  m_pSaveAsInfo->strFileName = GetFilename();
}

void CNvxListViewSaveAsDlgCV::resizeEvent(QResizeEvent* event) {
  CNvxSelectFilenameDlgCV::resizeEvent(event);
  OnSize();
}

// Lines up the right edge of the save-what field with that of the file-type field. It runs at the
// end of initialization and on each resize, and returns early while one of the widgets does not
// exist yet.
void CNvxListViewSaveAsDlgCV::OnSize() {
  QWidget* choice = m_cmbSaveWhat.widget();
  QWidget* label = m_stcSaveWhat.widget();
  QWidget* types = m_comboType.widget();
  if (!choice || !label || !types || !choice->parentWidget()) return;
  // Right edges in this dialog's coordinates.
  const int typesRight = types->mapTo(this, QPoint(types->width(), 0)).x();
  const int choiceRight = choice->mapTo(this, QPoint(choice->width(), 0)).x();
  // Both edges were mapped to this dialog first, because positions in different parents cannot be
  // compared. With edges at 400 and 380 the shift is 20, and label and field move together, so
  // their gap stays.
  const int shift = typesRight - choiceRight;
  if (shift != 0) {
    choice->move(choice->x() + shift, choice->y());
    label->move(label->x() + shift, label->y());
  }
  // The list's field stands whole in its row, whose height the template gave for a smaller
  // field: it moves up as far as it needs, and the row grows only where that is not enough.
  QWidget* row = choice->parentWidget();
  // QRect::bottom() is y + height - 1, so equality with the row height already means one pixel is
  // cut off. A field 20 high at y 6 in a row 24 high ends at 25 and moves up to y 4; a field
  // taller than the row goes to 0 and the next line enlarges the row.
  if (choice->geometry().bottom() >= row->height()) choice->move(choice->x(), std::max(0, row->height() - choice->height()));
  if (choice->height() > row->height()) row->resize(row->width(), choice->height());
}

// Replaces the modal dialog for every later DoModal; an empty chooser brings the dialog back.
void CNvxListViewSaveAsDlgCV::SetFileChooser(FileChooser chooser) { fileChooser() = std::move(chooser); }

int CNvxListViewSaveAsDlgCV::DoModal() {
  if (!m_pSaveAsInfo) return platform::ui::IDCANCEL;
  const FileChooser& chooser = fileChooser();
  // The chooser's result is returned as the dialog's own. If it does not run the dialog, OnDestroy
  // does not fill the structure, and the chooser has to supply the file name and choices itself.
  return chooser ? chooser(*this) : CNvxSelectFilenameDlgCV::DoModal(nullptr, static_cast<UINT>(-1));
}

// Offers only the choices that have rows behind them. With checked rows but no selection and a
// stored choice of 1, the values are {0, 2} and the choice falls back to 0.
CNvxListViewSaveAsDlgCV::SAVE_WHAT_CHOICE CNvxListViewSaveAsDlgCV::SaveWhatChoice() {
  SAVE_WHAT_CHOICE choice;
  if (!m_pSaveAsInfo || !ListCtrl()) return choice;
  const BOOL checked = GetItemsChecked();
  const BOOL selected = GetItemsSelected();
  choice.values.push_back(0);
  if (selected) choice.values.push_back(1);
  if (checked) choice.values.push_back(2);
  int& saveWhat = m_pSaveAsInfo->nSaveWhat;
  if ((saveWhat == 1 && !selected) || (saveWhat == 2 && !checked)) saveWhat = 0;
  choice.chosen = saveWhat;
  // With neither selected nor checked rows only "all" is left, so there is nothing to choose.
  choice.disabled = m_pSaveAsInfo->bSaveWhatFixed || (!selected && !checked);
  return choice;
}

BOOL CNvxListViewSaveAsDlgCV::GetItemsSelected() {
  CNvxListViewListCtrl* list = stateListOf(ListCtrl());
  return list && list->GetSelectedCount() > 0;
}

// Stops at the first checked row; a list without check marks is scanned to its end.
BOOL CNvxListViewSaveAsDlgCV::GetItemsChecked() {
  CNvxListViewListCtrl* list = stateListOf(ListCtrl());
  if (!list) return FALSE;
  for (int row = 0; row < list->GetItemCount(); ++row)
    if (list->GetCheck(row)) return TRUE;
  return FALSE;
}

// Needs a non-null m_pSaveAsInfo, which SaveData tests beforehand. A list without row states has
// no rows for choices 1 and 2, and any other value saves every row.
BOOL CNvxListViewSaveAsDlgCV::IsItemToSave(int row) {
  CNvxListViewListCtrl* list = stateListOf(ListCtrl());
  switch (m_pSaveAsInfo->nSaveWhat) {
    case 1: return list && (list->GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    case 2: return list && list->GetCheck(row);
    default: return TRUE;
  }
}

UINT CNvxListViewSaveAsDlgCV::GetColumns(std::vector<COL_ORDER>& columns) const {
  columns.clear();
  CNvxListCtrlQuickDraw* list = ListCtrl();
  platform::ui::ControlTreeView* view = list ? list->treeView() : nullptr;
  if (!view) return 0;
  const int count = view->header()->count();
  for (int column = 0; column < count; ++column)
    columns.push_back(COL_ORDER{static_cast<UINT>(column), view->header()->visualIndex(column)});
  // The file follows the order on screen, not the logical one. If logical columns 0, 1, 2 stand at
  // places 2, 0, 1, the result is 1, 2, 0. nCol keeps the logical index, which the text lookups
  // need.
  std::stable_sort(columns.begin(), columns.end(),
                   [](const COL_ORDER& a, const COL_ORDER& b) { return a.nOrder < b.nOrder; });
  return static_cast<UINT>(columns.size());
}

// Fails on the first title without a strict conversion and names it in problem; line is then left
// unchanged.
BOOL CNvxListViewSaveAsDlgCV::GetHeaderData(const std::vector<COL_ORDER>& columns, CString& line, CString& problem) {
  std::vector<CString> titles;
  for (const COL_ORDER& column : columns) {
    const std::optional<CString> title = NvxListColumnTitleStrict(*ListCtrl(), static_cast<int>(column.nCol));
    if (!title) {
      problem = "the title of column " + std::to_string(column.nCol + 1);
      return FALSE;
    }
    // Titles are cut to kTitleLimit, while cell texts in GetItemData go in at full length.
    titles.push_back(platform::text::gbkLeft(*title, kTitleLimit));
  }
  line = NvxSaveAsLine(titles, m_pSaveAsInfo->nFileType);
  return TRUE;
}

BOOL CNvxListViewSaveAsDlgCV::GetItemData(const std::vector<COL_ORDER>& columns, UINT row, CString& line,
                                          CString& problem) {
  std::vector<CString> cells;
  for (const COL_ORDER& column : columns) {
    const std::optional<CString> cell =
        NvxListCellTextStrict(*ListCtrl(), static_cast<int>(row), static_cast<int>(column.nCol));
    if (!cell) {
      // The title is read with the lenient function here, as a strict one could fail too and leave
      // the message without a column name.
      problem = cellName(row, NvxListColumnTitle(*ListCtrl(), static_cast<int>(column.nCol)));
      return FALSE;
    }
    cells.push_back(*cell);
  }
  line = NvxSaveAsLine(cells, m_pSaveAsInfo->nFileType);
  return TRUE;
}

// The constant FALSE lets a caller report the problem and leave in one statement.
BOOL CNvxListViewSaveAsDlgCV::Refuse(const CString& problem) {
  platform::prompt::show(problem, {}, platform::prompt::Icon::Error);
  return FALSE;
}

// Returns TRUE only once the file is written. A missing structure, file name or list gives FALSE
// without a message, while the later failures are shown through Refuse.
BOOL CNvxListViewSaveAsDlgCV::SaveData() {
  CNvxWaitCursor wait;
  if (!m_pSaveAsInfo || m_pSaveAsInfo->strFileName.empty() || !ListCtrl()) return FALSE;
  const std::string path = platform::fs::pathOfGbkText(m_pSaveAsInfo->strFileName).native();
  if (path.empty())
    return Refuse("Cannot save to " + platform::text::gbkToUtf8(m_pSaveAsInfo->strFileName) +
                  ": the path names no folder that can be reached.");
  std::vector<COL_ORDER> columns;
  GetColumns(columns);
  CString bytes;
  CString line;
  CString problem;
  // The column order is fixed once above and used for the header and all rows, so titles and cells
  // stay aligned.
  if (m_pSaveAsInfo->bIncludeHeader) {
    if (!GetHeaderData(columns, line, problem))
      return Refuse("Nothing was saved to " + path + ": " + problem + " holds a character the file cannot hold.");
    bytes += line;
  }
  const int count = ListCtrl()->GetItemCount();
  for (int row = 0; row < count; ++row) {
    // Rows left out are never converted, so an unsuitable character in one of them does not stop
    // the save.
    if (!IsItemToSave(row)) continue;
    if (!GetItemData(columns, static_cast<UINT>(row), line, problem))
      return Refuse("Nothing was saved to " + path + ": " + problem + " holds a character the file cannot hold.");
    bytes += line;
  }
  // The file is first written here, when every header and cell text has been converted.
  const platform::fs::Result saved = platform::fs::atomicSave(path, bytes, platform::fs::userDocument(platform::fs::readsNothing()));
  if (!saved) return Refuse(saved.error);
  return TRUE;
}

BOOL CNvxListViewSaveAsDlgCV::LoadCustomProperties(const CString& section) {
  // The default -1 marks a missing entry. It fails the range test, as does any other unexpected
  // number, and the caller's setting stays.
  const int header = static_cast<int>(CNvxProfileEntries::ReadNvxProfileInt(section, kIncludeHeader, -1));
  if (header == 0 || header == 1) m_pSaveAsInfo->bIncludeHeader = header;
  if (m_pSaveAsInfo->bPersistSaveWhat) {
    const int what = static_cast<int>(CNvxProfileEntries::ReadNvxProfileInt(section, kSaveWhat, -1));
    // Only the range is tested here; whether such rows exist is checked in SaveWhatChoice.
    if (what >= 0 && what <= 2) m_pSaveAsInfo->nSaveWhat = what;
  }
  return TRUE;
}

BOOL CNvxListViewSaveAsDlgCV::StoreCustomProperties(const CString& section) {
  // Any nonzero BOOL is stored as 1, because LoadCustomProperties accepts just 0 and 1.
  CNvxProfileEntries::WriteNvxProfileInt(section, kIncludeHeader, m_pSaveAsInfo->bIncludeHeader ? 1 : 0);
  if (m_pSaveAsInfo->bPersistSaveWhat) CNvxProfileEntries::WriteNvxProfileInt(section, kSaveWhat, m_pSaveAsInfo->nSaveWhat);
  return TRUE;
}

// CNvxFolderContentView: options, folder, filling, columns, order, persisted state,
// notify windows, the watcher and the window's messages. Menus, rename and delete are in
// NvxFolderContentViewMenus.cpp.

#include "Nvx/Dll/shell/NvxShellNamespace.h"
#include "Nvx/Dll/shell/NvxFolderContentView.h"

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/NvxWaitCursor.h"
#include "Nvx/Dll/shell/NvxFolderContentFill.h"
#include "Nvx/Dll/shell/NvxFolderContentModel.h"
#include "Nvx/Dll/shell/NvxFolderContentRecord.h"
#include "Nvx/Dll/shell/NvxShellIcons.h"
#include "platform/fs/DriveMap.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QStyle>
#include <QTreeView>

#include <algorithm>
#include <unordered_map>
#include <utility>

// Shows the entries of one shell folder in a list and keeps them current. The record number is the
// shared key: it indexes the parallel vectors of items, shell items, images and overlays, and the
// model maps screen rows to it, so those vectors must change together. SetFolder and Refresh empty
// the list and call InsertItems, which enumerates, filters, finds icons, hands the records to the
// model and sorts. Later changes arrive from the watcher as a window message, wait on a timer and
// are applied by ApplyFolderChanges, either entry by entry or as a full refresh.
IMPLEMENT_DYNCREATE(CNvxFolderContentView, CNvxView)

int CNvxFolderContentView::s_nIconIndexDummy = 0;

namespace {

// As an int this is -1, so the casts in OnInitialUpdate and SaveSortState carry the unsorted state
// through the profile unchanged.
constexpr UINT kNoSortColumn = static_cast<UINT>(-1);
// The watcher's notices of a burst of changes are taken together this long after the first.
constexpr int kChangeGatherMs = 100;
// More changed names than half the entries and these few read the folder again.
constexpr std::size_t kChangedNamesRead = 64;
// Guards Refresh against re-entry across all views (they live on one thread).
bool s_bRefreshing = false;

// Pairs a view type with its list style bits. The table is read both ways: GetViewType goes from
// style to type, SetViewType from type to style.
struct ViewStyle {
  int type;
  DWORD style;
};
constexpr ViewStyle kViewStyles[] = {{CNvxFolderContentView::eLargeIcons, LVS_ICON},
                                     {CNvxFolderContentView::eSmallIcons, LVS_SMALLICON},
                                     {CNvxFolderContentView::eList, LVS_LIST},
                                     {CNvxFolderContentView::eDetails, LVS_REPORT}};

}  // namespace

// A factory lets the creator supply its own list control; it is made a child of this view whatever
// parent the factory gave it. The list stays hidden until Create has given it a style and a size.
CNvxFolderContentView::CNvxFolderContentView(QWidget* parent, ListFactory factory) : CNvxView(parent) {
  m_pListCtrl = factory ? factory(this) : new CNvxFolderContentListCtrl(this);
  m_pListCtrl->setParent(this);
  m_pListCtrl->SetOwner(this);
  m_pListCtrl->hide();
  m_pModel = new NvxFolderContent::CNvxFolderContentModel(this);
  m_pModel->SetDecoration([this](int record, int column, int role) -> QVariant {
    // The model passes a record number, not a row, so it indexes m_vecItems directly.
    if (record < 0 || record >= static_cast<int>(m_vecItems.size())) return {};
    if (role == Qt::DecorationRole) {
      if (column != 0) return {};
      const QIcon icon = IconOfRecord(record);
      // A null icon is returned as an empty value, so the cell has no decoration at all.
      return icon.isNull() ? QVariant() : QVariant(icon);
    }
    // Hidden entries are drawn ghosted (the list's cut state).
    if (role == Qt::ForegroundRole && (m_vecItems[static_cast<std::size_t>(record)].findData.dwFileAttributes &
                                       NvxFolderContent::kAttributeHidden))
      return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
    return {};
  });
  m_pListCtrl->SetModel(m_pModel);
  m_pChangeTimer = new QTimer(this);
  // Single shot, and WindowProc does not start it again while it runs, so a steady stream of
  // changes cannot keep postponing the update.
  m_pChangeTimer->setSingleShot(true);
  m_pChangeTimer->setInterval(kChangeGatherMs);
  QObject::connect(m_pChangeTimer, &QTimer::timeout, this, [this] { ApplyFolderChanges(); });
}

// The order matters: OnDestroy still reads the column widths from the list and CleanupMemory
// empties the model, so both run before either object is deleted. The list goes before the model
// it shows.
CNvxFolderContentView::~CNvxFolderContentView() {
  OnDestroy();
  CleanupMemory();
  m_pListCtrl->SetOwner(nullptr);
  delete m_pListCtrl;
  m_pListCtrl = nullptr;
  delete m_pModel;
  m_pModel = nullptr;
}

// Options -------------------------------------------------------------------------------------

void CNvxFolderContentView::SetShowContextMenu(BOOL b) {
  m_bShowContextMenu = b;
  // Before the window exists only the option is kept; InsertItems applies the style at the next
  // filling.
  if (m_bWindowCreated) UpdateStyleEditLabels();
}

void CNvxFolderContentView::SetMultilineSelection(BOOL b) {
  if (m_bMultilineSelection == b) return;
  m_bMultilineSelection = b;
  UpdateStyleMultilineSelection();
}

// The style bit is the reverse of the option: allowing several selected rows means removing
// LVS_SINGLESEL. A call before the window exists does nothing, and Create calls again once it
// does.
void CNvxFolderContentView::UpdateStyleMultilineSelection() {
  if (!m_bWindowCreated) return;
  if (m_bMultilineSelection)
    m_pListCtrl->ModifyStyle(LVS_SINGLESEL, 0);
  else
    m_pListCtrl->ModifyStyle(0, LVS_SINGLESEL);
}

// Editing labels in place is tied to the context menu option: without the menu, names cannot be
// edited in the list either.
void CNvxFolderContentView::UpdateStyleEditLabels() {
  if (m_bShowContextMenu)
    m_pListCtrl->ModifyStyle(0, CNvxFolderContentListCtrl::kStyleEditLabels);
  else
    m_pListCtrl->ModifyStyle(CNvxFolderContentListCtrl::kStyleEditLabels, 0);
}

CNvxFolderContentView::eViewType CNvxFolderContentView::GetViewType() const {
  const DWORD style = m_pListCtrl->GetStyle() & LVS_TYPEMASK;
  for (const ViewStyle& entry : kViewStyles)
    if (entry.style == style) return static_cast<eViewType>(entry.type);
  // Style bits that match no table entry are reported as the details view.
  return eDetails;
}

BOOL CNvxFolderContentView::SetViewType(int type) {
  // An unknown type leaves the style alone, so a meaningless number from the profile does no more
  // than return FALSE.
  for (const ViewStyle& entry : kViewStyles)
    if (entry.type == type) return m_pListCtrl->ModifyStyle(LVS_TYPEMASK, entry.style);
  return FALSE;
}

void CNvxFolderContentView::GetFilter(std::vector<NvxShellHelper::FILTER>& filters) const {
  filters.clear();
  for (const FILTER& filter : m_vecFilters) filters.push_back(NvxFolderContent::PublicFilter(filter));
}

// Filters are kept in compiled form and turned back by GetFilter. Entries already listed are not
// tested again; the new filters count from the next filling or changed entry.
void CNvxFolderContentView::SetFilter(const std::vector<NvxShellHelper::FILTER>& filters) {
  m_vecFilters.clear();
  for (const NvxShellHelper::FILTER& filter : filters) m_vecFilters.push_back(NvxFolderContent::CompileFilter(filter));
}

void CNvxFolderContentView::GetSortState(UINT* column, BOOL* ascending) const {
  if (column) *column = m_nSortColumn;
  if (ascending) *ascending = m_bSortAscending;
}

// Only stores the state. The rows keep their order until SortList or the next filling uses it.
void CNvxFolderContentView::SetSortState(UINT column, BOOL ascending) {
  m_nSortColumn = column;
  m_bSortAscending = ascending;
}

// Window and life cycle -------------------------------------------------------------------

BOOL CNvxFolderContentView::Create(const char* lpszWindowName, DWORD dwStyle, const RECT& rect, QWidget* pParentWnd,
                                   UINT nID) {
  if (!CNvxView::Create(lpszWindowName, dwStyle, rect, pParentWnd, nID)) return FALSE;
  // The first argument removes every style bit, so the list ends up with exactly m_dwListStyle.
  m_pListCtrl->ModifyStyle(~DWORD(0), m_dwListStyle);
  m_pListCtrl->setGeometry(0, 0, rect.right - rect.left, rect.bottom - rect.top);
  platform::ui::SetDlgCtrlID(platform::ui::windowHandle(m_pListCtrl), kListId);
  m_pListCtrl->show();
  // Must be set before the next two calls, because UpdateStyleMultilineSelection and
  // OnArrangeControls return at once while it is FALSE.
  m_bWindowCreated = TRUE;
  UpdateStyleMultilineSelection();
  OnPostCreate();
  return TRUE;
}

void CNvxFolderContentView::OnPostCreate() {
  CRect rc(0, 0, width(), height());
  OnArrangeControls(rc);
}

void CNvxFolderContentView::OnArrangeControls(CRect& rc) {
  if (rc.right <= rc.left || rc.bottom <= rc.top || !m_bWindowCreated) return;
  m_pListCtrl->setGeometry(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
  if (m_pPartialNote && m_pPartialNote->isVisible()) PlacePartialNote();
}

void CNvxFolderContentView::showEvent(QShowEvent* event) {
  CNvxView::showEvent(event);
  if (!m_bFillPending) return;
  QTimer::singleShot(0, this, [this] {
    // The filling runs from the event loop, after the show event is finished. By then the view may
    // be hidden again or another queued call may have done the work, so both conditions are tested
    // a second time.
    if (!m_bFillPending || !isVisible()) return;
    m_bFillPending = FALSE;
    InsertItems();
  });
}

void CNvxFolderContentView::ShowPartialNote(bool show) {
  if (!show) {
    if (m_pPartialNote) m_pPartialNote->hide();
    return;
  }
  if (!m_pPartialNote) {
    m_pPartialNote = new QLabel(this);
    // The text is GBK and is converted once, when the label is first needed; later calls show the
    // same label again.
    m_pPartialNote->setText(platform::text::fromGbk(String(kPartialListText)));
    m_pPartialNote->setAutoFillBackground(true);
    m_pPartialNote->setBackgroundRole(QPalette::ToolTipBase);
    m_pPartialNote->setForegroundRole(QPalette::ToolTipText);
    m_pPartialNote->setMargin(2);
  }
  PlacePartialNote();
  m_pPartialNote->show();
  // The note overlaps the bottom of the list, so it has to be raised above it.
  m_pPartialNote->raise();
}

void CNvxFolderContentView::PlacePartialNote() {
  const int tall = m_pPartialNote->sizeHint().height();
  // In a view 300 high, a note 18 high starts at 282. A view lower than the note puts it at 0
  // instead of a negative position.
  m_pPartialNote->setGeometry(0, std::max(0, height() - tall), width(), tall);
}

BOOL CNvxFolderContentView::IsListPartial() const {
  // isHidden looks at the note's own state, while isVisible would also be false whenever the view
  // itself is not on screen.
  return m_pPartialNote && !m_pPartialNote->isHidden() ? TRUE : FALSE;
}

void CNvxFolderContentView::OnInitialUpdate() {
  // The class name serves as the profile section when none was set, so views of different classes
  // keep separate settings.
  if (m_strInifileSection.empty()) m_strInifileSection = GetRuntimeClass()->m_lpszClassName;
  CNvxView::OnInitialUpdate();
  std::vector<int> stored;
  CNvxProfileEntries::ReadNvxProfileIntVector(m_strInifileSection, CNvxProfileEntries::FolderContentViewSortState(),
                                              stored);
  // The current state goes in as the starting value and stays in force when the profile holds no
  // usable pair.
  int column = static_cast<int>(m_nSortColumn);
  BOOL ascending = m_bSortAscending;
  if (NvxFolderContent::SortStateOf(stored, column, ascending)) SetSortState(static_cast<UINT>(column), ascending);
  // -1 means that no style is stored, in which case the list keeps the one it was created with.
  const int style = static_cast<int>(CNvxProfileEntries::ReadNvxProfileInt(
      m_strInifileSection, CNvxProfileEntries::FolderContentViewViewStyle(), -1));
  if (style != -1) SetViewType(style);
  InsertColumns();
  // A folder set before this point was only remembered, because SetFolder fills the list only
  // after the initial update. Filling comes last so that the stored sort state is already in place
  // when InsertItems sorts.
  if (m_folder) InsertItems();
}

void CNvxFolderContentView::OnPostSetFocus() {
  CNvxView::OnPostSetFocus();
  QWidget* focus = QApplication::focusWidget();
  // Focus that already lies on a widget inside the list stays there; otherwise the currently used
  // list or details widget receives it.
  if (!focus || !m_pListCtrl->isAncestorOf(focus)) m_pListCtrl->CurrentView()->setFocus();
}

void CNvxFolderContentView::OnDestroy() {
  // Reached from both WM_DESTROY and the destructor. The flag lets the first call do the work, so
  // the settings are written once, and a view whose window was never created writes nothing.
  if (!m_bWindowCreated || m_bDestroyed) return;
  m_bDestroyed = TRUE;
  const std::string section = m_strInifileSection.empty() ? GetRuntimeClass()->m_lpszClassName : m_strInifileSection;
  std::vector<int> widths;
  // Widths are stored in logical column order, which is the order InsertColumns reads them back
  // in.
  for (UINT column = 0; column < GetColumns(); ++column)
    widths.push_back(m_pListCtrl->DetailsView()->header()->sectionSize(static_cast<int>(column)));
  CNvxProfileEntries::WriteNvxProfileIntVector(section, CNvxProfileEntries::FolderContentViewColWidth(), widths);
  CNvxProfileEntries::WriteNvxProfileInt(section, CNvxProfileEntries::FolderContentViewViewStyle(), GetViewType());
  CleanupMemory();
}

LRESULT CNvxFolderContentView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NVX_FOLDER_CONTENT_CHANGED) {
    // A notice of an earlier watcher (another folder) is stale; the rest of a burst of
    // changes is gathered by the watcher meanwhile.
    if (wParam == m_nWatchGeneration && !m_pChangeTimer->isActive()) m_pChangeTimer->start();
    return 0;
  }
  if (message == WM_COMMAND) {
    // WM_COMMAND carries the command in the low word of wParam, so the command constants below are
    // cut to their low words before comparing.
    const UINT id = LOWORD(wParam);
    const struct {
      UINT command;
      int type;
    } styles[] = {{WM_NVX_FOLDER_CONTENT_SHOWAS_LARGEICONS, eLargeIcons},
                  {WM_NVX_FOLDER_CONTENT_SHOWAS_SMALLICONS, eSmallIcons},
                  {WM_NVX_FOLDER_CONTENT_SHOWAS_LIST, eList},
                  {WM_NVX_FOLDER_CONTENT_SHOWAS_DETAILS, eDetails}};
    for (const auto& entry : styles)
      if (id == LOWORD(entry.command)) {
        SetViewType(entry.type);
        return 0;
      }
    if (id == LOWORD(WM_NVX_FOLDER_CONTENT_REFRESH)) {
      Refresh();
      return 0;
    }
  }
  if (message == WM_SIZE) {
    const LRESULT result = CNvxView::WindowProc(message, wParam, lParam);
    // Width and height share lParam: 0x01F4012C means 300 wide and 500 high. A size of zero in
    // either direction leaves the layout as it was.
    const int cx = LOWORD(lParam);
    const int cy = HIWORD(lParam);
    if (cx > 0 && cy > 0) {
      CRect rc(0, 0, cx, cy);
      OnArrangeControls(rc);
    }
    return result;
  }
  // Runs before the base class handles the message, so the settings are read while the list is
  // still intact.
  if (message == WM_DESTROY) OnDestroy();
  return CNvxView::WindowProc(message, wParam, lParam);
}

// Folder and filling ----------------------------------------------------------------------

void CNvxFolderContentView::SetFolder(const std::optional<NvxShellItem>& folder, const std::string& path,
                                      BOOL bFolderIsMyComputer, BOOL bMonitor) {
  // Has to be asked before CleanupItems empties the list, or the lost selection would go
  // unreported at the end.
  const bool hadSelection = m_pListCtrl->GetNextItem(-1, LVNI_SELECTED) >= 0;
  // The old watcher is stopped and the old records are dropped before m_folder changes, so neither
  // can be taken for part of the new folder.
  if (IsInitialUpdateDone()) {
    KillMonitoringThread();
    CleanupItems();
  }
  m_folder = folder;
  m_strFolderPath = path;
  // A plain file-system folder's entries are its children: their native paths are the
  // folder's with their names.
  m_strNativeFolder = m_folder && m_folder->bFileSystem && !m_folder->bDesktop && !m_folder->strPath.empty()
                          ? NvxShellNativePath(*m_folder)
                          : std::string();
  // Set before the filling, since SetupItemData reads it for each entry.
  m_bFolderIsMyComputer = bFolderIsMyComputer;
  m_bMonitorFolder = bMonitor;
  if (m_folder && IsInitialUpdateDone()) InsertItems();
  if (m_bMonitorFolder) CreateMonitoringThread();
  if (hadSelection) NotifySelectionChanged();
}

void CNvxFolderContentView::Refresh() {
  // Refreshing drops all records, so it is refused while a deletion, a filling or a label edit
  // still depends on them, or while any view is refreshing. The request is not remembered.
  if (m_bDeleting || m_bFilling || m_pListCtrl->IsEditing() || s_bRefreshing) return;
  s_bRefreshing = true;
  {
    CNvxWaitCursor wait;
    CleanupItems();
    InsertItems();
  }
  s_bRefreshing = false;
}

BOOL CNvxFolderContentView::SetupItemData(const NvxShellItem& item, ITEM_DATA& data) {
  NvxFolderContent::RecordOptions options;
  options.bFolderIsDesktop = m_folder && m_folder->bDesktop;
  options.bShowRecycleBin = m_bShowRecycleBin;
  options.bShowMyNetworkPlaces = m_bShowMyNetworkPlaces;
  options.drives = m_drives;
  // The flag given to SetFolder replaces whatever m_drives holds, so the drive rules follow the
  // folder being shown.
  options.drives.bFolderIsMyComputer = m_bFolderIsMyComputer;
  options.strNativeFolder = m_strNativeFolder;
  return NvxFolderContent::SetupItemData(item, options, data);
}

void CNvxFolderContentView::InsertItems() {
  if (!m_folder) return;
  // Options and images are prepared even when the filling is put off. CreateImageLists must come
  // before the first InsertOneItem, which relies on the fixed images at the front of m_images.
  UpdateStyleEditLabels();
  CreateImageLists();
  ShowPartialNote(false);
  // A large folder of a list not shown yet fills once the list shows: its window opens at
  // once, and the filling serves its events.
  m_bFillPending = CNvxFolderContentFill::WaitsUntilShown(this, *m_folder) ? TRUE : FALSE;
  if (m_bFillPending) return;
  CNvxWaitCursor wait;
  // A large folder fills in pieces, the window's thread serving its events between them: a
  // filling begun meanwhile (another folder, the list gone) takes the list over.
  const unsigned generation = ++m_nFillGeneration;
  const QPointer<CNvxView> alive(this);
  const auto stillOurs = [&] { return alive && generation == m_nFillGeneration; };
  CNvxFolderContentFill fill(this);
  m_bFilling = TRUE;
  // A copy, because events served during the enumeration can change or reset m_folder.
  const NvxShellItem folder = *m_folder;
  const auto entries = fill.Enumerate(folder, m_dwEnumFlags);
  // Nothing more may be touched here: the view can be gone, or the vectors and m_bFilling belong
  // to a newer filling.
  if (!stillOurs()) return;
  bool complete = true;
  // A failed enumeration is treated like an empty folder: the code below still attaches the model,
  // with no rows.
  if (entries) {
    m_vecItems.reserve(entries->size());
    m_vecShellItems.reserve(entries->size());
    std::size_t done = 0;
    for (const NvxShellItem& entry : *entries) {
      // When Step says stop, the entries gathered so far are kept and shown, and the note below
      // tells the user that the list is partial.
      if (!fill.Step(++done, entries->size())) break;
      if (!stillOurs()) return;
      ITEM_DATA data;
      if (!SetupItemData(entry, data)) continue;
      // OnEntryInserting is asked last, so it sees only entries that the options and filters let
      // through, and it can still refuse them.
      if (!NvxFolderContent::PassesFilters(m_vecFilters, data) || !OnEntryInserting(data)) continue;
      // Both vectors grow together, which gives the item and its shell entry the same record
      // number.
      m_vecItems.push_back(std::move(data));
      m_vecShellItems.push_back(entry);
      // After a first failure no more images are set and the list is left unsorted, but the
      // remaining entries are still collected.
      if (complete) complete = InsertOneItem(static_cast<int>(m_vecItems.size()) - 1) != FALSE;
    }
  }
  m_bFilling = FALSE;
  // The model is attached only now, so the vector could grow above without a notice for each row.
  // The model then keeps a pointer to m_vecItems, and later changes must be reported to it.
  m_pModel->SetItems(&m_vecItems);
  if (fill.Aborted()) ShowPartialNote(true);
  if (complete && m_nSortColumn != kNoSortColumn) {
    m_pListCtrl->DetailsView()->header()->setSortIndicator(static_cast<int>(m_nSortColumn),
                                                           m_bSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    SortList();
  }
}

// Sets the image and overlay of a record that is already in m_vecItems. UpdateEntries also calls
// it for an existing record, whose old values are then overwritten.
BOOL CNvxFolderContentView::InsertOneItem(int record) {
  if (record < 0 || record >= static_cast<int>(m_vecItems.size())) return FALSE;
  int image = -1;
  if (m_vecItems[static_cast<std::size_t>(record)].bControlPanelApplet)
    image = 0;  // no code is loaded for an applet's icon: it shows the file icon
  else if (!GetIcons(record, image))
    GetIconsWorkaround(record, image);
  // The vectors are stretched to the item count with neutral values: -1 is no image, while 0 is no
  // overlay, since image 0 is the plain file icon.
  m_vecImageOfRecord.resize(m_vecItems.size(), -1);
  m_vecImageOfRecord[static_cast<std::size_t>(record)] = image;
  m_vecOverlayOfRecord.resize(m_vecItems.size(), 0);
  m_vecOverlayOfRecord[static_cast<std::size_t>(record)] =
      m_vecItems[static_cast<std::size_t>(record)].bLink ? kLinkOverlayImage : 0;
  return TRUE;
}

void CNvxFolderContentView::InsertColumns() {
  std::vector<int> stored;
  const std::string section = m_strInifileSection.empty() ? GetRuntimeClass()->m_lpszClassName : m_strInifileSection;
  CNvxProfileEntries::ReadNvxProfileIntVector(section, CNvxProfileEntries::FolderContentViewColWidth(), stored);
  const std::vector<int> widths = NvxFolderContent::ColumnWidths(stored);
  QHeaderView* header = m_pListCtrl->DetailsView()->header();
  // The columns themselves come from the model; only their widths are set here.
  for (int column = 0; column < static_cast<int>(widths.size()); ++column) header->resizeSection(column, widths[column]);
}

UINT CNvxFolderContentView::GetColumns() const { return static_cast<UINT>(m_pModel->columnCount()); }

void CNvxFolderContentView::CleanupItems() {
  // The edit is ended while its row still exists. After that the model must let go of m_vecItems
  // before the vector is emptied, or it would hold rows for records that are gone.
  m_pListCtrl->EndLabelEdit(FALSE);
  m_pModel->SetItems(nullptr);
  for (int record = 0; record < static_cast<int>(m_vecItems.size()); ++record) FreeItemData(record);
  m_vecItems.clear();
  m_vecShellItems.clear();
  m_vecImageOfRecord.clear();
  m_vecOverlayOfRecord.clear();
  m_vecOverlaidImages.clear();
  // Image numbers, cached names and composed icons all refer to places in m_images, so they are
  // dropped together with it.
  m_images.clear();
  m_vecIconCache.clear();
  m_vecIconCache.shrink_to_fit();
}

// Empties the shell entry in place instead of erasing it, so the other records keep their numbers.
void CNvxFolderContentView::FreeItemData(int record) {
  if (record >= 0 && record < static_cast<int>(m_vecShellItems.size()))
    m_vecShellItems[static_cast<std::size_t>(record)] = NvxShellItem{};
}

void CNvxFolderContentView::CleanupMemory() {
  // Without a folder InsertItems returns at once, so nothing fills the list again after this. A
  // second call finds nothing left to release.
  m_folder.reset();
  if (!m_bWindowCreated) return;
  KillMonitoringThread();
  CleanupItems();
}

// Records, names and order -------------------------------------------------------------------

CNvxFolderContentView::ITEM_DATA& CNvxFolderContentView::GetScreenItemData(int item) {
  // Rows without a record share this one empty item. It is reset on each miss, so values written
  // through an earlier reference do not show up again. A reference to a real record holds only
  // until m_vecItems changes.
  static ITEM_DATA none;
  const int record = ScreenItemToReal(item);
  if (record < 0 || record >= static_cast<int>(m_vecItems.size())) {
    none = ITEM_DATA{};
    return none;
  }
  return m_vecItems[static_cast<std::size_t>(record)];
}

int CNvxFolderContentView::ScreenItemToReal(int item) const { return m_pModel->RecordOfRow(item); }

int CNvxFolderContentView::ImageOfRecord(int record) const {
  if (record < 0 || record >= static_cast<int>(m_vecImageOfRecord.size())) return -1;
  const int image = m_vecImageOfRecord[static_cast<std::size_t>(record)];
  return image >= 0 && image < ImageCount() ? image : -1;
}

int CNvxFolderContentView::OverlayOfRecord(int record) const {
  if (record < 0 || record >= static_cast<int>(m_vecOverlayOfRecord.size())) return 0;
  const int overlay = m_vecOverlayOfRecord[static_cast<std::size_t>(record)];
  // 0 stands for no overlay, so only positive numbers inside the image list count.
  return overlay > 0 && overlay < ImageCount() ? overlay : 0;
}

QIcon CNvxFolderContentView::IconOfRecord(int record) {
  const int image = ImageOfRecord(record);
  if (image < 0) return {};
  const QIcon& icon = m_images[static_cast<std::size_t>(image)];
  const int overlay = OverlayOfRecord(record);
  if (overlay == 0) return icon;
  // Only the link overlay is drawn over icons: one composed icon per image.
  m_vecOverlaidImages.resize(m_images.size());
  // Records with the same image share one composed icon: two links with image 5 both use place 5
  // here. It is made when first asked for and dropped whenever m_images is rebuilt.
  QIcon& overlaid = m_vecOverlaidImages[static_cast<std::size_t>(image)];
  if (overlaid.isNull()) overlaid = NvxShellOverlaidIcon(icon, m_images[static_cast<std::size_t>(overlay)]);
  return overlaid;
}

std::string CNvxFolderContentView::GetDisplayName(const ITEM_DATA& item) { return item.strDisplayName; }
std::string CNvxFolderContentView::GetStringTypeName(const ITEM_DATA& item) { return item.strTypeName; }
std::string CNvxFolderContentView::GetStringModified(const ITEM_DATA& item) {
  return NvxFolderContent::GetStringModified(item);
}
std::string CNvxFolderContentView::GetStringAttributes(const ITEM_DATA& item) {
  return NvxFolderContent::GetStringAttributes(item.findData.dwFileAttributes);
}

// Moves the focus to the first row, in screen order, whose display name equals name byte for byte,
// and scrolls it into view. The selected state is not requested. A null name or one that is not
// found returns FALSE.
BOOL CNvxFolderContentView::SelectItem(const char* name) {
  if (!name) return FALSE;
  for (int item = 0; item < m_pListCtrl->GetItemCount(); ++item) {
    if (GetDisplayName(GetScreenItemData(item)) != name) continue;
    m_pListCtrl->SetItemState(item, LVIS_FOCUSED, LVIS_FOCUSED);
    m_pListCtrl->EnsureVisible(item);
    return TRUE;
  }
  return FALSE;
}

// Returns copies in the order the list gives the selected rows, so they stay usable after the view
// is filled again.
void CNvxFolderContentView::GetSelectedItems(std::vector<ITEM_DATA>& items) {
  items.clear();
  for (int item : m_pListCtrl->GetSelectedRows()) items.push_back(GetScreenItemData(item));
}

CNvxFolderContentView::ITEM_DATA* CNvxFolderContentView::GetFocusedItem() {
  const int item = m_pListCtrl->GetNextItem(-1, LVNI_FOCUSED);
  // Checked first so that the shared empty item of GetScreenItemData is not handed out as a
  // focused one. The pointer returned goes stale when m_vecItems changes.
  if (item < 0 || ScreenItemToReal(item) < 0) return nullptr;
  return &GetScreenItemData(item);
}

int CNvxFolderContentView::OnCompareItems(UINT a, UINT b, UINT column) {
  const ITEM_DATA& first = m_vecItems.at(a);
  const ITEM_DATA& second = m_vecItems.at(b);
  // Folders come before files whatever the column. SortList negates the whole result for
  // descending order, so files then come first.
  if (first.bFolder != second.bFolder) return first.bFolder ? -1 : 1;
  const auto special = [](const ITEM_DATA& item) {
    return item.bDriveRoot || item.bMyDocuments || item.bMyComputer || item.bNetwork || item.bRecycleBin;
  };
  // Files and ordinary folders are compared by column alone. As soon as one of two folders is a
  // drive root or a marked desktop entry, the library's own comparison decides.
  if (!first.bFolder || (!special(first) && !special(second))) return OnCompareItemsByColumn(first, second, column);
  return NvxFolderContent::OnCompareItems(first, second, column);
}

int CNvxFolderContentView::OnCompareItemsByColumn(const ITEM_DATA& a, const ITEM_DATA& b, UINT column) {
  return NvxFolderContent::OnCompareItemsByColumn(a, b, column);
}

void CNvxFolderContentView::SortList() {
  if (m_nSortColumn == kNoSortColumn) return;
  // Negating leaves 0 as 0, so equal records keep their present order in both directions under the
  // model's stable sort.
  m_pModel->SortItems([this](int a, int b) {
    const int order = OnCompareItems(static_cast<UINT>(a), static_cast<UINT>(b), m_nSortColumn);
    return m_bSortAscending ? order : -order;
  });
}

void CNvxFolderContentView::OnNtfyColumnClick(int column) {
  if (column < 0) return;
  // A second click on the same column turns the direction round, while another column starts
  // ascending. Sorted by column 1 ascending, a click on 1 gives descending, and a click on 3 then
  // gives 3 ascending.
  if (static_cast<UINT>(column) == m_nSortColumn)
    m_bSortAscending = !m_bSortAscending;
  else
    SetSortState(static_cast<UINT>(column), TRUE);
  m_pListCtrl->DetailsView()->header()->setSortIndicator(column,
                                                         m_bSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
  SortList();
  SaveSortState();
}

void CNvxFolderContentView::SaveSortState() {
  const std::string section = m_strInifileSection.empty() ? GetRuntimeClass()->m_lpszClassName : m_strInifileSection;
  // Written as two values, the only length SortStateOf accepts when it is read back.
  CNvxProfileEntries::WriteNvxProfileIntVector(section, CNvxProfileEntries::FolderContentViewSortState(),
                                               {static_cast<int>(m_nSortColumn), m_bSortAscending ? 1 : 0});
}

// Icons -------------------------------------------------------------------------------------

void CNvxFolderContentView::CreateImageLists() {
  m_images.clear();
  m_vecOverlaidImages.clear();
  m_vecIconCache.clear();
  // The first two places are fixed: InsertOneItem uses image 0 for control panel applets, and
  // kLinkOverlayImage has to name the place of the overlay pushed next. Icons of entries follow
  // behind them.
  m_images.push_back(style()->standardIcon(QStyle::SP_FileIcon));
  m_images.push_back(NvxShellLinkOverlay());
}

BOOL CNvxFolderContentView::GetIcons(int record, int& image) {
  image = -1;
  if (record < 0 || record >= static_cast<int>(m_vecShellItems.size())) return FALSE;
  const std::string name = NvxShellIconNamesOf(m_vecShellItems[static_cast<std::size_t>(record)]).closed;
  if (name.empty()) return FALSE;
  // Entries with the same icon name share one image. The first adds it, say as image 2, and later
  // ones find 2 in the cache without loading the icon again.
  for (const ICON_CACHE_ENTRY& entry : m_vecIconCache)
    if (entry.nIconIndex == 0 && entry.strIconFile == name) {
      image = entry.nImage;
      return TRUE;
    }
  // The number is taken before the push, so it is the place the new icon is about to get.
  image = ImageCount();
  m_images.push_back(NvxShellIcon(name));
  m_vecIconCache.push_back({name, 0, image});
  return TRUE;
}

BOOL CNvxFolderContentView::GetIconsWorkaround(int record, int& image) {
  image = -1;
  if (record < 0 || record >= static_cast<int>(m_vecItems.size())) return FALSE;
  // By the entry's kind only: asking about the file itself could open it (a FIFO blocks).
  const ITEM_DATA& data = m_vecItems[static_cast<std::size_t>(record)];
  const QIcon icon = QFileIconProvider().icon(data.bDriveRoot ? QAbstractFileIconProvider::Drive
                                              : data.bFolder  ? QAbstractFileIconProvider::Folder
                                                              : QAbstractFileIconProvider::File);
  if (icon.isNull()) return FALSE;
  image = ImageCount();
  m_images.push_back(icon);
  // The empty name cannot be matched by GetIcons, which gives up on empty names before it
  // searches. The number comes from a counter shared by all views.
  m_vecIconCache.push_back({std::string(), ++s_nIconIndexDummy, image});
  return TRUE;
}

// Notify windows and the watcher ------------------------------------------------------------

void CNvxFolderContentView::AddItemNotification(HWND hWnd) {
  QWidget* widget = platform::ui::widgetFromHandle(hWnd);
  if (!widget) return;
  // A window is listed once, so registering it again does not send it each notice twice.
  for (const QPointer<QWidget>& known : m_vecNotifyWnds)
    if (known == widget) return;
  m_vecNotifyWnds.emplace_back(widget);
}

void CNvxFolderContentView::RemoveItemNotification(HWND hWnd) {
  QWidget* widget = platform::ui::widgetFromHandle(hWnd);
  // An unknown handle gives a null widget, which would equal the entry of a window already
  // deleted; testing widget first prevents that match.
  const auto at = std::find_if(m_vecNotifyWnds.begin(), m_vecNotifyWnds.end(),
                               [&](const QPointer<QWidget>& known) { return widget && known == widget; });
  if (at != m_vecNotifyWnds.end()) m_vecNotifyWnds.erase(at);
}

int CNvxFolderContentView::NotifyWindowCount() const {
  // Deleted windows stay in the vector as null entries until NotifyWindows clears them, so only
  // live ones are counted.
  return static_cast<int>(std::count_if(m_vecNotifyWnds.begin(), m_vecNotifyWnds.end(),
                                        [](const QPointer<QWidget>& known) { return !known.isNull(); }));
}

void CNvxFolderContentView::NotifyWindows(UINT message, WPARAM wParam, LPARAM lParam) {
  m_vecNotifyWnds.erase(std::remove_if(m_vecNotifyWnds.begin(), m_vecNotifyWnds.end(),
                                       [](const QPointer<QWidget>& known) { return known.isNull(); }),
                        m_vecNotifyWnds.end());
  // The loop runs over a copy, because a window may add or remove notifications while it handles
  // the message. One deleted by an earlier receiver has turned null and is skipped.
  const std::vector<QPointer<QWidget>> windows = m_vecNotifyWnds;
  for (const QPointer<QWidget>& window : windows)
    if (window) platform::ui::SendMessage(platform::ui::windowHandle(window), message, wParam, lParam);
}

void CNvxFolderContentView::NotifySelectionChanged() {
  OnSelectionChanged();
  NotifyWindows(WM_NVX_FOLDER_CONTENT_SELECTIONCHANGED, 0, 0);
}

void CNvxFolderContentView::CreateMonitoringThread() {
  // A running watcher is left as it is, so KillMonitoringThread must come first when the folder
  // changes.
  if (m_watcher.IsRunning()) return;
  const std::string native = m_strFolderPath.empty() ? std::string() : NvxShellNativeOf(m_strFolderPath);
  // Counted up even when nothing will be watched, so that notices still queued from the previous
  // folder no longer match in WindowProc.
  ++m_nWatchGeneration;
  // A folder without a native path (My Computer, a virtual folder) is not watched.
  if (native.empty()) return;
  m_watcher.Start({native}, platform::ui::windowHandle(this), WM_NVX_FOLDER_CONTENT_CHANGED, m_nWatchGeneration);
}

void CNvxFolderContentView::KillMonitoringThread() {
  m_watcher.Stop();
  // Stopping the watcher alone is not enough: a timer already started for the old folder would
  // still fire after the change.
  m_pChangeTimer->stop();
}

void CNvxFolderContentView::ApplyFolderChanges() {
  if (!m_watcher.IsRunning()) return;
  // A label being edited holds the changes back (its row must stay where it is).
  if (m_pListCtrl->IsEditing() || m_bDeleting || m_bFilling || m_bFillPending || s_bRefreshing) {
    // The changes have not been taken yet, so they stay with the watcher and this is tried again
    // after another interval.
    m_pChangeTimer->start();
    return;
  }
  bool everything = false;
  const std::vector<std::string> names = m_watcher.TakeChanges(everything);
  const bool plainFolder = m_folder && m_folder->bFileSystem && !m_folder->bDesktop;
  // With 200 entries the limit is 200 / 2 + 64 = 164: up to 164 names are updated singly, 165 read
  // the whole folder again. The desktop and folders outside the file system are always read again.
  if (everything || !plainFolder || names.size() > m_vecItems.size() / 2 + kChangedNamesRead)
    Refresh();
  else if (!names.empty())
    UpdateEntries(names);
}

void CNvxFolderContentView::UpdateEntries(const std::vector<std::string>& names) {
  // Changed names are matched with records by parse name; the map saves a search through all
  // records for each of them.
  std::unordered_map<std::string, int> recordOfName;
  for (int record = 0; record < static_cast<int>(m_vecItems.size()); ++record)
    recordOfName.emplace(m_vecItems[static_cast<std::size_t>(record)].strParseName, record);
  std::vector<int> removed;
  // A changed entry (a file grown or rewritten) may belong elsewhere in a sorted list too.
  bool placesChanged = false;
  for (const std::string& name : names) {
    const auto known = recordOfName.find(name);
    // The notice gives only a name, so the entry is looked up afresh. One that no longer exists,
    // or no longer passes the tests InsertItems applies, counts as not shown.
    const std::optional<NvxShellItem> entry = NvxShellFolderEntry(*m_folder, name, m_dwEnumFlags);
    ITEM_DATA data;
    const bool shown = entry && SetupItemData(*entry, data) && NvxFolderContent::PassesFilters(m_vecFilters, data) &&
                       OnEntryInserting(data);
    if (known != recordOfName.end()) {
      const int record = known->second;
      if (!shown) {
        // Only noted for now: erasing here would shift later records and make the numbers in
        // recordOfName wrong.
        removed.push_back(record);
        continue;
      }
      m_vecItems[static_cast<std::size_t>(record)] = data;
      m_vecShellItems[static_cast<std::size_t>(record)] = *entry;
      // The image is settled before RecordChanged, so the redraw already finds the new icon.
      InsertOneItem(record);
      m_pModel->RecordChanged(record);
      placesChanged = true;
    } else if (shown) {
      // Both vectors and the image come first, since RecordAppended gives the new row the number
      // of the last item.
      m_vecItems.push_back(data);
      m_vecShellItems.push_back(*entry);
      const int record = static_cast<int>(m_vecItems.size()) - 1;
      // If the same name turns up again in this batch, it updates this record instead of adding a
      // second row.
      recordOfName.emplace(name, record);
      InsertOneItem(record);
      m_pModel->RecordAppended();
      placesChanged = true;
    }
  }
  // From the back, so the records still to go keep their numbers.
  std::sort(removed.rbegin(), removed.rend());
  // With 2 and 5 to remove, 5 goes first; the other way round, record 5 would have become 4.
  for (int record : removed) RemoveRecord(record);
  // Removals alone need no sorting, as they leave the remaining rows in order.
  if (placesChanged) SortList();
}

// Erases one record from all parallel vectors between the model's Begin and End calls, which Qt
// needs around the change and which renumber the rows. The image and overlay vectors may be
// shorter than the items, so each is checked before its erase.
void CNvxFolderContentView::RemoveRecord(int record) {
  const auto at = static_cast<std::ptrdiff_t>(record);
  m_pModel->BeginRemoveRecord(record);
  m_vecItems.erase(m_vecItems.begin() + at);
  m_vecShellItems.erase(m_vecShellItems.begin() + at);
  if (record < static_cast<int>(m_vecImageOfRecord.size())) m_vecImageOfRecord.erase(m_vecImageOfRecord.begin() + at);
  if (record < static_cast<int>(m_vecOverlayOfRecord.size()))
    m_vecOverlayOfRecord.erase(m_vecOverlayOfRecord.begin() + at);
  m_pModel->EndRemoveRecord(record);
}

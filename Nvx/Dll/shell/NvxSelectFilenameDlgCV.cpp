/*
 * Runs a file-name dialog whose folder tree, content list, name field and type combo are kept in
 * step through window messages. Choosing a folder in the tree sends a notice that fills the list,
 * the path text and the back history; choosing entries in the list sends another that fills the
 * name field and sets what OK does. Folder changes from the toolbar or the list therefore go
 * through the tree and leave the rest to its notice. OnInitDialog must set filter, options and
 * notification windows before it selects the first folder, since that selection already uses them.
 * The last folder is saved on OK, while window size and file type are saved whenever the dialog is
 * destroyed.
 */
#include "Nvx/Dll/shell/NvxSelectFilenameDlgCV.h"

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxPaths.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/shell/NvxSelectFilenameContentView.h"
#include "Nvx/Dll/shell/NvxSelectFilenameNames.h"
#include "Nvx/Dll/shell/NvxShellFailures.h"
#include "Nvx/Dll/views/NvxView.h"
#include "platform/fs/FileFromText.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBoxType.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <filesystem>
#include <unordered_set>


IMPLEMENT_DYNCREATE(CNvxSelectFilenameDlgCV, CNvxDialogCV)

NVX_SELECT_FILENAME_STYLES CNvxSelectFilenameDlgCV::m_aStylesDefault;

namespace {

// Text ids in the library's resources, read through LibraryString.
enum : UINT {
  kNewFolderName = 26005,
  kCaptionOpen = 26065,
  kLookIn = 26066,
  kFilesOfType = 26067,
  kOkOpen = 26068,
};

// The show command a view gets when it takes its placeholder's place (SW_SHOW).
constexpr UINT kShowView = 5;

// The static is made on first use and returned by reference, so SetDefaultContentFactory can
// replace it in place. Initialize copies it, so a replacement reaches only dialogs constructed
// afterwards and only those given no content view class.
CNvxSelectFilenameDlgCV::ContentFactory& DefaultContentFactory() {
  static CNvxSelectFilenameDlgCV::ContentFactory factory = [](QWidget* parent) -> INvxSelectFilenameContent* {
    return new CNvxSelectFilenameContentView(parent);
  };
  return factory;
}

// The dialog's window as the CWnd the size grip takes as its parent; lets the window go
// (never destroys it) when it goes.
class CHostHandle : public CWnd {
 public:
  explicit CHostHandle(QWidget* window) { m_hWnd = platform::ui::windowHandle(window); }
  ~CHostHandle() override { m_hWnd = nullptr; }
};

// The dialog keeps its texts in GBK; they become QString only here, on their way to a control.
QString Ui(const CString& gbk) { return platform::text::fromGbk(gbk); }

// Puts widget in the place of the template's placeholder id: same parent, rectangle and id.
bool TakePlaceOf(QWidget* placeholder, QWidget* widget) {
  // With either pointer null nothing is touched, so a missing list leaves the placeholder
  // standing.
  if (!placeholder || !widget) return false;
  widget->setParent(placeholder->parentWidget());
  widget->setGeometry(placeholder->geometry());
  // The id has to be read before the placeholder is deleted, and it is given to the new widget
  // only afterwards, so the two never carry the same id at once.
  const int id = platform::ui::GetDlgCtrlID(platform::ui::windowHandle(placeholder));
  delete placeholder;
  platform::ui::SetDlgCtrlID(platform::ui::windowHandle(widget), id);
  // Qt hides a widget when its parent is set, so it has to be shown again.
  widget->show();
  return true;
}

}  // namespace

// The shared default styles are copied at construction; changing them later does not reach a
// dialog that already exists.
CNvxSelectFilenameDlgCV::CNvxSelectFilenameDlgCV(const CRuntimeClass* contentView, const CRuntimeClass* toolbar)
    : CNvxDialogCV(IDD_DEFAULT, nullptr), m_aStyles(m_aStylesDefault) {
  Initialize(contentView, toolbar);
}

// A templateId of -1 stands for the default template; the caller's own id is used as it is.
CNvxSelectFilenameDlgCV::CNvxSelectFilenameDlgCV(UINT templateId, QWidget* parent, const CRuntimeClass* contentView,
                                                 const CRuntimeClass* toolbar)
    : CNvxDialogCV(templateId == static_cast<UINT>(-1) ? static_cast<UINT>(IDD_DEFAULT) : templateId, parent),
      m_aStyles(m_aStylesDefault) {
  Initialize(contentView, toolbar);
}

CNvxSelectFilenameDlgCV::CNvxSelectFilenameDlgCV(const CString& templateName, QWidget* parent,
                                                 const CRuntimeClass* contentView, const CRuntimeClass* toolbar)
    : CNvxDialogCV(templateName, parent), m_aStyles(m_aStylesDefault) {
  Initialize(contentView, toolbar);
}

// The content list is not deleted here: it is a child widget by now, and Qt deletes it with its
// parent. The folder handle and the toolbar are owned by the dialog and go before the base class
// takes the window down.
CNvxSelectFilenameDlgCV::~CNvxSelectFilenameDlgCV() {
  m_pContentView = nullptr;
  delete m_pFolderWnd;
  delete m_pToolbar;
}

void CNvxSelectFilenameDlgCV::SetDefaultContentFactory(ContentFactory factory) {
  DefaultContentFactory() = std::move(factory);
}

// Prepares the toolbar object and the way to make the list, but no list yet: the factory runs in
// OnInitDialog, when the dialog's window can be its parent.
void CNvxSelectFilenameDlgCV::Initialize(const CRuntimeClass* contentView, const CRuntimeClass* toolbar) {
  if (!toolbar) toolbar = RUNTIME_CLASS(CNvxSelectFilenameToolbar);
  CObject* made = toolbar->CreateObject();
  m_pToolbar = dynamic_cast<CNvxSelectFilenameToolbar*>(made);
  // A class that does not make a CNvxSelectFilenameToolbar leaves m_pToolbar null and its object
  // is deleted at once; the dialog then works without a toolbar, which is why later uses test the
  // pointer.
  if (!m_pToolbar) delete made;
  if (m_pToolbar) m_pToolbar->SetOwner(this);
  if (contentView) {
    m_contentFactory = [contentView](QWidget* parent) -> INvxSelectFilenameContent* {
      CObject* object = contentView->CreateObject();
      auto* content = dynamic_cast<INvxSelectFilenameContent*>(object);
      // An object without the content interface is thrown away and null returned. The dialog then
      // opens with no list, and the handlers that need one return early.
      if (!content) {
        delete object;
        return nullptr;
      }
      if (QWidget* widget = content->GetContentWidget()) widget->setParent(parent);
      return content;
    };
  } else {
    m_contentFactory = DefaultContentFactory();
  }
  ExchangeChildDialogId(IDC_CHILD_AREA, FALSE);
  m_strNewFolderName = LibraryString(kNewFolderName);
  // Shown on the OK button while a single folder is selected in the list; otherwise the button
  // carries the text from the styles.
  m_strOpenFolderText = LibraryString(kOkOpen);
}

CString CNvxSelectFilenameDlgCV::LibraryString(UINT id) const { return NvxShellGbkText(id); }

UINT CNvxSelectFilenameDlgCV::ExtractFileTypes(const char* text, std::vector<NVX_PAIR_STRING>& pairs) {
  return NvxExtractFileTypes(text ? text : "", pairs);
}

UINT CNvxSelectFilenameDlgCV::ExtractFilters(const char* text, std::vector<NVX_PAIR_STRING>& pairs) {
  return NvxExtractFilters(text ? text : "", pairs);
}

// Replaces the whole filter list. A null or empty text ends in no filters when it yields no types,
// and InitializeStyles then adds the all-files filter.
UINT CNvxSelectFilenameDlgCV::SetFilter(const char* filter) {
  m_aStyles.aFilters.clear();
  std::vector<NVX_PAIR_STRING> types, patterns;
  ExtractFileTypes(filter, types);
  for (const NVX_PAIR_STRING& type : types) {
    ExtractFilters(type.strSecond.c_str(), patterns);
    m_aStyles.aFilters.push_back(NvxFileTypeOfPair(type, patterns));
  }
  return static_cast<UINT>(m_aStyles.aFilters.size());
}

// With templateId -1 the template chosen by the constructor stays; any other id also becomes the
// help id. A null module means the library's own resources.
int CNvxSelectFilenameDlgCV::DoModal(HINSTANCE module, UINT templateId) {
  if (templateId != static_cast<UINT>(-1)) {
    SetTemplateId(templateId);
    SetHelpID(templateId);
  }
  return CNvxDialogCV::DoModal(module ? module : NvxGetNvxResourceHandle());
}

BOOL CNvxSelectFilenameDlgCV::Create(HINSTANCE module, QWidget* parent) {
  return CNvxDialogCV::Create(module ? module : NvxGetNvxResourceHandle(), parent);
}

// A null name cannot pick a template, so it falls back to the default one by id.
BOOL CNvxSelectFilenameDlgCV::Create(HINSTANCE module, const char* templateName, QWidget* parent) {
  if (!templateName) return Create(module, static_cast<UINT>(IDD_DEFAULT), parent);
  return CNvxDialogCV::Create(module ? module : NvxGetNvxResourceHandle(), templateName, parent);
}

BOOL CNvxSelectFilenameDlgCV::Create(HINSTANCE module, UINT templateId, QWidget* parent) {
  return CNvxDialogCV::Create(module ? module : NvxGetNvxResourceHandle(),
                              templateId == static_cast<UINT>(-1) ? static_cast<UINT>(IDD_DEFAULT) : templateId,
                              parent);
}

UINT CNvxSelectFilenameDlgCV::GetFilenames(std::vector<CString>& names) const {
  names = m_aFilenames;
  return static_cast<UINT>(names.size());
}

// ---- Initialisation

void CNvxSelectFilenameDlgCV::InitializeStyles() {
  // The section comes first because the folder below is read from it. A derived dialog that sets
  // no section gets its own class name, and so its own saved state.
  if (m_aStyles.strSection.empty()) m_aStyles.strSection = GetRuntimeClass()->m_lpszClassName;
  // The caller's folder wins, then the one saved by the last OK, then the caller's default.
  if (m_aStyles.strFolder.empty())
    m_aStyles.strFolder = CNvxProfileEntries::ReadNvxProfileString(
        m_aStyles.strSection, CNvxProfileEntries::SelectFilenameEntryLastFolder(), m_aStyles.strFolderDefault);
  if (m_aStyles.aFilters.empty()) m_aStyles.AddAllFilesFilter();
  m_aStyles.strDefaultExt = NvxTrimBlank(m_aStyles.strDefaultExt);
}

// The order matters: styles are completed first, then controls are put in place, then filled, then
// the tree selects a folder, and the window is sized last. Each stage reads what the earlier ones
// set.
bool CNvxSelectFilenameDlgCV::OnInitDialog() {
  InitializeStyles();
  CNvxDialogCV::OnInitDialog();
  const bool embedded = IsEmbedded();
  // The program's main window lends the dialog its icon (the small icon of the title bar);
  // without a main window, or one without an icon of its own, the dialog keeps its own.
  if (platform::ui::Application* application = platform::ui::Application::Instance())
    if (platform::ui::MainFrame* frame = application->GetMainWnd())
      if (frame->testAttribute(Qt::WA_SetWindowIcon)) setWindowIcon(frame->windowIcon());

  if (m_contentFactory) m_pContentView = m_contentFactory(this);
  // The section must be known before the view is created below, because the view reads its stored
  // columns from it then.
  if (m_pContentView) m_pContentView->SetInifileSection(m_aStyles.strSection);

  m_comboFolder = new CNvxComboBoxFolder(this);
  TakePlaceOf(GetDlgItem(IDC_FOLDER), m_comboFolder);
  SetControl(IDC_FOLDER, m_comboFolder);
  m_pFolderWnd = new CHostHandle(m_comboFolder);
  if (m_pToolbar) m_pToolbar->ExchangeDlgItem(static_cast<platform::ui::Dialog*>(this), IDC_TOOLBAR);
  if (m_pContentView) {
    QWidget* list = m_pContentView->GetContentWidget();
    // A library view takes the frame's place with its initial update (it reads its stored
    // columns and style then); another list simply takes the place.
    if (auto* view = dynamic_cast<CNvxView*>(list)) {
      // The view's window is made first (a folder content view makes its list there; id 0
      // until the exchange gives it the frame's), then it takes the frame's place.
      if (QWidget* frame = GetDlgItem(IDC_CONTENT)) {
        const QRect rect = frame->geometry();
        // QRect::right() is the last pixel inside, while CRect's right edge lies one past it: a
        // frame at left 10 and 100 wide has right() 109 and needs 110 here.
        view->Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1),
                     frame->parentWidget(), 0);
      }
      view->ExchangeDlgItem(this, IDC_CONTENT, TRUE, kShowView, CNvxPtrSmart<CNvxDocument>());
    }
    else if (TakePlaceOf(GetDlgItem(IDC_CONTENT), list))
      SetControl(IDC_CONTENT, list);
  }
  m_editFilename.SubclassDlgItem(IDC_FILENAME, this);
  if (QWidget* types = GetDlgItem(IDC_TYPE)) m_comboType.SubclassWindow(platform::ui::windowHandle(types));
  m_comboType.SetEmptyAllowed(TRUE);

  // An embedded dialog is closed by its host, so OK and Cancel are removed and the name and type
  // fields stretch to the right edge of the path field, over the room the buttons leave. Later
  // code has to expect that IDOK does not exist.
  if (embedded) {
    QWidget* path = GetDlgItem(IDC_PATH);
    for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL)}) delete GetDlgItem(static_cast<int>(id));
    for (UINT id : {static_cast<UINT>(IDC_FILENAME), static_cast<UINT>(IDC_TYPE)}) {
      QWidget* field = GetDlgItem(static_cast<int>(id));
      if (!field || !path) continue;
      QRect rect = field->geometry();
      rect.setRight(path->geometry().right());
      field->setGeometry(rect);
    }
  }
  if (m_aStyles.bOpen) {
    SetDlgItemText(IDC_LOOKIN_LABEL, Ui(LibraryString(kLookIn)));
    SetDlgItemText(IDC_TYPE_LABEL, Ui(LibraryString(kFilesOfType)));
  }
  // A caption the caller left empty comes from the library for an open dialog and from the
  // template's own title otherwise.
  if (m_aStyles.strCaption.empty())
    m_aStyles.strCaption = m_aStyles.bOpen ? LibraryString(kCaptionOpen) : platform::text::toGbk(windowTitle());
  setWindowTitle(Ui(m_aStyles.strCaption));
  if (!embedded) {
    // The text is stored in the styles, not only shown, because OnUpdateOKFunctionality puts it
    // back after the button has offered to open a folder.
    if (m_aStyles.strOkText.empty())
      m_aStyles.strOkText =
          m_aStyles.bOpen ? LibraryString(kOkOpen) : platform::text::toGbk(GetDlgItemText(static_cast<int>(IDOK)));
    SetOkText(m_aStyles.strOkText);
  }
  // Focus moves on the list, the OK button and the name field decide what OK means; eventFilter
  // sees them through these filters.
  if (m_pContentView && m_pContentView->GetContentWidget())
    m_pContentView->GetContentWidget()->installEventFilter(this);
  if (!embedded)
    if (QWidget* ok = GetDlgItem(static_cast<int>(IDOK))) ok->installEventFilter(this);
  if (QWidget* field = m_editFilename.GetWnd()->widget()) field->installEventFilter(this);

  // Each type carries its index in aFilters as item data. Code below and in OnDestroy goes by that
  // number and not by the position in the combo.
  for (std::size_t i = 0; i < m_aStyles.aFilters.size(); ++i)
    m_comboType.AddString(static_cast<long>(i), NvxFileTypeText(m_aStyles.aFilters[i]));
  m_nCurrentFilter = 0;
  const CString savedType = CNvxProfileEntries::ReadNvxProfileString(
      m_aStyles.strSection, CNvxProfileEntries::SelectFilenameEntryFileType(), CString());
  if (!savedType.empty()) {
    // The saved type is matched by its full text, so it is found again even if the caller has
    // reordered the filters; a text no longer offered leaves the first filter in force.
    const int index = m_comboType.FindStringExact(-1, savedType);
    if (index >= 0) m_nCurrentFilter = static_cast<UINT>(m_comboType.GetItemData(index));
  }
  m_comboType.SetLong(static_cast<long>(m_nCurrentFilter));
  // With a single type there is nothing to choose.
  if (m_aStyles.aFilters.size() == 1) m_comboType.SetReadOnlyMode(TRUE);
  // Set before a folder is chosen, so the first listing is already filtered.
  SetFolderContentFilter(m_nCurrentFilter);
  m_editFilename.SetString(m_aStyles.strFilename);

  // The list needs its options before the tree selects a folder, because the notice of that
  // selection hands the folder to the list.
  InitializeFolderContentView();
  InitializeTreeCtrlFolders();

  // The child area must fit the largest child dialog in each direction: children of 300 x 80 and
  // 200 x 120 need 300 x 120. With no children this stays 0 x 0 and the area is closed up.
  int width = 0, height = 0;
  for (UINT i = 0; i < GetChildDialogCount(); ++i) {
    const CRect rect = ChildDialogRectOriginal(i, FALSE);
    width = std::max(width, static_cast<int>(rect.Width()));
    height = std::max(height, static_cast<int>(rect.Height()));
  }
  SnapToLargestChildDialog(CRect(0, 0, width, height));
  // Taken after the children have been fitted and before ReadState may enlarge the window, so the
  // saved size does not become the least size. InitializeArrangeControls records its reference
  // size at the same point for the same reason.
  m_sizeWindowMin = CSize(QWidget::width(), QWidget::height());
  InitializeArrangeControls();
  ReadState();
  OnStateChanged();
  m_bBackEnabled = m_aHistory.size() > 1;
  // OnStateChanged has synchronised the toolbar already, but with the back flag as it was before
  // the line above.
  SyncToolbar();
  if (!embedded) {
    CHostHandle host(this);
    m_sizeGripper.Create(&host);
  }
  return true;
}

// An embedded dialog has no OK button, and then nothing happens.
void CNvxSelectFilenameDlgCV::SetOkText(const CString& text) {
  if (GetDlgItem(static_cast<int>(IDOK))) SetDlgItemText(static_cast<int>(IDOK), Ui(text));
}

void CNvxSelectFilenameDlgCV::InitializeFolderContentView() {
  if (!m_pContentView) return;
  m_pContentView->AddItemNotification(platform::ui::windowHandle(this));
  // Several entries may be selected only when opening, and only if the caller accepts more than
  // one file.
  m_pContentView->SetOptions(m_aStyles, m_aStyles.bOpen && m_aStyles.wMaxFiles > 1);
}

// The dialog registers for notices, and root and options are set, before a folder is selected: the
// first selection then reaches the list, the path text and the history like any later one.
void CNvxSelectFilenameDlgCV::InitializeTreeCtrlFolders() {
  CNvxTreeCtrlFolders* tree = GetTree();
  if (!tree) return;
  tree->AddItemNotification(platform::ui::windowHandle(this));
  if (!m_aStyles.pidlRoot.empty()) tree->SetRootFolder(m_aStyles.pidlRoot);
  tree->SetShowRecycleBin(FALSE);
  // The same restrictions the content list has, so that tree and list offer the same folders.
  tree->SetShowOnlyDrivesInMyComputer(TRUE);
  tree->SetShowHidden(m_aStyles.bShowHidden);
  tree->SetShowMyNetworkPlaces(m_aStyles.bShowMyNetworkPlaces);
  tree->SetShowDrivesRemovable(m_aStyles.bShowDrivesRemovable);
  tree->SetShowDrivesFixed(m_aStyles.bShowDrivesFixed);
  tree->SetShowDrivesRemote(m_aStyles.bShowDrivesRemote);
  tree->SetShowDrivesCdrom(m_aStyles.bShowDrivesCdrom);
  tree->SetShowDrivesRamdisk(m_aStyles.bShowDrivesRamdisk);
  m_comboFolder->EnsureTreeCtrlWindowCreated();
  // The options and the profile hold the folder in the tree's own form (a folder-tree path).
  if (!m_aStyles.strFolder.empty())
    tree->SetFolderPath(m_aStyles.strFolder);
  else if (HTREEITEM root = tree->GetRootItem())
    tree->SelectItem(root);
}

// Fits the dialog to a child area of rect's size. From an area of 300 x 40, a rect of 360 x 100
// widens the controls by 60 and makes the window 60 taller; an empty rect gives dw -300 and dh
// -40, so the width stays and the window loses 40 in height.
void CNvxSelectFilenameDlgCV::SnapToLargestChildDialog(const CRect& rect) {
  const CRect area = ExchangeRect();
  const int dw = rect.Width() - area.Width();
  const int dh = rect.Height() - area.Height();
  if (!(dw > 0 || dh != 0)) return;
  // The width only grows: the rest of the dialog needs its room even when the children are narrow.
  const int w = std::max(dw, 0);
  if (!IsEmbedded()) {
    // Wide controls grow by the extra width, while the toolbar and buttons at the right move by
    // it.
    for (UINT id : {IDC_FOLDER, IDC_CONTENT, IDC_PATH, IDC_FILENAME, IDC_TYPE})
      if (QWidget* control = GetDlgItem(static_cast<int>(id))) control->resize(control->width() + w, control->height());
    for (UINT id : {static_cast<UINT>(IDC_TOOLBAR), static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL)})
      if (QWidget* control = GetDlgItem(static_cast<int>(id))) control->move(control->x() + w, control->y());
  }
  // The template's size is the window's least size so far: a smaller child area (none at
  // all, when there are no child dialogs) takes its room away.
  const QSize target(width() + w, height() + dh);
  // The least size changes first, as Qt would hold resize to the old one. Raising it can enlarge
  // the window at once, which is why the target size was worked out beforehand.
  setMinimumSize(minimumWidth() + w, std::max(0, minimumHeight() + dh));
  resize(target);
  for (UINT i = 0; i < GetChildDialogCount(); ++i)
    if (CDialog* child = ChildDialog(i, FALSE)) child->setGeometry(area.left, area.top, rect.Width(), rect.Height());
}

// The current size becomes the reference from which ArrangeItems moves and grows the controls, so
// this has to run after the template layout is final and before the window is resized for the
// user.
void CNvxSelectFilenameDlgCV::InitializeArrangeControls() {
  m_sizeClientInitial = m_sizeClientMin = CSize(width(), height());
  AddItemToArrange(ArrangeMoveY, IDC_PATH_LABEL);
  AddItemToArrange(ArrangeGrowX | ArrangeMoveY, IDC_PATH);
  AddItemToArrange(0, IDC_LOOKIN_LABEL);
  AddItemToArrange(ArrangeGrowX, IDC_FOLDER);
  AddItemToArrange(ArrangeMoveX, IDC_TOOLBAR);
  AddItemToArrange(ArrangeGrowX | ArrangeGrowY, IDC_CONTENT);
  AddItemToArrange(ArrangeMoveY, IDC_FILENAME_LABEL);
  AddItemToArrange(ArrangeGrowX | ArrangeMoveY, IDC_FILENAME);
  AddItemToArrange(ArrangeMoveY, IDC_TYPE_LABEL);
  AddItemToArrange(ArrangeGrowX | ArrangeMoveY, IDC_TYPE);
  if (GetChildDialogCount() > 0) AddItemToArrange(ArrangeGrowX | ArrangeMoveY, IDC_CHILD_AREA);
  if (!IsEmbedded()) {
    AddItemToArrange(ArrangeMoveX | ArrangeMoveY, IDOK);
    AddItemToArrange(ArrangeMoveX | ArrangeMoveY, IDCANCEL);
  }
  if (!IsEmbedded()) setMinimumSize(width(), height());
}

void CNvxSelectFilenameDlgCV::resizeEvent(QResizeEvent* event) {
  CNvxDialogCV::resizeEvent(event);
  // Resize events also come while the dialog is being built; until the controls are registered
  // there is nothing to arrange.
  if (width() > 0 && height() > 0 && !ArrangedItems().empty())
    ArrangeItems(CSize(width(), height()), m_sizeClientInitial, m_sizeClientMin);
}

// ---- Saved state

void CNvxSelectFilenameDlgCV::ReadState() {
  // Sizes are the window's own (inside its frame): the frame is known only once the window
  // is shown, so a frame size saved at the end would grow the window on every opening.
  const QSize r = size();
  int w = static_cast<int>(CNvxProfileEntries::ReadNvxProfileInt(
      m_aStyles.strSection, CNvxProfileEntries::SelectFilenameEntryWindowWidth(), r.width()));
  int h = static_cast<int>(CNvxProfileEntries::ReadNvxProfileInt(
      m_aStyles.strSection, CNvxProfileEntries::SelectFilenameEntryWindowHeight(), r.height()));
  // The saved size can only enlarge the window: at 500 x 400 now and 450 x 600 saved, the result
  // is 500 x 600. Text or children that need more room than last time are thus not cut off.
  w = std::max(w, r.width());
  h = std::max(h, r.height());
  if (w <= r.width() && h <= r.height()) return;
  // An enlarged window is centred again on the parent's window, or on the primary screen without a
  // parent: around left 100 and 1000 wide, a width of 500 gives x = 100 + 250 = 350.
  QRect around;
  if (parentWidget())
    around = parentWidget()->window()->frameGeometry();
  else if (QScreen* screen = QApplication::primaryScreen())
    around = screen->geometry();
  resize(w, h);
  move(around.left() + (around.width() - w) / 2, around.top() + (around.height() - h) / 2);
}

// OnOK calls this, so a cancelled dialog leaves the remembered folder as it was. The tree's own
// path form is stored, which SetFolderPath takes back at the next start.
void CNvxSelectFilenameDlgCV::WriteState() {
  CNvxTreeCtrlFolders* tree = GetTree();
  if (!tree) return;
  m_aStyles.strFolder = tree->GetFolderPath();
  CNvxProfileEntries::WriteNvxProfileString(m_aStyles.strSection, CNvxProfileEntries::SelectFilenameEntryLastFolder(),
                                            m_aStyles.strFolder);
}

// Size and file type are kept however the dialog ends. They are read from the window and the
// combo, so this comes before the base class handles the destruction.
void CNvxSelectFilenameDlgCV::OnDestroy() {
  const QSize r = size();
  CNvxProfileEntries::WriteNvxProfileInt(m_aStyles.strSection, CNvxProfileEntries::SelectFilenameEntryWindowWidth(),
                                         r.width());
  CNvxProfileEntries::WriteNvxProfileInt(m_aStyles.strSection, CNvxProfileEntries::SelectFilenameEntryWindowHeight(),
                                         r.height());
  // The type is saved as its shown text, found through the filter index in the item data. If no
  // item matches, an empty text is saved, which OnInitDialog ignores.
  CString typeText;
  for (int i = 0; i < m_comboType.GetCount(); ++i)
    if (static_cast<UINT>(m_comboType.GetItemData(i)) == m_nCurrentFilter) m_comboType.GetLBText(i, typeText);
  CNvxProfileEntries::WriteNvxProfileString(m_aStyles.strSection, CNvxProfileEntries::SelectFilenameEntryFileType(),
                                            typeText);
  CNvxDialogCV::OnDestroy();
}

// ---- Browsing

LRESULT CNvxSelectFilenameDlgCV::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != 0) {
    if (message == WM_NVX_TREECTRL_FOLDER_SELECTIONCHANGED) return OnTreeCtrlFolderSelectionChanged();
    if (message == WM_NVX_FOLDER_CONTENT_SELECTIONCHANGED) return OnFolderContentSelectionChanged(wParam, lParam);
    if (message == WM_NVX_FOLDER_CONTENT_ENTRY_SELECTED) return OnFolderContentEntrySelected(wParam, lParam);
  }
  return CNvxDialogCV::WindowProc(message, wParam, lParam);
}

BOOL CNvxSelectFilenameDlgCV::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Only the low word is the command id; the high word can hold a notification code.
  switch (LOWORD(wParam)) {
    case ID_GO_BACK: OnGoFolderBack(); return TRUE;
    case ID_UP_ONE_LEVEL: OnUpOneLevel(); return TRUE;
    case ID_CREATE_FOLDER: OnCreateFolder(); return TRUE;
    case ID_VIEW_MENU: OnViewMenu(); return TRUE;
    default: return CNvxDialogCV::OnCommand(wParam, lParam);
  }
}

void CNvxSelectFilenameDlgCV::SyncToolbar() {
  if (!m_pToolbar) return;
  // The view menu button is left out because it has no state here; IsCommandEnabled answers FALSE
  // for ids it does not know.
  for (UINT id : {ID_GO_BACK, ID_UP_ONE_LEVEL, ID_CREATE_FOLDER}) m_pToolbar->EnableButton(id, IsCommandEnabled(id));
}

BOOL CNvxSelectFilenameDlgCV::IsCommandEnabled(UINT id) const {
  switch (id) {
    case ID_GO_BACK: return m_bBackEnabled;
    case ID_UP_ONE_LEVEL: return m_bUpEnabled;
    case ID_CREATE_FOLDER: return m_bCreateFolderEnabled;
    default: return FALSE;
  }
}

// The one place where a new folder takes effect, whoever asked the tree for it. The list gets both
// paths, since a virtual folder has only the name-space one.
LRESULT CNvxSelectFilenameDlgCV::OnTreeCtrlFolderSelectionChanged() {
  CNvxTreeCtrlFolders* tree = GetTree();
  if (!tree) return 0;
  const std::string filePath = tree->GetFilePath();
  BOOL myComputer = FALSE, monitored = FALSE;
  tree->GetFolder(&myComputer, &monitored);
  const CNvxTreeCtrlFolders::ITEM_DATA* item = tree->GetFolderItemData();
  if (m_pContentView) m_pContentView->SetFolder(filePath, item ? item->strPath : std::string(), myComputer, monitored);
  // A virtual folder has no file path, so its display name is shown instead.
  SetDlgItemText(IDC_PATH, platform::text::shownFileName(filePath.empty() ? tree->GetFolderDisplayName() : filePath));
  // Each notice adds an entry, also one caused by going back; OnGoFolderBack allows for that.
  m_aHistory.push_back(tree->GetFolderPath());
  m_bBackEnabled = m_aHistory.size() > 1;
  OnStateChanged();
  return 0;
}

// Going up needs at least one path part, so it is off at the tree's root. A new folder needs a
// real directory and is offered only where the context menu is allowed too.
void CNvxSelectFilenameDlgCV::OnStateChanged() {
  CNvxTreeCtrlFolders* tree = GetTree();
  if (!tree) return;
  std::vector<std::string> parts;
  tree->GetFolderPath(parts);
  m_bUpEnabled = !parts.empty();
  if (const CNvxTreeCtrlFolders::ITEM_DATA* item = tree->GetFolderItemData())
    m_bCreateFolderEnabled = m_aStyles.bShowContextMenu && !NvxShellHelper::IsVirtualPath(item->strPath);
  SyncToolbar();
}

void CNvxSelectFilenameDlgCV::OnGoFolderBack() {
  CNvxTreeCtrlFolders* tree = GetTree();
  if (tree && m_aHistory.size() >= 2) {
    // Copied, because the notice sent by SetFolderPath may append to the history and move its
    // elements.
    const CString previous = m_aHistory[m_aHistory.size() - 2];
    const std::size_t before = m_aHistory.size();
    tree->SetFolderPath(previous);
    // The selection notice appends the folder again, before or after this removal.
    const std::size_t appended = m_aHistory.size() - before;
    // Removes the folder left and the old entry of the one returned to. From A, B, C back to B
    // with the notice already handled, the history is A, B, C, B and appended is 1, so B and C in
    // the middle go and A, B remains. If the notice is still to come, appended is 0, A remains and
    // B is added later.
    m_aHistory.erase(m_aHistory.end() - static_cast<std::ptrdiff_t>(2 + appended),
                     m_aHistory.end() - static_cast<std::ptrdiff_t>(appended));
  }
  m_bBackEnabled = m_aHistory.size() > 1;
  SyncToolbar();
}

void CNvxSelectFilenameDlgCV::OnUpOneLevel() {
  CNvxTreeCtrlFolders* tree = GetTree();
  if (!tree) return;
  std::vector<std::string> parts;
  tree->GetFolderPath(parts);
  if (parts.empty()) return;
  // Read before the tree moves; afterwards the combo would name the parent. The name lets the list
  // highlight the folder just left.
  const CString left = m_comboFolder->GetFolderSelected();
  parts.pop_back();
  tree->SetFolderPath(parts);
  if (m_pContentView) {
    m_pContentView->SelectItem(left);
    if (QWidget* list = m_pContentView->GetContentWidget()) list->setFocus();
  }
}

// Makes a folder with a fresh name in the folder shown. Virtual folders are passed over silently;
// a path with no GBK text, or a directory that cannot be made, gives a beep.
void CNvxSelectFilenameDlgCV::OnCreateFolder() {
  CNvxTreeCtrlFolders* tree = GetTree();
  const CNvxTreeCtrlFolders::ITEM_DATA* item = tree ? tree->GetFolderItemData() : nullptr;
  if (!item || item->strPath.empty() || NvxShellHelper::IsVirtualPath(item->strPath)) return;
  const std::optional<CString> folder = NvxGbkPathOfShellPath(item->strPath);
  if (!folder) {
    QApplication::beep();
    return;
  }
  CString base = *folder;
  NvxEnsureTrailingBackslash(base);
  base += m_strNewFolderName;
  CString candidate = base;
  // Tries the plain name first, then numbers from 2: with "New" and "New (2)" taken, the folder
  // becomes "New (3)".
  for (int n = 2; NvxFileFind(candidate) || NvxPathExists(candidate); ++n)
    candidate = base + " (" + std::to_string(n) + ")";
  if (!NvxDirectoryCreate(candidate)) {
    QApplication::beep();
    return;
  }
  BOOL myComputer = FALSE, monitored = FALSE;
  tree->GetFolder(&myComputer, &monitored);
  // Only an unmonitored list is refreshed here; a monitored one is left to notice the new folder
  // itself.
  if (!monitored && m_pContentView) m_pContentView->Refresh();
}

void CNvxSelectFilenameDlgCV::OnViewMenu() {
  // The menu belongs to the folder content view; another implementation of the list has none, and
  // the button then does nothing.
  auto* view = dynamic_cast<CNvxFolderContentView*>(m_pContentView);
  QToolBar* bar = m_pToolbar ? m_pToolbar->GetToolBarCtrl() : nullptr;
  QAction* button = m_pToolbar ? m_pToolbar->ButtonOf(ID_VIEW_MENU) : nullptr;
  if (!view || !bar || !button) return;
  CMenu popup;
  if (!popup.CreatePopupMenu()) return;
  UINT position = 0;
  view->InsertShowAsMenu(popup, position);
  QWidget* buttonWidget = bar->widgetForAction(button);
  const QPoint corner = buttonWidget ? buttonWidget->mapToGlobal(buttonWidget->rect().bottomLeft()) : QCursor::pos();
  CNvxDialogExtensions::InitMenuPopupFix(this, &popup, 0, FALSE);
  // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed. The
  // command is posted to the view and not handled by the dialog.
  const UINT command = static_cast<UINT>(popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, corner.x(), corner.y(), nullptr));
  if (static_cast<int>(command) > 0)
    platform::ui::PostMessage(platform::ui::windowHandle(view), WM_COMMAND, command, 0);
}

void CNvxSelectFilenameDlgCV::OnComboBoxSelChange(UINT controlId) {
  if (controlId == IDC_TYPE) OnCmbTypeChanged();
}

void CNvxSelectFilenameDlgCV::OnCmbTypeChanged() {
  const UINT selected = static_cast<UINT>(m_comboType.GetLong());
  // A negative value from the combo turns into a very large UINT, so the range test refuses it
  // along with any index past the filters.
  if (selected == m_nCurrentFilter || selected >= m_aStyles.aFilters.size()) return;
  m_nCurrentFilter = selected;
  // The name in the field may not fit the new type, so it goes before the list is read again with
  // the new patterns.
  m_editFilename.Empty();
  SetFolderContentFilter(selected);
  if (m_pContentView) m_pContentView->Refresh();
}

// Only hands the patterns over; a caller that wants a list already filled to follow them must call
// Refresh as well.
void CNvxSelectFilenameDlgCV::SetFolderContentFilter(UINT index) {
  if (!m_pContentView || index >= m_aStyles.aFilters.size()) return;
  m_pContentView->SetFilter(m_aStyles.aFilters[index].aPatterns);
}

// ---- Selection and the OK state

LRESULT CNvxSelectFilenameDlgCV::OnFolderContentSelectionChanged(WPARAM, LPARAM) {
  if (!m_pContentView) return 0;
  DropDeletedNames();
  const std::vector<INvxSelectFilenameContent::ITEM> items = m_pContentView->GetSelectedItems();
  OnUpdateOKFunctionality();
  if (items.empty()) return 0;
  const auto isFile = [](const INvxSelectFilenameContent::ITEM& item) {
    return !item.bFolder && !NvxShellHelper::IsVirtualPath(item.strParseName);
  };
  // The field holds the selected files or nothing: a name GBK cannot hold can be no result,
  // and the field must not keep an earlier name while such a file is highlighted.
  // A name's text is refused where it would lead to another file (a twin whose name is the
  // same characters in UTF-8); a folder that cannot be named is refused on its own.
  const std::string shellFolder = GetTree() ? GetTree()->GetFilePath() : std::string();
  const CNvxShellFolderNames folder(shellFolder);
  std::vector<CString> names;
  std::optional<std::string> nameless;
  // Only the first name without a usable GBK text is remembered, as one is enough to refuse the
  // whole selection and to explain why.
  for (const INvxSelectFilenameContent::ITEM& item : items) {
    if (!isFile(item)) continue;
    if (const std::optional<CString> name = folder.GbkNameOf(item.strDisplayName))
      names.push_back(*name);
    else if (!nameless)
      nameless = item.strDisplayName;
  }
  // One such file empties the field even when the others could be named; a partial list would look
  // like the whole selection.
  if (nameless) {
    // The user is told why the field empties and OK greys.
    m_editFilename.Empty();
    ShowShownTextAt(m_editFilename.GetSafeHwnd(),
                    NvxNoGbkTextReason(std::filesystem::path(platform::fs::pathOfText(shellFolder)) / *nameless));
  } else if (names.size() == 1 && items.size() == 1)
    m_editFilename.SetString(names.front());
  else if (!names.empty())
    m_editFilename.SetString(NvxQuotedSelectionText(names));
  // The plain form is used only for a single file selected alone. One file selected together with
  // a folder already takes the quoted form, as several files do.
  OnStateChanged();
  return 0;
}

// Takes names the list has just deleted out of the field, so that OK cannot return a file that is
// gone. Names without a GBK text are skipped, because the field cannot hold them.
void CNvxSelectFilenameDlgCV::DropDeletedNames() {
  const std::vector<std::string> deleted = m_pContentView->TakeDeletedNames();
  if (deleted.empty()) return;
  // A name's text alone, as the field holds it: no look at the folder for what is gone.
  std::unordered_set<CString> gone;
  gone.reserve(deleted.size());
  for (const std::string& name : deleted)
    if (const std::optional<CString> text = NvxGbkPathOfShellPath(name)) gone.insert(*text);
  const CString field = m_editFilename.GetString();
  const CString kept = NvxFieldTextWithout(field, gone);
  // The field is written only if something was removed, so an unrelated delete does not disturb
  // what the user is typing.
  if (kept != field) m_editFilename.SetString(kept);
}

// Watches focus changes without consuming them; the event still goes to the base class.
bool CNvxSelectFilenameDlgCV::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) OnUpdateOKFunctionality();
  return CNvxDialogCV::eventFilter(watched, event);
}

// Decides whether OK opens the selected folder or accepts the name. Pressing OK moves the focus to
// the button itself, so m_bListHadFocus remembers whether list or field had it last; the type
// combo and other controls leave that memory alone.
void CNvxSelectFilenameDlgCV::OnUpdateOKFunctionality() {
  if (IsEmbedded()) return;
  QWidget* focus = QApplication::focusWidget();
  QWidget* list = m_pContentView ? m_pContentView->GetContentWidget() : nullptr;
  QWidget* ok = GetDlgItem(static_cast<int>(IDOK));
  const bool onList = list && focus && (focus == list || list->isAncestorOf(focus));
  if (onList)
    m_bListHadFocus = TRUE;
  else if (focus && focus == m_editFilename.GetWnd()->widget() && focus)
    m_bListHadFocus = FALSE;
  const bool listActive = onList || (ok && focus == ok && m_bListHadFocus);
  m_bOpenFolder = FALSE;
  if (listActive && m_pContentView) {
    const std::vector<INvxSelectFilenameContent::ITEM> items = m_pContentView->GetSelectedItems();
    // Exactly one selected folder counts; a folder among other entries does not turn OK into an
    // open button.
    m_bOpenFolder = items.size() == 1 && items.front().bFolder;
  }
  SetOkText(m_bOpenFolder ? m_strOpenFolderText : m_aStyles.strOkText);
  // Opening a folder needs no file name, so the empty field must then pass validation, or OK would
  // be refused.
  m_editFilename.SetEmptyAllowed(m_bOpenFolder);
}

CString CNvxSelectFilenameDlgCV::GetManualEnteredFilter() { return NvxManualEnteredFilter(m_editFilename.GetString()); }

// OK has three outcomes: it opens the selected folder, applies a wildcard typed as a name, or
// accepts the name. Only the last one closes the dialog.
void CNvxSelectFilenameDlgCV::OnOK() {
  if (m_bOpenFolder) {
    OnFolderContentEntrySelected(0, 0);
    return;
  }
  const CString wildcard = GetManualEnteredFilter();
  if (!wildcard.empty()) {
    if (m_pContentView) {
      std::vector<NvxShellHelper::FILTER> patterns;
      // For "*" the pattern list stays empty; any other wildcard becomes the single pattern in
      // force.
      if (wildcard != "*") patterns.push_back({"*", wildcard});
      m_pContentView->SetFilter(patterns);
      m_pContentView->Refresh();
    }
    if (auto* field = qobject_cast<QLineEdit*>(m_editFilename.GetWnd()->widget())) {
      // The typed wildcard stays selected, so the next key replaces it.
      field->selectAll();
      field->setFocus();
    }
    return;
  }
  // The folder is read from the tree, so it is saved before the base class ends the dialog.
  WriteState();
  CNvxDialogCV::OnOK();
}

// Serves both the list's notice and OnOK with a folder selected, and acts on exactly one entry. A
// folder is entered; a file is accepted as if OK had been pressed.
LRESULT CNvxSelectFilenameDlgCV::OnFolderContentEntrySelected(WPARAM, LPARAM) {
  if (!m_pContentView) return 0;
  const std::vector<INvxSelectFilenameContent::ITEM> items = m_pContentView->GetSelectedItems();
  if (items.size() != 1) return 0;
  const INvxSelectFilenameContent::ITEM& item = items.front();
  CNvxTreeCtrlFolders* tree = GetTree();
  if (item.bFolder) {
    if (!tree) return 0;
    std::vector<std::string> parts;
    tree->GetFolderPath(parts);
    parts.push_back(item.strParseName);
    // The folder's parsing name is added to the current path: parts {a, b} and entry c select {a,
    // b, c}. The tree's notice then updates the list, so nothing more is done here.
    tree->SetFolderPath(parts);
    return 0;
  }
  // Virtual items have no file to return, and an embedded dialog leaves accepting to its host.
  if (NvxShellHelper::IsVirtualPath(item.strParseName) || IsEmbedded()) return 0;
  unsigned long errorId = 0;
  CString message;
  // This way round the OK button skips its validation, so the controls are checked here before
  // OnOK is called. The first one that fails gets the focus before its message is shown, and the
  // dialog stays open.
  if (CWnd* failed = ValidateAllDlgCtrls(0, IDOK, errorId, message)) {
    const HWND window = failed->GetSafeHwnd();
    const UINT id = static_cast<UINT>(platform::ui::GetDlgCtrlID(window));
    OnPrepareShowValidationText(window, id, errorId, &message);
    if (QWidget* widget = failed->widget()) widget->setFocus();
    OnShowValidationText(window, id, errorId, &message);
    return 0;
  }
  OnOK();
  return 0;
}

void CNvxSelectFilenameDlgCV::OnCancel() {
  // Cleared before closing, so that GetFilenames gives no names from an earlier run after a
  // cancel.
  ClearResult();
  CNvxDialogCV::OnCancel();
}

void CNvxSelectFilenameDlgCV::ClearResult() {
  m_strFolder.clear();
  m_aFilenames.clear();
}

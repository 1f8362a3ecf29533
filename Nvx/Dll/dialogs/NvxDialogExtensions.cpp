/*
 * Serves a host dialog or property page with embedded child dialogs, a toolbar, a shared document
 * and a timed tooltip. Child dialogs are first only registered in a list; the placeholder id must
 * also be set before InitChildDialogs runs, which makes their windows in the placeholder's place
 * and shows the first one through SwitchChildDialog. From then on the current index decides which
 * child is visible and which one answers for the OK button. A document set on the host is handed
 * down to the children, while an OK re-evaluation travels up the parent chain to the nearest
 * enclosing dialog host.
 */
#include "Nvx/Dll/dialogs/NvxDialogExtensions.h"

#include "Nvx/Dll/NvxClockTimer.h"
#include "Nvx/Dll/controls/NvxEditSwitched.h"
#include "Nvx/Dll/dialogs/NvxDialog.h"
#include "Nvx/Dll/dialogs/NvxDialogParts.h"
#include "Nvx/Dll/dialogs/NvxDlgTemplate.h"
#include "Nvx/Dll/dialogs/NvxDlgToolBar.h"
#include "Nvx/Dll/dialogs/NvxTemplateDialog.h"
#include "maker/qv32220/Qv32Windows.h"
#include "platform/ui/Window.h"

#include <QPointer>
#include <QPushButton>

#include <cstring>

namespace {

// The mask clears popup, child, clip-siblings, caption, system-menu, thick-frame, group and
// tab-stop bits and DS_CONTROL; WS_VISIBLE (0x10000000) passes through it.
constexpr DWORD kChildMask = 0x3B30FBFF;
constexpr DWORD kChildStyle = 0x44000400;  // WS_CHILD | WS_CLIPSIBLINGS | DS_CONTROL
constexpr DWORD kWsPopup = 0x80000000;
constexpr DWORD kWsChild = 0x40000000;
constexpr DWORD kDsControl = 0x00000400;

// Position in host's coordinates, so the result holds even when the widget is nested several
// levels below host.
QRect rectIn(const QWidget* widget, const QWidget* host) {
  return QRect(widget->mapTo(host, QPoint(0, 0)), widget->size());
}

// The library's dialog behind a framework dialog, null for another one.
CNvxDialog* nvxDialogOf(CDialog* dialog) { return dynamic_cast<CNvxDialog*>(dialog); }

// A framework dialog, page or form view: what an embedded dialog may sit in.
bool isDialogLike(QWidget* window) {
  return window && (dynamic_cast<CDialog*>(window) || dynamic_cast<CPropertyPage*>(window) ||
                    NvxDialogFormViewOf(window));
}

// CRect's right and bottom are exclusive while QRect::right() is left + width - 1, so the edges
// are built from the size: QRect(10, 20, 100, 50) becomes (10, 20, 110, 70).
CRect crectOf(const QRect& r) { return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()); }

QRect qrectOf(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

CNvxDialogExtensions::CNvxDialogExtensions(CDialog* host) : m_pDialog(host), m_pHostWnd(host) {}

CNvxDialogExtensions::CNvxDialogExtensions(CPropertyPage* host) : m_pPage(host), m_pHostWnd(host) {}

CNvxDialogExtensions::~CNvxDialogExtensions() {
  // The mix-in owns its children: each window goes first, then its object.
  for (CHILD_DIALOG_ITEM& item : m_vecChildDialogs) {
    // Only a template dialog that still has a window needs the explicit destroy; a registered
    // child that never got one is just deleted.
    if (auto* dialog = dynamic_cast<CNvxTemplateDialog*>(item.pDialog); dialog && dialog->IsDialogWindow())
      dialog->DestroyDialogWindow();
    delete item.pDialog;
    item.pDialog = nullptr;
  }
  m_vecChildDialogs.clear();
  m_pDialogDocument.Reset();
  delete m_pToolbar;
  m_pToolbar = nullptr;
  m_mapEdits.clear();
  m_pEditNone.reset();
  m_vecArrangeItems.clear();
  m_pDialog = nullptr;
  m_pPage = nullptr;
  m_pHostWnd = nullptr;
}

// The constructors set either m_pDialog or m_pPage, so one branch applies for a given host;
// m_pHostWnd holds the same object for code that needs just a widget.
QWidget* CNvxDialogExtensions::HostControl(UINT id) const {
  if (m_pDialog) return m_pDialog->GetDlgItem(static_cast<int>(id));
  if (m_pPage) return m_pPage->GetDlgItem(static_cast<int>(id));
  return nullptr;
}

HWND CNvxDialogExtensions::HostHandle() const { return m_pHostWnd ? platform::ui::windowHandle(m_pHostWnd) : nullptr; }

// Only stores the request; nothing is created until InitChildDialogs. While the id is still -1,
// InitChildDialogs makes no child windows and OnChildDialogEnableOk answers TRUE.
void CNvxDialogExtensions::ExchangeChildDialogId(UINT placeholderId, BOOL moveToPlaceholder) {
  m_nExchangeId = placeholderId;
  m_bMoveToExchangeRect = moveToPlaceholder;
}

// The object is created through its runtime class and kept only if it turns out to be a CDialog.
// From then on the list owns it, and its window comes later from InitChildDialogs.
void CNvxDialogExtensions::AddChildDialog(const CRuntimeClass* runtimeClass, HINSTANCE module, UINT templateId,
                                          BOOL firstVisible) {
  if (!runtimeClass) return;
  CObject* object = runtimeClass->CreateObject();
  auto* dialog = dynamic_cast<CDialog*>(object);
  if (!dialog) {
    delete object;
    return;
  }
  m_vecChildDialogs.push_back({module, templateId, dialog, CRect()});
  // The new child is the last entry, so its index is the count less one. A later registration with
  // firstVisible replaces the earlier choice.
  if (firstVisible) m_nFirstVisibleChild = GetChildDialogCount() - 1;
  // A document set before this registration would otherwise never reach the new child, because
  // OnSetDialogDocument walks only the children present at that time.
  if (!m_pDialogDocument.IsEmpty())
    if (CNvxDialog* child = nvxDialogOf(dialog)) child->SetDialogDocument(m_pDialogDocument);
}

void CNvxDialogExtensions::AddChildDialog(HINSTANCE module, UINT templateId, BOOL firstVisible) {
  m_vecChildDialogs.push_back({module, templateId, new CNvxTemplateDialog, CRect()});
  if (firstVisible) m_nFirstVisibleChild = GetChildDialogCount() - 1;
}

// The -1 result is the largest UINT, so callers reject it with the same "index < count" test that
// catches an out-of-range number. When two children share a template id, the search by id finds
// just the first; the second is reachable by index.
UINT CNvxDialogExtensions::ChildDialogIndex(UINT number, BOOL byId) const {
  if (!byId) return number < GetChildDialogCount() ? number : static_cast<UINT>(-1);
  for (UINT index = 0; index < GetChildDialogCount(); ++index)
    if (m_vecChildDialogs[index].nIDTemplate == number) return index;
  return static_cast<UINT>(-1);
}

CDialog* CNvxDialogExtensions::ChildDialog(UINT number, BOOL byId) const {
  const UINT index = ChildDialogIndex(number, byId);
  return index < GetChildDialogCount() ? m_vecChildDialogs[index].pDialog : nullptr;
}

CRect CNvxDialogExtensions::ChildDialogRectOriginal(UINT number, BOOL byId) const {
  const UINT index = ChildDialogIndex(number, byId);
  return index < GetChildDialogCount() ? m_vecChildDialogs[index].rcInitial : CRect();
}

CDialog* CNvxDialogExtensions::CurrentChildDialog() const {
  return IsCurrentChildDialogValid() ? m_vecChildDialogs[m_nCurrentChild].pDialog : nullptr;
}

// Tells a child with a real window from one whose creation failed or has not happened yet. A
// template dialog is asked through its own IsDialogWindow, any other dialog through
// IsWindowCreated.
QWidget* CNvxDialogExtensions::ChildWindow(const CHILD_DIALOG_ITEM& item) const {
  auto* dialog = dynamic_cast<CNvxTemplateDialog*>(item.pDialog);
  if (dialog) return dialog->IsDialogWindow() ? dialog : nullptr;
  return item.pDialog && item.pDialog->IsWindowCreated() ? item.pDialog : nullptr;
}

// As a child, a popup style such as 0x90C800C4 is masked to 0x100000C4 and becomes 0x540004C4:
// caption and system menu go, visibility stays. Turning that back into a popup gives 0x940000C4,
// as the caption bits were lost on the way.
DWORD CNvxDialogExtensions::EmbeddedStyle(DWORD style, BOOL asChild) {
  if (asChild) return (style & kChildMask) | kChildStyle;
  return (style & ~(kDsControl | kWsChild)) | kWsPopup;
}

// Works on a copy of the template, because the style must be changed while the module's resource
// bytes stay as they are for the next dialog made from them. The dialog must be a
// CNvxTemplateDialog, the type that can be created from a template in memory.
BOOL CNvxDialogExtensions::CreateCheckedIndirect(HINSTANCE module, UINT templateId, CDialog* dialog, QWidget* parent,
                                                 BOOL asChild) {
  auto* target = dynamic_cast<CNvxTemplateDialog*>(dialog);
  if (!module || !target) return FALSE;
  const std::vector<std::uint8_t>* bytes = module->findResource(platform::ui::ResourceType::Dialog, templateId);
  if (!bytes || bytes->empty()) return FALSE;
  const auto* source = reinterpret_cast<const DLGTEMPLATE*>(bytes->data());
  CNvxDlgTemplate copy(source, static_cast<DWORD>(bytes->size()));
  DLGTEMPLATE* changed = copy.CopyTemplate();
  if (!changed) return FALSE;
  // The style double word: after help id and extended style in the extended header,
  // first in the classic one.
  auto* styleField = reinterpret_cast<std::uint8_t*>(changed) +
                     (CNvxDlgTemplate::IsDialogEx(changed, copy.GetCopySize()) ? 12 : 0);
  // The style is moved with memcpy since a template's bytes need not be aligned for a DWORD
  // access.
  DWORD style = 0;
  std::memcpy(&style, styleField, sizeof style);
  style = EmbeddedStyle(style, asChild);
  std::memcpy(styleField, &style, sizeof style);
  return target->CreateIndirect(changed, copy.GetCopySize(), parent, module);
}

// Takes the placeholder out of the host and builds every registered child in its parent widget.
// The order matters: the rectangle is measured before the placeholder is destroyed, and the host's
// default button is looked for before children exist. A missing placeholder is no error: the
// method returns TRUE without making windows.
BOOL CNvxDialogExtensions::InitChildDialogs(BOOL moveToPlaceholder) {
  if (!m_pHostWnd) return FALSE;
  QWidget* parent = m_pHostWnd->parentWidget();
  // A page's or form's controls may sit in its template area: the window around counts.
  m_bIsChildDialog = !m_pHostWnd->isWindow() && parent &&
                     (isDialogLike(parent) || (!parent->isWindow() && isDialogLike(parent->parentWidget())));
  if (m_nExchangeId == static_cast<UINT>(-1)) return TRUE;
  QWidget* placeholder = HostControl(m_nExchangeId);
  if (!placeholder) return TRUE;
  // The placeholder's parent may be an inner template area and not the host itself. Children are
  // created in that same widget, so m_rcExchange fits them without conversion.
  QWidget* area = placeholder->parentWidget();
  m_rcExchange = crectOf(rectIn(placeholder, area));
  // The control map entry goes first, so the map does not keep a pointer to a destroyed widget.
  if (m_pDialog) m_pDialog->Controls().remove(static_cast<int>(m_nExchangeId));
  if (m_pPage) m_pPage->Controls().remove(static_cast<int>(m_nExchangeId));
  platform::ui::DestroyWindow(platform::ui::windowHandle(placeholder));
  // Has to be settled before the loop below, because findChildren searches recursively and would
  // then also find the children's own buttons. isVisibleTo is used because the host itself may not
  // be shown yet at this point.
  bool hostHasDefault = false;
  for (QPushButton* button : m_pHostWnd->findChildren<QPushButton*>())
    hostHasDefault = hostHasDefault || (button->isDefault() && button->isVisibleTo(m_pHostWnd));
  for (CHILD_DIALOG_ITEM& item : m_vecChildDialogs) {
    // A child that cannot be made stays in the list with an empty rcInitial, so the indexes of the
    // others do not shift.
    if (!CreateCheckedIndirect(item.hInstance, item.nIDTemplate, item.pDialog, area, TRUE)) continue;
    item.rcInitial = CRect(0, 0, item.pDialog->width(), item.pDialog->height());
    // Keeps the Enter key with the host's default button; without one in the host, a child's
    // default button stays in force.
    if (hostHasDefault)
      for (QPushButton* button : item.pDialog->findChildren<QPushButton*>()) button->setDefault(false);
    if (moveToPlaceholder) {
      item.pDialog->setGeometry(qrectOf(m_rcExchange));
      item.pDialog->update();
    }
  }
  // With no current child, the switch below cannot mistake the first child for one already shown.
  // A first index beyond the count leaves all children unswitched.
  m_nCurrentChild = static_cast<UINT>(-1);
  if (m_nFirstVisibleChild < GetChildDialogCount()) SwitchChildDialog(m_nFirstVisibleChild, FALSE);
  return TRUE;
}

// Hides the current child, shows the requested one and records its index; asking for the current
// child again returns TRUE and changes nothing. With child 0 current, SwitchChildDialog(1) hides
// 0, shows 1 and stores 1.
BOOL CNvxDialogExtensions::SwitchChildDialog(UINT number, BOOL byId) {
  const UINT index = ChildDialogIndex(number, byId);
  if (index >= GetChildDialogCount()) return FALSE;
  if (index != m_nCurrentChild) {
    // A child whose window could not be made has nothing to show.
    if (IsCurrentChildDialogValid())
      if (QWidget* visible = ChildWindow(m_vecChildDialogs[m_nCurrentChild])) visible->hide();
    if (QWidget* shown = ChildWindow(m_vecChildDialogs[index])) {
      shown->show();
      shown->repaint();
    }
    // Stored even when the child has no window, so CurrentChildDialog follows the request and not
    // what is on screen.
    m_nCurrentChild = index;
  }
  return TRUE;
}

// Enabling twice keeps the existing toolbar. A host that is a plain CDialog and no CNvxDialog gets
// none, which CreateToolbar then reports as FALSE.
void CNvxDialogExtensions::EnableToolbar(BOOL enable) {
  if (!enable) {
    delete m_pToolbar;
    m_pToolbar = nullptr;
    return;
  }
  if (m_pToolbar) return;
  if (nvxDialogOf(m_pDialog)) m_pToolbar = new CNvxDlgToolBar(m_pDialog);
  else if (m_pPage) m_pToolbar = new CNvxDlgToolBar(m_pPage);
}

BOOL CNvxDialogExtensions::CreateToolbar(HINSTANCE module, UINT bitmapId, UINT controlId, int alignment,
                                         DWORD style) {
  EnableToolbar(TRUE);
  if (!m_pToolbar) return FALSE;
  return m_pToolbar->Create(module, bitmapId, controlId, alignment, style);
}

// Does nothing when Compare accepts the new document as the held one. Otherwise the children let
// go of the old document first, and the new one is stored before OnSetDialogDocument, which reads
// it from the member.
void CNvxDialogExtensions::SetDialogDocument(const CNvxPtrSmart<CNvxDocument>& document) {
  if (!m_pDialogDocument.IsEmpty() && m_pDialogDocument->Compare(document.Get())) return;
  if (!m_pDialogDocument.IsEmpty()) UnsetDialogDocument();
  m_pDialogDocument = document;
  OnSetDialogDocument();
}

void CNvxDialogExtensions::UnsetDialogDocument() {
  if (m_pDialogDocument.IsEmpty()) return;
  // Runs while the reference is still held, so an override can still use the document here.
  OnUnsetDialogDocument();
  m_pDialogDocument.Reset();
}

void CNvxDialogExtensions::OnSetDialogDocument() {
  for (UINT index = 0; index < GetChildDialogCount(); ++index)
    if (CNvxDialog* child = nvxDialogOf(m_vecChildDialogs[index].pDialog))
      child->SetDialogDocument(m_pDialogDocument);
}

void CNvxDialogExtensions::OnUnsetDialogDocument() {
  for (UINT index = 0; index < GetChildDialogCount(); ++index)
    if (CNvxDialog* child = nvxDialogOf(m_vecChildDialogs[index].pDialog))
      child->UnsetDialogDocument();
}

// The parameters come as down, right but QPoint takes x first: at (20, 30), down 5 and right 10
// move the window to (30, 35).
void CNvxDialogExtensions::ShiftChildWnd(QWidget* window, long down, long right) {
  if (!window || (down == 0 && right == 0)) return;
  window->move(window->pos() + QPoint(static_cast<int>(right), static_cast<int>(down)));
  window->update();
}

void CNvxDialogExtensions::ShiftDlgItem(UINT id, long down, long right) { ShiftChildWnd(HostControl(id), down, right); }

// A child that is missing or no CNvxDialog has no say and counts as agreeing, so it cannot block
// the host's OK button.
BOOL CNvxDialogExtensions::OnChildDialogEnableOk(BOOL quiet) {
  if (m_nExchangeId == static_cast<UINT>(-1)) return TRUE;
  CNvxDialog* child = nvxDialogOf(CurrentChildDialog());
  return child ? child->OnEnableOkButton(quiet) : TRUE;
}

// Climbs from the host's parent and lets the first dialog host found answer. The climb ends after
// the first top-level window, so an owner behind that window is not asked.
BOOL CNvxDialogExtensions::EnableParentDialogOkButton() {
  if (!m_pHostWnd) return FALSE;
  QWidget* parent = m_pHostWnd->parentWidget();
  // A dialog's controls may sit in its template area: the dialog around it answers.
  for (QWidget* candidate = parent; candidate; candidate = candidate->isWindow() ? nullptr : candidate->parentWidget())
    if (INvxDialogHost* host = NvxDialogHostOf(candidate)) return host->EnableOkButton();
  return FALSE;
}

UINT CNvxDialogExtensions::GetNextFreeDlgItemID() {
  HWND host = HostHandle();
  return host ? static_cast<UINT>(Qv32GetNextFreeDlgItemID(host)) : 0;
}

// Called before each show; the window is made once and reused afterwards.
void CNvxDialogExtensions::CreateTooltip() {
  if (m_tooltip.GetSafeHwnd() || !m_pHostWnd) return;
  m_tooltip.CreatePopUpNA(CWnd::FromHandlePermanent(HostHandle()));
}

// The hiding timer runs on the host's own handle under id 1, so the host must not use that id for
// another timer.
void CNvxDialogExtensions::StartTooltipTimer(UINT milliseconds) {
  if (HWND host = HostHandle()) NvxSetClockTimer(host, kTooltipTimerId, milliseconds);
}

void CNvxDialogExtensions::HideTooltip() {
  if (m_tooltip.GetSafeHwnd()) m_tooltip.Hide();
}

// Each expansion defines one public method that differs only in the tooltip operation it calls.
// The window must exist before the operation runs, and the timer starts last, once the text is up.
#define NVX_SHOW_TOOLTIP(name, operation)                                                          \
  void CNvxDialogExtensions::name(const std::string& text, int x, int y, UINT milliseconds) { \
    CreateTooltip();                                                                           \
    m_tooltip.operation(text, x, y);                                                           \
    StartTooltipTimer(milliseconds);                                                           \
  }

NVX_SHOW_TOOLTIP(ShowToolTipLeftTop, ShowLeftTop)
NVX_SHOW_TOOLTIP(ShowToolTipLeftCentered, ShowLeftCentered)
NVX_SHOW_TOOLTIP(ShowToolTipLeftBottom, ShowLeftBottom)
NVX_SHOW_TOOLTIP(ShowToolTipCenteredTop, ShowCenteredTop)
NVX_SHOW_TOOLTIP(ShowToolTipCenteredCentered, ShowCenteredCentered)
NVX_SHOW_TOOLTIP(ShowToolTipCenteredBottom, ShowCenteredBottom)
NVX_SHOW_TOOLTIP(ShowToolTipRightTop, ShowRightTop)
NVX_SHOW_TOOLTIP(ShowToolTipRightCentered, ShowRightCentered)
NVX_SHOW_TOOLTIP(ShowToolTipRightBottom, ShowRightBottom)

#undef NVX_SHOW_TOOLTIP

void CNvxDialogExtensions::ShowShownToolTip(const std::string& utf8, int horizontal, int vertical, int x, int y,
                                            UINT milliseconds) {
  // Same three steps as the macro, but the anchor comes in as two arguments instead of being fixed
  // by the method's name.
  CreateTooltip();
  m_tooltip.ShowShown(utf8, horizontal, vertical, x, y);
  StartTooltipTimer(milliseconds);
}

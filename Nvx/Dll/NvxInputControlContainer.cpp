/*
 * Keeps the user from leaving a field or confirming a dialog while its input is refused.
 * HookAllDlgCtrls wraps the host's child controls and their inner widgets in heap-allocated items,
 * each remembering its topmost control. Focus and mouse traffic passes these items and an
 * application-wide event filter, and both ask OnDlgItemGainFocus, which validates the control in
 * m_hWndTopmostFocus. Confirming commands go through ValidateCommand instead. Controls are
 * questioned by message, and they report changes of their empty state by message to the hooked
 * host window.
 */
#include "Nvx/Dll/NvxInputControlContainer.h"

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxStringIds.h"
#include "Nvx/Dll/dialogs/NvxDialogCV.h"
#include "maker/qv32220/Qv32Windows.h"
#include "platform/ui/Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <QWindow>
#include <QMouseEvent>

#include <algorithm>

// Messages of the validation protocol that the window layer has no number for.
namespace {
enum : UINT {
  kWmNotify = 0x004E,
  kWmNextDlgCtl = 0x0028,
  kBmSetStyle = 0x00F4,
  kEnChange = 0x0300,
  kSelectionChange = 1,
};
constexpr int kCdnFileOk = -606;

// Laid out like the Windows NMHDR, since the lParam of a notify message is read through it.
struct NotifyHeader {
  HWND hwndFrom;
  std::uintptr_t idFrom;
  int code;
};

QWidget* widgetOf(HWND window) { return platform::ui::widgetFromHandle(window); }

HWND handleOf(QWidget* widget) { return platform::ui::windowHandle(widget); }

std::string classNameOf(HWND window) {
  QWidget* widget = widgetOf(window);
  std::string name = widget ? widget->metaObject()->className() : "";
  if (name.size() > 259) name.resize(259);
  return name;
}

// Popups and other windows of their own are left out. The result follows Qt's child order, which
// decides which of several refused fields is found first.
std::vector<QWidget*> directChildren(QWidget* parent) {
  std::vector<QWidget*> children;
  if (!parent) return children;
  for (QObject* object : parent->children())
    if (auto* child = qobject_cast<QWidget*>(object); child && !child->isWindow()) children.push_back(child);
  return children;
}

// A compound control counts as focused when one of its inner widgets has the focus.
bool hasFocusWithin(QWidget* widget) {
  QWidget* focus = QApplication::focusWidget();
  return focus && widget && (focus == widget || widget->isAncestorOf(focus));
}

}  // namespace

// Stops attempts to leave an invalid control before Qt carries them out (see the header).
class NvxContainerEventFilter : public QObject {
 public:
  explicit NvxContainerEventFilter(CNvxInputControlContainer* container) : container_(container) {}

  // Answering true swallows the event. The filter sees the events of the whole application, so
  // whatever does not belong to a hooked control must leave with false.
  bool eventFilter(QObject* object, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::KeyPress)
      return false;
    if (!container_->m_bControlsHooked) return false;
    auto* widget = qobject_cast<QWidget*>(object);
    // A spontaneous press reaches a widget after Qt gave it the focus: the item hook has
    // already offered that focus change and undone it when refused.
    const bool offeredByFocus = widget && event->spontaneous() && (widget->focusPolicy() & Qt::ClickFocus);
    if (!widget) {
      // A press reaches the window before Qt gives the focus to the widget under it: the
      // one moment it can still be refused.
      auto* window = qobject_cast<QWindow*>(object);
      if (!window || type == QEvent::KeyPress) return false;
      widget = widgetUnder(window, static_cast<QMouseEvent*>(event)->position().toPoint());
      if (!widget) return false;
    }
    if (type == QEvent::KeyPress) return keyPress(widget, static_cast<QKeyEvent*>(event));
    // An inner widget is judged by its topmost control: a press in the line edit of a combo box
    // counts as a press on the combo box.
    HWND control = container_->ControlOf(handleOf(widget));
    if (!control) return false;
    auto* item = container_->ItemOf(handleOf(widget));
    // Cancel has to stay reachable while a field is invalid.
    if (item && item->GetControlId() == IDCANCEL) return false;
    // A press inside the control that already owns the focus leaves nothing, so there is nothing
    // to validate.
    if (!(container_->GetActiveContainer() == container_ && control == container_->m_hWndTopmostFocus)) {
      if (offeredByFocus) {
        // Only the answer recorded by the item's focus hook is read here, which avoids a second
        // round of validation for the same press.
        if (item && !item->FocusAccepted()) return true;
      } else {
        const int accepted = container_->OnDlgItemGainFocus(control);
        // The item keeps the answer because its WindowProc consults it for the mouse messages that
        // follow.
        if (item) item->SetFocusAccepted(accepted);
        if (!accepted) return true;
      }
    }
    // Swallowing the press of a confirming button keeps its click from arising at all. Buttons
    // with other ids pass, since ValidateCommand answers 0 for them.
    if (type == QEvent::MouseButtonPress && !container_->m_bSkipCommandValidation) {
      const UINT id = static_cast<UINT>(platform::ui::GetDlgCtrlID(control));
      if (qobject_cast<QAbstractButton*>(widgetOf(control)) && container_->ValidateCommand(id)) return true;
    }
    return false;
  }

 private:
  // Finds the widget below a point given in window coordinates; where no child lies there, the
  // top-level widget itself is the answer.
  static QWidget* widgetUnder(QWindow* window, QPoint point) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->windowHandle() != window) continue;
      QWidget* child = top->childAt(point);
      return child ? child : top;
    }
    return nullptr;
  }

  bool keyPress(QWidget* widget, QKeyEvent* key) {
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) return false;
    HWND control = container_->ControlOf(handleOf(widget));
    if (!control || control != container_->m_hWndTopmostFocus) return false;
    // The Tab would move the focus away from the control that owns it.
    return container_->OnDlgItemGainFocus(nullptr) == 0;
  }

  CNvxInputControlContainer* container_;
};

// Nested classes: their records are written out, the registration macros take plain names.
const CRuntimeClass CNvxInputControlContainer::CNvxSubclassContainer::classCNvxSubclassContainer = {
    "CNvxInputControlContainer::CNvxSubclassContainer", static_cast<int>(sizeof(CNvxSubclassContainer)), nullptr,
    RUNTIME_CLASS(CNvxSubclassWnd)};
const CRuntimeClass CNvxInputControlContainer::CNvxSubclassDlgItem::classCNvxSubclassDlgItem = {
    "CNvxInputControlContainer::CNvxSubclassDlgItem", static_cast<int>(sizeof(CNvxSubclassDlgItem)), nullptr,
    RUNTIME_CLASS(CNvxSubclassWnd)};
namespace {
const CRuntimeClassRegistration containerHookRegistration{
    &CNvxInputControlContainer::CNvxSubclassContainer::classCNvxSubclassContainer};
const CRuntimeClassRegistration itemHookRegistration{
    &CNvxInputControlContainer::CNvxSubclassDlgItem::classCNvxSubclassDlgItem};
}  // namespace
const CRuntimeClass* CNvxInputControlContainer::CNvxSubclassContainer::GetRuntimeClass() const {
  return &classCNvxSubclassContainer;
}
const CRuntimeClass* CNvxInputControlContainer::CNvxSubclassDlgItem::GetRuntimeClass() const {
  return &classCNvxSubclassDlgItem;
}

CNvxInputControlContainer::CNvxInputControlContainer(CWnd* host)
    : m_pWndContainer(host), m_SubclassContainer(this) {}

CNvxInputControlContainer::~CNvxInputControlContainer() {
  // The filter and the hooks call back into this object, so they go before the fields are cleared.
  // Destroying the filter also takes it off the application.
  m_pEventFilter.reset();
  m_SubclassContainer.UnhookWindow();
  UnhookAllDlgCtrls();
  m_listPendingChildren.clear();
  m_pWndContainer = nullptr;
  m_hWndTopmostFocus = nullptr;
  m_pActiveContainer = nullptr;
}

// Buttons with these ids keep their default role. The other push buttons lose it in
// MakePushlikeIfNotStandardButton, so that giving one of them the focus does not move the default
// away from OK.
bool CNvxInputControlContainer::IsStandardButton(UINT id) {
  return id == IDOK || id == IDCANCEL || id == ID_APPLY_NOW || id == ID_WIZBACK || id == ID_WIZNEXT ||
         id == ID_WIZFINISH;
}

int CNvxInputControlContainer::MakePushlikeIfNotStandardButton(HWND window) {
  auto* button = qobject_cast<QPushButton*>(widgetOf(window));
  if (!button || IsStandardButton(static_cast<UINT>(platform::ui::GetDlgCtrlID(window)))) return 0;
  // A push-like check box never takes the default-button role when it gets the focus.
  button->setAutoDefault(false);
  button->setDefault(false);
  return 1;
}

void CNvxInputControlContainer::HookContainer() {
  if (m_pWndContainer && m_pWndContainer->GetSafeHwnd()) m_SubclassContainer.HookWindow(m_pWndContainer->GetSafeHwnd());
  // A repeated call installs no second filter, and a call made before the application object
  // exists leaves the filter to a later one.
  if (!m_pEventFilter && qApp) {
    m_pEventFilter = std::make_unique<NvxContainerEventFilter>(this);
    qApp->installEventFilter(m_pEventFilter.get());
  }
}

CNvxInputControlContainer::CNvxSubclassDlgItem* CNvxInputControlContainer::ItemOf(HWND window) const {
  for (CNvxSubclassDlgItem* item : m_listSubclassDlgItems)
    if (item->IsHooked() && item->GetHookedWindow() == window) return item;
  return nullptr;
}

HWND CNvxInputControlContainer::ControlOf(HWND window) const {
  CNvxSubclassDlgItem* item = ItemOf(window);
  return item ? item->GetWndTopmost() : nullptr;
}

// The flag is set before the loop because AddDlgCtrlChild merely parks its arguments while it is
// 0.
void CNvxInputControlContainer::HookAllDlgCtrls(const CRuntimeClass* excluded) {
  m_bControlsHooked = 1;
  QWidget* host = m_pWndContainer ? m_pWndContainer->widget() : nullptr;
  const std::size_t existing = m_listSubclassDlgItems.size();
  std::vector<CNvxSubclassDlgItem*> before(m_listSubclassDlgItems.begin(), m_listSubclassDlgItems.end());
  for (QWidget* child : directChildren(host)) {
    HWND hwnd = handleOf(child);
    // This comes before the exclusion test, so a child of the excluded class can be the focus
    // owner too.
    if (hasFocusWithin(child)) SetWndTopmostFocus(hwnd);
    if (excluded) {
      CWnd* object = CWnd::FromHandlePermanent(hwnd);
      if (object && object->IsKindOf(excluded)) continue;
    }
    auto pending = std::find_if(m_listPendingChildren.begin(), m_listPendingChildren.end(),
                                [hwnd](const auto& pair) { return pair.second == hwnd; });
    if (pending != m_listPendingChildren.end()) {
      // The pair is copied because erasing it invalidates the iterator. Such a child was announced
      // as part of another control and is therefore hooked under that control, not as one of its
      // own.
      const auto pair = *pending;
      m_listPendingChildren.erase(pending);
      AddDlgCtrlChild(pair.first, pair.second);
      continue;
    }
    const bool hookedBefore = std::any_of(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(existing),
                                          [hwnd](CNvxSubclassDlgItem* item) { return item->GetHookedWindow() == hwnd; });
    if (hookedBefore) continue;
    HookDlgCtrlInternal(hwnd);
  }
}

void CNvxInputControlContainer::HookDlgCtrlInternal(HWND control) {
  MakePushlikeIfNotStandardButton(control);
  auto* item = new CNvxSubclassDlgItem(this);
  // A control is its own topmost control. Its inner widgets carry the same handle, and by that
  // handle DeleteDlgCtrlInternal finds the whole group.
  item->HookWindow(control, control);
  m_listSubclassDlgItems.push_back(item);
  HookAllChildWindowsOfDlgCtrlInternal(control, control);
}

void CNvxInputControlContainer::HookAllChildWindowsOfDlgCtrlInternal(HWND parent, HWND control) {
  QWidget* parentWidget = widgetOf(parent);
  if (!parentWidget) return;
  // A control's popups (a combo box's dropped list, a drop-down tree) are windows of their
  // own, as Windows makes them: not hooked. Hooked, they paint and take input only as a
  // plain widget would (their views' viewports and the combo list's key handling are the
  // toolkit's filters), so a dropped list drew nothing and took no click.
  for (QWidget* child : directChildren(parentWidget)) {
    HWND hwnd = handleOf(child);
    MakePushlikeIfNotStandardButton(hwnd);
    auto* item = new CNvxSubclassDlgItem(this);
    item->HookWindow(hwnd, control);
    m_listSubclassDlgItems.push_back(item);
    // The parent changes with each level while the control stays the same, so widgets at any depth
    // lead back to one topmost control.
    HookAllChildWindowsOfDlgCtrlInternal(hwnd, control);
  }
}

void CNvxInputControlContainer::HookDlgCtrl(HWND control) {
  if (!m_bControlsHooked) return;
  // Dropping the old group first avoids double items and picks up inner widgets that have changed
  // since. Before the controls are hooked there is nothing to do, as HookAllDlgCtrls walks the
  // host's children itself.
  DeleteDlgCtrlInternal(control);
  HookDlgCtrlInternal(control);
}

void CNvxInputControlContainer::AddDlgCtrlChild(HWND control, HWND child) {
  // Until the controls are hooked the pair waits, at most once, in the pending list, where
  // HookAllDlgCtrls looks it up by the child.
  if (!m_bControlsHooked) {
    const auto pair = std::make_pair(control, child);
    if (std::find(m_listPendingChildren.begin(), m_listPendingChildren.end(), pair) == m_listPendingChildren.end())
      m_listPendingChildren.push_back(pair);
    return;
  }
  // The child may have been hooked as a control of its own; that group must go before the child is
  // hooked again with the new topmost control.
  DeleteDlgCtrlInternal(child);
  const bool controlHooked = std::any_of(m_listSubclassDlgItems.begin(), m_listSubclassDlgItems.end(),
                                         [control](CNvxSubclassDlgItem* item) { return item->GetHookedWindow() == control; });
  // Without an item for the owning control the child stays unhooked.
  if (!controlHooked) return;
  auto* item = new CNvxSubclassDlgItem(this);
  item->HookWindow(child, control);
  m_listSubclassDlgItems.push_back(item);
  HookAllChildWindowsOfDlgCtrlInternal(child, control);
}

// Removes the control's item together with those of its inner widgets. The walk runs backwards:
// erase returns the element after the removed one, and the decrement at the top of the loop then
// steps to the one before it, so none is skipped.
void CNvxInputControlContainer::DeleteDlgCtrlInternal(HWND control) {
  for (auto it = m_listSubclassDlgItems.end(); it != m_listSubclassDlgItems.begin();) {
    --it;
    if ((*it)->GetWndTopmost() != control) continue;
    CNvxSubclassDlgItem* item = *it;
    it = m_listSubclassDlgItems.erase(it);
    if (item->IsHooked()) item->UnhookWindow();
    delete item;
  }
}

void CNvxInputControlContainer::UnhookDlgCtrl(HWND control) { DeleteDlgCtrlInternal(control); }

void CNvxInputControlContainer::UnhookAllDlgCtrls() {
  while (!m_listSubclassDlgItems.empty()) {
    CNvxSubclassDlgItem* item = m_listSubclassDlgItems.back();
    // The item leaves the list before it is unhooked and deleted, so no lookup can meet it half
    // destroyed.
    m_listSubclassDlgItems.pop_back();
    if (item->IsHooked()) item->UnhookWindow();
    delete item;
  }
  // With the flag at 0 the event filter lets everything through, empty-state reports are ignored
  // and new children are parked again.
  m_bControlsHooked = 0;
}

// Deletes the item that is making the call, so the caller must not touch itself afterwards.
void CNvxInputControlContainer::OnSubclassDlgItemDestroyWindow(CNvxSubclassDlgItem* item) {
  m_listSubclassDlgItems.remove(item);
  delete item;
}

// Answers 1 when the field is acceptable. The control replies 0 for valid, 1 for empty and 2 for
// invalid. Mode 0 refuses an empty field and supplies the standard text; another mode lets it
// pass, so a reply of 1 gives 0 in mode 0 and 1 in mode 1.
int CNvxInputControlContainer::OnValidateDlgItem(int mode, HWND window, UINT, unsigned long& errorId,
                                                 CString* message) {
  errorId = 0;
  const LRESULT result =
      platform::ui::SendMessage(window, WM_NVX_INPUT_CONTROL_VALIDATE, reinterpret_cast<WPARAM>(message), 0);
  if (result == 0) return 1;
  if (result == 2) return 0;
  if (mode != 0) return 1;
  if (message) NvxLoadString(NvxGetNvxResourceHandle(), IDS_NVX_FIELD_MUST_NOT_BE_EMPTY, *message);
  return 0;
}

int CNvxInputControlContainer::OnValidateEmptyDlgItem(HWND window, UINT, unsigned long&) {
  return static_cast<int>(platform::ui::SendMessage(window, WM_NVX_INPUT_CONTROL_VALIDATE_EMPTY, 0, 0));
}

// Answers 1 when the focus may move. The window about to receive it plays no part, since only the
// present owner is validated; that is why the Tab handling can pass null.
int CNvxInputControlContainer::OnDlgItemGainFocus(HWND) {
  const int wasBlocked = m_bFocusBlocked;
  HWND topmost = m_hWndTopmostFocus;
  if (topmost && platform::ui::IsWindow(topmost)) {
    // Whether an empty required field also holds the focus depends on m_bValidateEmptyOnLeave.
    const int mode = m_bValidateEmptyOnLeave ? 0 : 1;
    const UINT id = static_cast<UINT>(platform::ui::GetDlgCtrlID(topmost));
    unsigned long errorId = 0;
    CString message;
    if (!OnValidateDlgItem(mode, topmost, id, errorId, &message)) {
      // Being the active container lets the focus message that returns to the owner take the short
      // way through the item's WindowProc; otherwise putting the focus back would validate again.
      SetActiveContainer(this);
      OnPrepareShowValidationText(topmost, id, errorId, &message);
      m_bFocusBlocked = 1;
      if (QWidget* widget = widgetOf(topmost)) widget->setFocus(Qt::OtherFocusReason);
      OnShowValidationText(topmost, id, errorId, &message);
      // Only a change of the blocked state is announced: a second refusal in a row shows the text
      // again but makes no second call.
      if (!wasBlocked) OnFocusBlockedChanged(1);
      return 0;
    }
  }
  // Reached with a valid owner, and also when there is no owner or its window is gone.
  m_bFocusBlocked = 0;
  if (wasBlocked) OnFocusBlockedChanged(0);
  return 1;
}

// The focus owner is asked first, so its complaint wins over that of an earlier sibling. The
// host's direct children follow in order up to the first refusal; inner widgets are not asked, as
// their control answers for them.
CWnd* CNvxInputControlContainer::ValidateAllDlgCtrls(int mode, int, unsigned long& errorId, CString& message) {
  auto objectOf = [](HWND window) -> CWnd* {
    CWnd* object = CWnd::FromHandlePermanent(window);
    return object;
  };
  if (m_hWndTopmostFocus && platform::ui::IsWindow(m_hWndTopmostFocus)) {
    const UINT id = static_cast<UINT>(platform::ui::GetDlgCtrlID(m_hWndTopmostFocus));
    if (!OnValidateDlgItem(mode, m_hWndTopmostFocus, id, errorId, &message)) return objectOf(m_hWndTopmostFocus);
  }
  QWidget* host = m_pWndContainer ? m_pWndContainer->widget() : nullptr;
  for (QWidget* child : directChildren(host)) {
    HWND hwnd = handleOf(child);
    // Text left behind by a control that passed must not be shown for the next one.
    message.clear();
    if (!OnValidateDlgItem(mode, hwnd, static_cast<UINT>(platform::ui::GetDlgCtrlID(hwnd)), errorId, &message))
      return objectOf(hwnd);
  }
  return nullptr;
}

CWnd* CNvxInputControlContainer::GetFirstEmptyDlgItem(unsigned long& errorId) {
  QWidget* host = m_pWndContainer ? m_pWndContainer->widget() : nullptr;
  for (QWidget* child : directChildren(host)) {
    HWND hwnd = handleOf(child);
    if (OnValidateEmptyDlgItem(hwnd, static_cast<UINT>(platform::ui::GetDlgCtrlID(hwnd)), errorId))
      return CWnd::FromHandlePermanent(hwnd);
  }
  return nullptr;
}

// Keeps a single flag for the whole host and calls OnEmptyFieldsChanged only when that flag flips.
void CNvxInputControlContainer::OnDlgCtrlEmptyChanged(UINT, int emptyInvalid) {
  if (m_bEmptyTrackingSuspended || !m_bControlsHooked) return;
  if (emptyInvalid && !m_bHasEmptyFields) {
    m_bHasEmptyFields = 1;
    OnEmptyFieldsChanged(1);
  } else if (!emptyInvalid && m_bHasEmptyFields) {
    // One filled field does not settle the matter, so the children are asked again. With A and B
    // both empty, filling A still finds B and reports nothing; filling B finds none and reports 0.
    unsigned long errorId = 0;
    QWidget* host = m_pWndContainer ? m_pWndContainer->widget() : nullptr;
    bool found = false;
    for (QWidget* child : directChildren(host)) {
      HWND hwnd = handleOf(child);
      if (OnValidateEmptyDlgItem(hwnd, static_cast<UINT>(platform::ui::GetDlgCtrlID(hwnd)), errorId)) {
        found = true;
        break;
      }
    }
    const int state = found ? 1 : 0;
    if (state != m_bHasEmptyFields) {
      m_bHasEmptyFields = state;
      OnEmptyFieldsChanged(state);
    }
  }
}

// The control must not be null. The preparing call comes before the focus moves and the showing
// call after it. Recording the control as focus owner makes the next attempt to leave depend on
// it.
void CNvxInputControlContainer::ShowInvalid(CWnd* control, unsigned long errorId, CString& message) {
  HWND hwnd = control->GetSafeHwnd();
  const UINT id = static_cast<UINT>(control->GetDlgCtrlID());
  OnPrepareShowValidationText(hwnd, id, errorId, &message);
  if (QWidget* widget = control->widget()) widget->setFocus(Qt::OtherFocusReason);
  SetWndTopmostFocus(hwnd);
  OnShowValidationText(hwnd, id, errorId, &message);
}

// Answers 1 when the command must be dropped. Cancel and the wizard's Back are not among the
// checked ids, so both work with invalid input on the page.
int CNvxInputControlContainer::ValidateCommand(UINT id) {
  if (m_bSkipCommandValidation) return 0;
  if (id != IDOK && id != ID_APPLY_NOW && id != ID_WIZFINISH && id != ID_WIZNEXT) return 0;
  unsigned long errorId = 0;
  CString message;
  // Mode 0 refuses empty required fields here even where leaving them is allowed.
  CWnd* invalid = ValidateAllDlgCtrls(0, static_cast<int>(id), errorId, message);
  if (!invalid) return 0;
  ShowInvalid(invalid, errorId, message);
  return 1;
}

LRESULT CNvxInputControlContainer::CNvxSubclassContainer::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  CNvxInputControlContainer* c = m_pContainer;
  if (!c) return CNvxSubclassWnd::WindowProc(message, wParam, lParam);
  if (message == WM_NVX_INPUT_CONTROL_EMPTY_CHANGED) {
    c->OnDlgCtrlEmptyChanged(static_cast<UINT>(wParam), static_cast<int>(lParam));
    return 0;
  }
  if (message == WM_NVX_INPUT_CONTROL_CHILD_ADDED) {
    c->AddDlgCtrlChild(reinterpret_cast<HWND>(wParam), reinterpret_cast<HWND>(lParam));
    return 0;
  }
  if (message == WM_NVX_INPUT_CONTROL_HOOK_DLG_CTRL) {
    // wParam holds the sending control and is not needed; the window to hook comes in lParam.
    c->HookDlgCtrl(reinterpret_cast<HWND>(lParam));
    return 0;
  }
  if (message == WM_NVX_INPUT_CONTROL_UNHOOK_DLG_CTRL) {
    c->UnhookDlgCtrl(reinterpret_cast<HWND>(lParam));
    return 0;
  }
  if (message == kWmNextDlgCtl) {
    if (c->OnNextDlgCtl(static_cast<int>(wParam))) return 0;
    return CNvxSubclassWnd::WindowProc(message, wParam, lParam);
  }
  if (message == WM_COMMAND) {
    const UINT code = HIWORD(wParam);
    // A change in the focused control makes the displayed complaint outdated. Requiring the focus
    // keeps changes made by code in other fields from hiding it.
    if ((code == kEnChange || code == kSelectionChange) && lParam != 0 &&
        hasFocusWithin(widgetOf(reinterpret_cast<HWND>(lParam))))
      c->OnHideValidationText();
    // Returning 0 here keeps a refused command from reaching the host's own handler.
    if (c->ValidateCommand(LOWORD(wParam))) return 0;
  }
  return CNvxSubclassWnd::WindowProc(message, wParam, lParam);
}

CNvxInputControlContainer::CNvxSubclassDlgItem::~CNvxSubclassDlgItem() { m_pContainer = nullptr; }

int CNvxInputControlContainer::CNvxSubclassDlgItem::HookWindow(HWND window, HWND control) {
  if (!CNvxSubclassWnd::HookWindow(window)) return 0;
  m_hWndControl = control;
  // The id comes from the topmost control, not from the hooked window, so an inner widget of the
  // Cancel control is treated as Cancel too.
  m_nControlId = static_cast<UINT>(platform::ui::GetDlgCtrlID(control));
  m_strControlClass = classNameOf(control);
  m_strWindowClass = classNameOf(window);
  return 1;
}

void CNvxInputControlContainer::CNvxSubclassDlgItem::OnDestroyWindow() {
  // The base handler must run first, because the container deletes this item in the next call.
  CNvxSubclassWnd::OnDestroyWindow();
  if (m_pContainer) m_pContainer->OnSubclassDlgItemDestroyWindow(this);
}

LRESULT CNvxInputControlContainer::CNvxSubclassDlgItem::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  CNvxInputControlContainer* c = m_pContainer;
  if (!c) return CNvxSubclassWnd::WindowProc(message, wParam, lParam);
  // Cancel takes the focus without validation and hides the active container's text. The recorded
  // focus owner stays as it was, so that field is validated when the focus moves on to another
  // control.
  if (m_nControlId == IDCANCEL) {
    if (message == WM_SETFOCUS) {
      if (CNvxInputControlContainer* active = c->GetActiveContainer()) active->OnHideValidationText();
      c->SetActiveContainer(c);
    }
    return CNvxSubclassWnd::WindowProc(message, wParam, lParam);
  }
  // A line edit inside a compound control keeps its own Tab, except in a combo box: a QLineEdit
  // within a QSpinBox is passed over here, one within a QComboBox is not. The class names must
  // match exactly.
  if (c->m_bTabToContainer && message == WM_KEYDOWN && wParam == VK_TAB &&
      (GetHookedWindow() == m_hWndControl || m_strWindowClass != "QLineEdit" || m_strControlClass == "QComboBox")) {
    if (c->OnNextDlgCtl(Qv32IsKeyDown(VK_SHIFT))) return 0;
  }
  // Movement within the control that already owns the focus needs no validation.
  if (c->GetActiveContainer() == c && m_hWndControl == c->m_hWndTopmostFocus)
    return CNvxSubclassWnd::WindowProc(message, wParam, lParam);
  switch (message) {
    case WM_SETFOCUS:
      m_bFocusAccepted = c->OnDlgItemGainFocus(m_hWndControl);
      // After a refusal the widget's own procedure never sees the focus message, and the recorded
      // owner stays unchanged.
      if (!m_bFocusAccepted) return 0;
      c->SetActiveContainer(c);
      c->SetWndTopmostFocus(m_hWndControl);
      return CNvxSubclassWnd::WindowProc(message, wParam, lParam);
    case WM_MOUSEACTIVATE:
      // This only asks for permission; the new owner is recorded when WM_SETFOCUS arrives.
      m_bFocusAccepted = c->OnDlgItemGainFocus(m_hWndControl);
      if (!m_bFocusAccepted) return 0;
      return CNvxSubclassWnd::WindowProc(message, wParam, lParam);
    case WM_KILLFOCUS:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
      // The last answer still holds: after a refusal the rest of the mouse sequence is swallowed,
      // so a refused press cannot act on the control.
      if (!m_bFocusAccepted) return 0;
      return CNvxSubclassWnd::WindowProc(message, wParam, lParam);
    default: break;
  }
  // Dropping the style change keeps the default-button look from moving while the focus is held
  // back.
  if (message == kBmSetStyle && c->FocusIsBlocked()) return 0;
  if (message == kWmNotify && lParam != 0 && reinterpret_cast<const NotifyHeader*>(lParam)->code == kCdnFileOk) {
    unsigned long errorId = 0;
    CString text;
    if (CWnd* invalid = c->ValidateAllDlgCtrls(0, 1, errorId, text)) {
      c->ShowInvalid(invalid, errorId, text);
      // For this file dialog notification Windows takes a nonzero answer as an order to keep the
      // dialog open.
      return 1;
    }
  }
  return CNvxSubclassWnd::WindowProc(message, wParam, lParam);
}

// Questions the focus owner alone, without moving the focus or showing anything. No live owner
// counts as valid, and for state 1 the standard text replaces whatever the control wrote.
LRESULT CNvxInputControlContainer::ValidateFocusOwner(CString& text) const {
  HWND current = m_hWndTopmostFocus;
  if (!current || !platform::ui::IsWindow(current)) return 0;
  const LRESULT state =
      platform::ui::SendMessage(current, WM_NVX_INPUT_CONTROL_VALIDATE, reinterpret_cast<WPARAM>(&text), 0);
  if (state == 1) text = NvxFieldMustNotBeEmptyText();
  return state;
}

UINT CNvxInputControlContainer::DisabledConfirmButtonAt(QWidget* host, int x, int y) {
  for (QWidget* child : directChildren(host)) {
    if (!child->isVisible() || !child->geometry().contains(x, y)) continue;
    const UINT id = static_cast<UINT>(platform::ui::GetDlgCtrlID(handleOf(child)));
    // The first visible child under the point decides, so an enabled button or another id ends the
    // search with 0. The point is in the host's coordinates, as child geometry is.
    return !child->isEnabled() && (id == IDOK || id == ID_APPLY_NOW) ? id : 0;
  }
  return 0;
}

void CNvxInputControlContainer::RecheckEmptyFields() {
  unsigned long errorId = 0;
  CWnd* empty = GetFirstEmptyDlgItem(errorId);
  // Nothing happens while the flag agrees with a fresh scan. A difference goes through
  // OnDlgCtrlEmptyChanged, so its checks for suspended tracking and unhooked controls apply here
  // as well.
  if ((empty ? 1 : 0) == HasEmptyFields()) return;
  if (empty) OnDlgCtrlEmptyChanged(static_cast<UINT>(empty->GetDlgCtrlID()), TRUE);
  else OnDlgCtrlEmptyChanged(0, FALSE);
}

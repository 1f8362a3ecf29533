/*
 * Lets one input field change its value type at run time by moving its window from one typed edit
 * to another. Edits are made on demand, one slot per type, and the current pointers refer into
 * those slots. Creating or attaching a window first selects the edit for the type and then binds
 * it, while switching unbinds the old edit before binding the new one to the same window.
 * Detaching keeps the edits and their settings; destroying the window deletes them but remembers
 * the type, so the field can be created again.
 */
#include "Nvx/Dll/controls/NvxEditSwitched.h"

#include "Nvx/Dll/controls/NvxEditFilename.h"
#include "Nvx/Dll/controls/NvxEditFloating.h"
#include "Nvx/Dll/controls/NvxEditInteger.h"
#include "Nvx/Dll/controls/NvxEditLatLon.h"
#include "Nvx/Dll/controls/NvxEditString.h"
#include "Nvx/Dll/controls/NvxEditValueAngle.h"
#include "Nvx/Dll/controls/NvxEditValueDistance.h"
#include "platform/ui/ControlMap.h"
#include "platform/ui/Window.h"

#include <QLineEdit>
#include <QWidget>

IMPLEMENT_DYNAMIC(CNvxEditSwitched, CObject)

namespace {

namespace ui = platform::ui;

// These range tests rely on the order of the eType values: 3 to 8 are the integers and 11 to 14
// the value types. A new type put in between changes their answers.
bool isValueType(long type) {
  return type >= CNvxEditSwitched::eSwitchDistance && type <= CNvxEditSwitched::eSwitchLongitude;
}
bool isIntegerType(long type) { return type >= CNvxEditSwitched::eSwitchShort && type <= CNvxEditSwitched::eSwitchUint; }
bool isFloatingType(long type) { return type == CNvxEditSwitched::eSwitchFloat || type == CNvxEditSwitched::eSwitchDouble; }

HWND handleOf(CNvxEdit* edit) { return edit ? edit->GetSafeHwnd() : nullptr; }

}  // namespace

CNvxEditSwitched::CNvxEditSwitched(eType type) {
  if (type != eSwitchNone) CreateEditField(type);
}

// The current pointers are cleared first because they point into the slots. The edits go before
// the created window, which may already be gone by then, hence the IsWindow test.
CNvxEditSwitched::~CNvxEditSwitched() {
  m_pCurrentControl = nullptr;
  m_pCurrentEdit = nullptr;
  m_pCurrentValueEdit = nullptr;
  for (auto& field : m_apFields) field.reset();
  if (ui::IsWindow(m_hWndCreated)) ui::DestroyWindow(m_hWndCreated);
  m_hWndCreated = nullptr;
}

// Every method that turns a type into a slot index depends on this range, since slot 0 belongs to
// type 1.
BOOL CNvxEditSwitched::IsSupportedType(long type) {
  return type >= eSwitchString && type <= eSwitchLongitude;
}

// Each supported type needs a case here, because FieldMade uses the result without testing it for
// null.
CNvxEdit* CNvxEditSwitched::NewField(eType type) {
  switch (type) {
    case eSwitchString: return new CNvxEditString;
    case eSwitchFilename: return new CNvxEditFilename;
    case eSwitchShort: return new CNvxEditInteger(CNvxEditInteger::eTypeShort, FALSE);
    case eSwitchUshort: return new CNvxEditInteger(CNvxEditInteger::eTypeUshort);
    case eSwitchLong: return new CNvxEditInteger(CNvxEditInteger::eTypeLong);
    case eSwitchUlong: return new CNvxEditInteger(CNvxEditInteger::eTypeUlong);
    case eSwitchInt: return new CNvxEditInteger(CNvxEditInteger::eTypeInt);
    case eSwitchUint: return new CNvxEditInteger(CNvxEditInteger::eTypeUint);
    case eSwitchFloat: return new CNvxEditFloating(CNvxEditFloating::eTypeFloat);
    case eSwitchDouble: return new CNvxEditFloating(CNvxEditFloating::eTypeDouble);
    case eSwitchDistance: return new CNvxEditValueDistance;
    case eSwitchAngle: return new CNvxEditValueAngle;
    case eSwitchLatitude: return new CNvxEditLatitude;
    case eSwitchLongitude: return new CNvxEditLongitude;
    default: return nullptr;
  }
}

CNvxEdit* CNvxEditSwitched::Field(eType type) const {
  return IsSupportedType(type) ? m_apFields[static_cast<size_t>(type) - 1].get() : nullptr;
}

// The type must already be known to be supported: eSwitchNone would index far outside the array.
CNvxEdit& CNvxEditSwitched::FieldMade(eType type) {
  auto& slot = m_apFields[static_cast<size_t>(type) - 1];
  if (!slot) {
    slot.reset(NewField(type));
    slot->IsInline(IsInline());
  }
  return *slot;
}

// Changes only which edit is current and touches no window. An edit that still holds the window
// must be detached beforehand, as Switch does.
BOOL CNvxEditSwitched::CreateEditField(eType type) {
  if (!IsSupportedType(type)) return FALSE;
  CNvxEdit& edit = FieldMade(type);
  // An edit made earlier may carry an old inline flag, so the flag is passed on again each time.
  edit.IsInline(IsInline());
  m_eSwitchType = type;
  m_pCurrentEdit = &edit;
  // The cast is applied to the object, not to its address, so it goes through the edit's
  // conversion operator.
  m_pCurrentControl = static_cast<CNvxInputControl*>(edit);
  // Only a value type has a value edit: an earlier one is no longer current.
  m_pCurrentValueEdit = isValueType(type) ? static_cast<CNvxEditValue*>(&edit) : nullptr;
  return TRUE;
}

BOOL CNvxEditSwitched::CurrentHasWindow() const { return handleOf(m_pCurrentEdit) != nullptr; }

CWnd* CNvxEditSwitched::CurrentWnd() const { return CurrentHasWindow() ? m_pCurrentEdit : nullptr; }

// A null parent becomes a null widget, which the widget forms then refuse.
BOOL CNvxEditSwitched::SubclassDlgItem(UINT id, CWnd* parent) { return SubclassDlgItem(id, parent ? parent->widget() : nullptr); }

BOOL CNvxEditSwitched::SubclassDlgItem(eType type, UINT id, CWnd* parent) {
  return SubclassDlgItem(type, id, parent ? parent->widget() : nullptr);
}

BOOL CNvxEditSwitched::SubclassDlgItem(UINT id, QWidget* parent) {
  if (!IsSupportedType(m_eSwitchType)) return FALSE;
  return SubclassDlgItem(m_eSwitchType, id, parent);
}

BOOL CNvxEditSwitched::SubclassDlgItem(eType type, UINT id, QWidget* parent) {
  // A field that is already bound is refused here; changing its type is the job of Switch.
  if (CurrentHasWindow()) return FALSE;
  if (!CreateEditField(type)) return FALSE;
  return SubclassDlgItemIntern(id, parent, FALSE);
}

BOOL CNvxEditSwitched::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return Create(style, rect, parent ? parent->widget() : nullptr, id);
}

BOOL CNvxEditSwitched::Create(eType type, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return Create(type, style, rect, parent ? parent->widget() : nullptr, id);
}

BOOL CNvxEditSwitched::Create(DWORD style, const RECT& rect, QWidget* parent, UINT id) {
  // The type outlives DestroyWindow: its edit is made again.
  if (ui::IsWindow(m_hWndCreated) || !IsSupportedType(m_eSwitchType) || !parent) return FALSE;
  // A plain line edit (it takes the parent's font, as Qt children do); the current edit
  // then drives it.
  auto* line = new QLineEdit(parent);
  // Qt wants a width and height where RECT has edges: left 10 and right 110 give a width of 100.
  line->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  if (style & ES_PASSWORD) line->setEchoMode(QLineEdit::Password);
  if (style & ES_READONLY) line->setReadOnly(true);
  if (style & ES_RIGHT) line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (style & WS_DISABLED) line->setEnabled(false);
  // The handle has to be stored before SubclassDlgItem, because the binding step recognises the
  // created window by it.
  m_hWndCreated = ui::windowHandle(line);
  ui::SetDlgCtrlID(m_hWndCreated, static_cast<int>(id));
  if (!SubclassDlgItem(m_eSwitchType, id, parent)) {
    // Without this clean-up the leftover window would make the next call to Create fail.
    ui::DestroyWindow(m_hWndCreated);
    m_hWndCreated = nullptr;
    return FALSE;
  }
  // Qt keeps a child hidden when it is added to a parent that is already visible, so it has to be
  // shown explicitly.
  if (style & WS_VISIBLE) line->show();
  return TRUE;
}

BOOL CNvxEditSwitched::Create(eType type, DWORD style, const RECT& rect, QWidget* parent, UINT id) {
  // The new type stays selected even when creating the window then fails.
  if (!Switch(type)) return FALSE;
  return Create(style, rect, parent, id);
}

int CNvxEditSwitched::CreateInline(unsigned long style, const CRect& rect, CWnd* parent, unsigned int id, HFONT font) {
  if (!IsSupportedType(m_eSwitchType)) return FALSE;
  // This deletes the edits, but m_eSwitchType survives, so Create below can make the right one
  // again.
  if (CurrentHasWindow()) DestroyWindow();
  QWidget* parentWidget = parent ? parent->widget() : nullptr;
  if (!Create(static_cast<DWORD>(style) | WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, rect,
              parentWidget, id))
    return FALSE;
  // The new window takes the in-place font; the parent keeps its own.
  if (font && m_pCurrentEdit->LineEdit()) m_pCurrentEdit->LineEdit()->setFont(font->font);
  IsInline(TRUE);
  return TRUE;
}

// Deletes the edits of all types, not just the current one, so their settings are lost. The type
// is kept for a later Create.
BOOL CNvxEditSwitched::DestroyWindow() {
  if (!m_pCurrentEdit) return FALSE;
  DestroyEditFields();
  if (ui::IsWindow(m_hWndCreated)) ui::DestroyWindow(m_hWndCreated);
  m_hWndCreated = nullptr;
  m_pParentWnd = nullptr;
  return TRUE;
}

BOOL CNvxEditSwitched::Switch(eType type) {
  if (type == m_eSwitchType && m_pCurrentEdit) return TRUE;
  if (!IsSupportedType(type)) return FALSE;
  // Without a window there is nothing to unbind, and the new edit simply becomes current.
  if (!CurrentHasWindow()) return CreateEditField(type);
  CNvxNotifyEmptyChanged notify(this);
  // The container's hook has to be released while the current pointers are still set, since
  // DetachEditFields clears them.
  m_pCurrentControl->OnUnhookDlgCtrl(m_pCurrentEdit->GetSafeHwnd());
  DetachEditFields();
  CreateEditField(type);
  // The control id and parent are still those of the last binding; DetachEditFields leaves them
  // alone. If binding fails, the new edit stays current without a window.
  return SubclassDlgItemIntern(m_nCtrlID, m_pParentWnd, TRUE);
}

BOOL CNvxEditSwitched::SubclassDlgItemIntern(UINT id, QWidget* parent, BOOL switching) {
  if (!parent || !m_pCurrentEdit) return FALSE;
  const HWND parentHandle = ui::windowHandle(parent);
  // The window Create made is meant whatever id it has now (an in-place editor is made with
  // id 0, which no lookup finds, and its popup gives it another).
  const bool made = ui::IsWindow(m_hWndCreated) && ui::GetParent(m_hWndCreated) == parentHandle;
  const HWND item = made ? m_hWndCreated : ui::GetDlgItem(parentHandle, static_cast<int>(id));
  if (!item || !m_pCurrentEdit->SubclassWindow(item)) return FALSE;
  // The edit hooked itself while it initialised; the container hooks the window again.
  if (switching) m_pCurrentControl->OnHookDlgCtrl(item);
  m_nCtrlID = id;
  m_pParentWnd = parent;
  // Text left by the previous type may mean nothing to this one, so each binding starts empty.
  m_pCurrentEdit->Empty();
  // A unit label chosen before the window existed, or under another type, is applied now.
  if (m_nUnitAbbreviationID != 0) UnitAbbreviation(m_nUnitAbbreviationID);
  // The qualified calls bypass this class's overrides and read the field's own settings, which are
  // then copied to the newly bound edit.
  m_pCurrentControl->SetEmptyAllowed(CNvxInputControl::GetEmptyAllowed());
  m_pCurrentControl->SetReadOnlyMode(CNvxInputControl::GetReadOnlyMode());
  return TRUE;
}

// Does nothing for a null edit or one without a window, so it can be run over every slot. The edit
// object itself stays alive.
void CNvxEditSwitched::UnbindField(CNvxEdit* edit) {
  if (!handleOf(edit)) return;
  static_cast<CNvxInputControl*>(*edit)->UnhookControl();
  // The angle edits' child fields go with the window they sit on.
  if (auto* angle = dynamic_cast<CNvxEditValueAngle*>(edit)) angle->DestroyAdditionalEditFields();
  edit->UnsubclassWindow();
}

void CNvxEditSwitched::DetachEditFields() {
  for (auto& field : m_apFields) UnbindField(field.get());
  m_eSwitchType = eSwitchNone;
  m_pCurrentControl = nullptr;
  m_pCurrentEdit = nullptr;
  m_pCurrentValueEdit = nullptr;
}

// Takes ownership of the pointer: the caller must already have released it from its slot.
void CNvxEditSwitched::DestroyEditField(CNvxEdit* edit) {
  if (!edit) return;
  if (edit->GetSafeHwnd()) edit->DestroyWindow();
  delete edit;
}

// The current pointers are cleared and each slot is emptied before its edit is deleted, so code
// that runs during the destruction cannot reach a dying edit through them.
void CNvxEditSwitched::DestroyEditFields() {
  m_pCurrentControl = nullptr;
  m_pCurrentEdit = nullptr;
  m_pCurrentValueEdit = nullptr;
  for (auto& field : m_apFields) DestroyEditField(field.release());
}

void CNvxEditSwitched::ShowWindow(int show, CNvxEdit* edit) {
  QWidget* window = edit ? edit->widget() : nullptr;
  if (window) window->setVisible(show != 0);
}

void CNvxEditSwitched::ShowWindow(int show) {
  for (auto& field : m_apFields) ShowWindow(show, field.get());
}

// The id is remembered in every case, and SubclassDlgItemIntern passes it in again after each
// binding.
BOOL CNvxEditSwitched::UnitAbbreviation(UINT id) {
  m_nUnitAbbreviationID = id;
  if (!CurrentHasWindow()) return TRUE;
  if (m_pCurrentValueEdit) {
    m_pCurrentValueEdit->UnitAbbreviation(id);
    return TRUE;
  }
  // The other types have no unit, so the label is blanked; otherwise the unit of an earlier type
  // would stay on screen.
  const HWND label = ui::GetDlgItem(m_pCurrentControl->GetContainerHwnd(), static_cast<int>(id));
  if (QWidget* widget = ui::widgetFromHandle(label)) ui::ControlMap::setTextOf(widget, QString());
  return TRUE;
}

// Stops at the first edit that fails, leaving the later slots as they were. Types without an edit
// are skipped.
int CNvxEditSwitched::ResetAttributes() {
  if (!CNvxInputControl::ResetAttributes()) return FALSE;
  for (size_t i = 0; i < m_apFields.size(); ++i) {
    CNvxEdit* edit = m_apFields[i].get();
    if (!edit) continue;
    if (!static_cast<CNvxInputControl*>(*edit)->ResetAttributes()) return FALSE;
    const long type = static_cast<long>(i) + 1;
    // The slot decides the type that is set again after the reset. The subtraction maps 3 to 8
    // onto 0 to 5, so eSwitchLong, 5, becomes 2.
    if (isIntegerType(type)) static_cast<CNvxEditInteger*>(edit)->SetType(type - eSwitchShort);
    if (isFloatingType(type)) static_cast<CNvxEditFloating*>(edit)->SetType(type - eSwitchFloat);
  }
  return TRUE;
}

CNvxEdit& CNvxEditSwitched::GetEdit() { return m_pCurrentEdit ? *m_pCurrentEdit : FieldMade(eSwitchString); }

CNvxEditValue& CNvxEditSwitched::GetEditValue() {
  if (m_pCurrentValueEdit) return *m_pCurrentValueEdit;
  return GetEditValueDistance();
}

// The cast holds because NewField fixes the class stored in each slot. The same goes for the other
// getters that go through FieldMade.
CNvxEditString& CNvxEditSwitched::GetEditString() { return static_cast<CNvxEditString&>(FieldMade(eSwitchString)); }

CNvxEditFilename& CNvxEditSwitched::GetEditFilename() { return static_cast<CNvxEditFilename&>(FieldMade(eSwitchFilename)); }

CNvxEditInteger& CNvxEditSwitched::GetEditInteger() {
  // The type alone is not enough: after DestroyWindow it is still set while the current edit is
  // null.
  if (isIntegerType(m_eSwitchType) && m_pCurrentEdit) return static_cast<CNvxEditInteger&>(*m_pCurrentEdit);
  // The spare is made once and then reused. It is never attached to the field's window here, so a
  // value put into it does not appear in the field.
  if (!m_pSpareInteger) m_pSpareInteger = std::make_unique<CNvxEditInteger>(CNvxEditInteger::eTypeLong);
  return *m_pSpareInteger;
}

CNvxEditFloating& CNvxEditSwitched::GetEditFloating() {
  // As with the integers, both the type and the pointer are tested, since the type outlives its
  // edit.
  if (isFloatingType(m_eSwitchType) && m_pCurrentEdit) return static_cast<CNvxEditFloating&>(*m_pCurrentEdit);
  if (!m_pSpareFloating) m_pSpareFloating = std::make_unique<CNvxEditFloating>(CNvxEditFloating::eTypeDouble);
  return *m_pSpareFloating;
}

CNvxEditValueDistance& CNvxEditSwitched::GetEditValueDistance() {
  return static_cast<CNvxEditValueDistance&>(FieldMade(eSwitchDistance));
}

CNvxEditValueAngle& CNvxEditSwitched::GetEditValueAngle() {
  return static_cast<CNvxEditValueAngle&>(FieldMade(eSwitchAngle));
}

CNvxEditLatitude& CNvxEditSwitched::GetEditLatitude() { return static_cast<CNvxEditLatitude&>(FieldMade(eSwitchLatitude)); }

CNvxEditLongitude& CNvxEditSwitched::GetEditLongitude() {
  return static_cast<CNvxEditLongitude&>(FieldMade(eSwitchLongitude));
}

void CNvxEditSwitched::Empty() {
  if (m_pCurrentEdit) m_pCurrentEdit->Empty();
}

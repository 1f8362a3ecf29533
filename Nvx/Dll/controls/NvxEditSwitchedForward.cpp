// The input-control requests of the switched edit, each handed to the current edit's
// input control; without a field they do nothing and answer a neutral value (2, invalid,
// for a validation).
#include "Nvx/Dll/controls/NvxEdit.h"
#include "Nvx/Dll/controls/NvxEditSwitched.h"

// Without a field the result is 0 and both rectangles, passed by reference, keep the values the
// caller put in.
int CNvxEditSwitched::SetupInlineRect(CRect& container, CRect& control, HFONT font, unsigned long flags) {
  return m_pCurrentControl ? m_pCurrentControl->SetupInlineRect(container, control, font, flags) : 0;
}

// Hooking reaches just the field that is current at the time of the call. A request made without a
// field is not remembered, so a field that becomes current later is not hooked by it.
void CNvxEditSwitched::HookControl() {
  if (m_pCurrentControl) m_pCurrentControl->HookControl();
}

void CNvxEditSwitched::UnhookControl() {
  if (m_pCurrentControl) m_pCurrentControl->UnhookControl();
}

// The empty string given without a field looks the same as a blank field's text, so the caller
// can't tell the two apart from the result.
CString CNvxEditSwitched::GetRawString() { return m_pCurrentControl ? m_pCurrentControl->GetRawString() : CString(); }
CString CNvxEditSwitched::GetString() { return m_pCurrentControl ? m_pCurrentControl->GetString() : CString(); }
// Without a field the text is dropped, not kept for a later field, and the result is 0. The
// numeric setters below do the same.
int CNvxEditSwitched::SetString(const CString& text) { return m_pCurrentControl ? m_pCurrentControl->SetString(text) : 0; }
// A result of 0 can be a real zero or the lack of a field. This holds for the numeric getters that
// follow as well.
short CNvxEditSwitched::GetShort() { return m_pCurrentControl ? m_pCurrentControl->GetShort() : 0; }
int CNvxEditSwitched::SetShort(short value) { return m_pCurrentControl ? m_pCurrentControl->SetShort(value) : 0; }
unsigned short CNvxEditSwitched::GetUshort() { return m_pCurrentControl ? m_pCurrentControl->GetUshort() : 0; }
int CNvxEditSwitched::SetUshort(unsigned short value) { return m_pCurrentControl ? m_pCurrentControl->SetUshort(value) : 0; }
long CNvxEditSwitched::GetLong() { return m_pCurrentControl ? m_pCurrentControl->GetLong() : 0; }
int CNvxEditSwitched::SetLong(long value) { return m_pCurrentControl ? m_pCurrentControl->SetLong(value) : 0; }
unsigned long CNvxEditSwitched::GetUlong() { return m_pCurrentControl ? m_pCurrentControl->GetUlong() : 0; }
int CNvxEditSwitched::SetUlong(unsigned long value) { return m_pCurrentControl ? m_pCurrentControl->SetUlong(value) : 0; }
int CNvxEditSwitched::GetInt() { return m_pCurrentControl ? m_pCurrentControl->GetInt() : 0; }
int CNvxEditSwitched::SetInt(int value) { return m_pCurrentControl ? m_pCurrentControl->SetInt(value) : 0; }
unsigned int CNvxEditSwitched::GetUint() { return m_pCurrentControl ? m_pCurrentControl->GetUint() : 0; }
int CNvxEditSwitched::SetUint(unsigned int value) { return m_pCurrentControl ? m_pCurrentControl->SetUint(value) : 0; }
float CNvxEditSwitched::GetFloat() { return m_pCurrentControl ? m_pCurrentControl->GetFloat() : 0.0f; }
int CNvxEditSwitched::SetFloat(float value) { return m_pCurrentControl ? m_pCurrentControl->SetFloat(value) : 0; }
double CNvxEditSwitched::GetDouble() { return m_pCurrentControl ? m_pCurrentControl->GetDouble() : 0.0; }
int CNvxEditSwitched::SetDouble(double value) { return m_pCurrentControl ? m_pCurrentControl->SetDouble(value) : 0; }
// Without a field the answer is 0, meaning not empty, although GetString gives an empty text in
// the same state.
int CNvxEditSwitched::IsEmpty() { return m_pCurrentControl ? m_pCurrentControl->IsEmpty() : 0; }

// The flag kept by the base class answers while there is no field; SetEmptyAllowed keeps it up to
// date.
int CNvxEditSwitched::GetEmptyAllowed() const {
  return m_pCurrentControl ? m_pCurrentControl->GetEmptyAllowed() : CNvxInputControl::GetEmptyAllowed();
}

// The base class's flag is set first in either case, so the setting outlives the current field and
// GetEmptyAllowed still has it when there is none. With a field, its result is the one returned.
int CNvxEditSwitched::SetEmptyAllowed(int allowed) {
  const int own = CNvxInputControl::SetEmptyAllowed(allowed);
  return m_pCurrentControl ? m_pCurrentControl->SetEmptyAllowed(allowed) : own;
}

int CNvxEditSwitched::GetReadOnlyMode() const {
  return m_pCurrentControl ? m_pCurrentControl->GetReadOnlyMode() : CNvxInputControl::GetReadOnlyMode();
}

// Stored twice like the empty-allowed flag: in this edit for the time without a field, and in the
// current field, whose result has priority.
int CNvxEditSwitched::SetReadOnlyMode(int readOnly) {
  const int own = CNvxInputControl::SetReadOnlyMode(readOnly);
  return m_pCurrentControl ? m_pCurrentControl->SetReadOnlyMode(readOnly) : own;
}

int CNvxEditSwitched::GetChangedByUser() const { return m_pCurrentControl ? m_pCurrentControl->GetChangedByUser() : 0; }

void CNvxEditSwitched::SetChangedByUser(int changed) {
  if (m_pCurrentControl) m_pCurrentControl->SetChangedByUser(changed);
}

CWnd* CNvxEditSwitched::GetContainer() const { return m_pCurrentControl ? m_pCurrentControl->GetContainer() : nullptr; }

// The container is passed on but not stored here, so GetContainer gives null again as soon as
// there is no field.
void CNvxEditSwitched::SetContainer(CWnd* container) {
  if (m_pCurrentControl) m_pCurrentControl->SetContainer(container);
}

// Without a field the message is left as it was; the caller gets an invalid state with no text to
// explain it.
CNvxInputControl::eState CNvxEditSwitched::OnValidate(CString* message) {
  return m_pCurrentControl ? m_pCurrentControl->OnValidate(message) : eStateInvalid;
}

int CNvxEditSwitched::OnValidateEmpty() { return m_pCurrentControl ? m_pCurrentControl->OnValidateEmpty() : 0; }
int CNvxEditSwitched::ValidateIgnore() { return m_pCurrentControl ? m_pCurrentControl->ValidateIgnore() : 0; }
CWnd* CNvxEditSwitched::GetWnd() { return m_pCurrentControl ? m_pCurrentControl->GetWnd() : nullptr; }

void CNvxEditSwitched::OnEmptyChanged() {
  if (m_pCurrentControl) m_pCurrentControl->OnEmptyChanged();
}

void CNvxEditSwitched::OnDlgCtrlChildAdded(HWND child) {
  if (m_pCurrentControl) m_pCurrentControl->OnDlgCtrlChildAdded(child);
}

// The whole check is run by the field, so this edit's own OnValidate is not called from here.
CNvxInputControl::eState CNvxEditSwitched::Validate(CString* message) {
  return m_pCurrentControl ? m_pCurrentControl->Validate(message) : eStateInvalid;
}

int CNvxEditSwitched::ValidateEmpty() { return m_pCurrentControl ? m_pCurrentControl->ValidateEmpty() : 0; }

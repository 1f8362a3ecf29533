#pragma once
// CNvxEditSwitched: one edit field whose value type is chosen, and changed, at run time
// (text, a file name, one of six integer types, single or double precision, distance, angle, latitude,
// longitude). It is no window itself: it owns one validated edit per type, made on first
// use and kept with its settings, attaches the edit of the current type to the field's
// window and forwards every input-control request to it. Switching a bound field keeps
// the window and its id; only the edit that drives it changes, and the text is emptied.
//
// Every getter of an edit hands out an edit that exists: one never made is made on
// request (without a window, not current). The spare integer and floating edits that
// answer GetEditInteger and GetEditFloating for other types belong to this object.

#include "Nvx/Dll/NvxInputControl.h"

#include <array>
#include <memory>

class CNvxEdit;
class CNvxEditFilename;
class CNvxEditFloating;
class CNvxEditInteger;
class CNvxEditLatitude;
class CNvxEditLongitude;
class CNvxEditString;
class CNvxEditValue;
class CNvxEditValueAngle;
class CNvxEditValueDistance;
class QWidget;

class NVX_API CNvxEditSwitched : public CObject, public CNvxInputControl {
  DECLARE_DYNAMIC(CNvxEditSwitched)

 public:
  enum eType : long {
    eSwitchNone = 0,
    eSwitchString = 1,
    eSwitchFilename = 2,
    eSwitchShort = 3,
    eSwitchUshort = 4,
    eSwitchLong = 5,
    eSwitchUlong = 6,
    eSwitchInt = 7,
    eSwitchUint = 8,
    eSwitchFloat = 9,
    eSwitchDouble = 10,
    eSwitchDistance = 11,
    eSwitchAngle = 12,
    eSwitchLatitude = 13,
    eSwitchLongitude = 14,
  };
  static constexpr int kTypeCount = 14;

  explicit CNvxEditSwitched(eType type = eSwitchNone);
  ~CNvxEditSwitched() override;
  CNvxEditSwitched(const CNvxEditSwitched&) = delete;
  CNvxEditSwitched& operator=(const CNvxEditSwitched&) = delete;

  eType GetType() const { return m_eSwitchType; }
  // Whether a type has an edit here (the file-name type has none yet).
  static BOOL IsSupportedType(long type);

  // A new EDIT child of parent driven by the current type's edit; FALSE while a made
  // window still exists, without a type, or when the edit refuses the window.
  // Parents are widgets (dialogs and pages are); the CWnd forms take the window's widget.
  virtual BOOL Create(DWORD style, const RECT& rect, QWidget* parent, UINT id);
  virtual BOOL Create(eType type, DWORD style, const RECT& rect, QWidget* parent, UINT id);
  virtual BOOL SubclassDlgItem(UINT id, QWidget* parent);
  virtual BOOL SubclassDlgItem(eType type, UINT id, QWidget* parent);
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  BOOL Create(eType type, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  BOOL SubclassDlgItem(eType type, UINT id, CWnd* parent);
  // Destroys the field edits and their windows; FALSE without a current edit.
  virtual BOOL DestroyWindow();
  // TRUE at once for the current type, FALSE for 0 or an unknown type.
  virtual BOOL Switch(eType type);
  virtual void ShowWindow(int show);

  // The current edit; without one, the text edit (made on request).
  virtual CNvxEdit& GetEdit();
  // The current value edit; when the current type is none of 11-14, the distance edit.
  virtual CNvxEditValue& GetEditValue();
  virtual CNvxEditString& GetEditString();
  virtual CNvxEditFilename& GetEditFilename();
  // The current integer edit (types 3-8), else this object's spare of type long.
  virtual CNvxEditInteger& GetEditInteger();
  // The current floating edit (types 9, 10), else this object's spare of double precision.
  virtual CNvxEditFloating& GetEditFloating();
  virtual CNvxEditValueDistance& GetEditValueDistance();
  virtual CNvxEditValueAngle& GetEditValueAngle();
  virtual CNvxEditLatitude& GetEditLatitude();
  virtual CNvxEditLongitude& GetEditLongitude();
  virtual operator CNvxInputControl*() { return this; }
  virtual void Empty();
  // The static control of that id in the container shows the unit's abbreviation (value
  // types) or nothing.
  virtual BOOL UnitAbbreviation(UINT id);

  // The edit of a type when it has been made (null otherwise), and the made window.
  CNvxEdit* Field(eType type) const;
  HWND CreatedWindow() const { return m_hWndCreated; }
  CWnd* CurrentWnd() const;

  // The input-control part, forwarded to the current edit.
  int ResetAttributes() override;
  int SetupInlineRect(CRect& container, CRect& control, HFONT font, unsigned long flags) override;
  int CreateInline(unsigned long style, const CRect& rect, CWnd* parent, unsigned int id, HFONT font) override;
  void HookControl() override;
  void UnhookControl() override;
  CString GetRawString() override;
  CString GetString() override;
  int SetString(const CString& text) override;
  using CNvxInputControl::SetString;
  short GetShort() override;
  int SetShort(short value) override;
  unsigned short GetUshort() override;
  int SetUshort(unsigned short value) override;
  long GetLong() override;
  int SetLong(long value) override;
  unsigned long GetUlong() override;
  int SetUlong(unsigned long value) override;
  int GetInt() override;
  int SetInt(int value) override;
  unsigned int GetUint() override;
  int SetUint(unsigned int value) override;
  float GetFloat() override;
  int SetFloat(float value) override;
  double GetDouble() override;
  int SetDouble(double value) override;
  int IsEmpty() override;
  int GetEmptyAllowed() const override;
  int SetEmptyAllowed(int allowed) override;
  int GetReadOnlyMode() const override;
  int SetReadOnlyMode(int readOnly) override;
  int GetChangedByUser() const override;
  void SetChangedByUser(int changed) override;
  CWnd* GetContainer() const override;
  void SetContainer(CWnd* container) override;
  eState OnValidate(CString* message) override;
  int OnValidateEmpty() override;
  int ValidateIgnore() override;
  CWnd* GetWnd() override;
  void OnEmptyChanged() override;
  void OnDlgCtrlChildAdded(HWND child) override;

  // Validation through the current edit: 2 and FALSE without one.
  eState Validate(CString* message);
  int ValidateEmpty();

  CNvxEditSwitched& operator=(const CString& value) { SetString(value); return *this; }
  CNvxEditSwitched& operator=(const char* value) { SetString(value); return *this; }
  CNvxEditSwitched& operator=(short value) { SetShort(value); return *this; }
  CNvxEditSwitched& operator=(unsigned short value) { SetUshort(value); return *this; }
  CNvxEditSwitched& operator=(long value) { SetLong(value); return *this; }
  CNvxEditSwitched& operator=(unsigned long value) { SetUlong(value); return *this; }
  CNvxEditSwitched& operator=(int value) { SetInt(value); return *this; }
  CNvxEditSwitched& operator=(unsigned int value) { SetUint(value); return *this; }
  CNvxEditSwitched& operator=(float value) { SetFloat(value); return *this; }
  CNvxEditSwitched& operator=(double value) { SetDouble(value); return *this; }
  operator CString() { return GetString(); }
  operator short() { return GetShort(); }
  operator unsigned short() { return GetUshort(); }
  operator long() { return GetLong(); }
  operator unsigned long() { return GetUlong(); }
  operator int() { return GetInt(); }
  operator unsigned int() { return GetUint(); }
  operator float() { return GetFloat(); }
  operator double() { return GetDouble(); }

 protected:
  // Makes the type's edit when it has none yet and makes it current; FALSE for an unknown
  // type.
  virtual BOOL CreateEditField(eType type);
  virtual void DestroyEditFields();
  virtual void DetachEditFields();
  virtual BOOL SubclassDlgItemIntern(UINT id, QWidget* parent, BOOL switching);
  static void DestroyEditField(CNvxEdit* edit);
  static void ShowWindow(int show, CNvxEdit* edit);

 private:
  // The edit of a type, made (without a window, not current) when it has none yet.
  CNvxEdit& FieldMade(eType type);
  static CNvxEdit* NewField(eType type);
  static void UnbindField(CNvxEdit* edit);
  BOOL CurrentHasWindow() const;

  std::array<std::unique_ptr<CNvxEdit>, kTypeCount> m_apFields;
  eType m_eSwitchType = eSwitchNone;
  CNvxInputControl* m_pCurrentControl = nullptr;
  UINT m_nCtrlID = 0;
  QWidget* m_pParentWnd = nullptr;
  CNvxEdit* m_pCurrentEdit = nullptr;
  CNvxEditValue* m_pCurrentValueEdit = nullptr;
  HWND m_hWndCreated = nullptr;
  UINT m_nUnitAbbreviationID = 0;
  std::unique_ptr<CNvxEditInteger> m_pSpareInteger;
  std::unique_ptr<CNvxEditFloating> m_pSpareFloating;
};

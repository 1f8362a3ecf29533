#pragma once
// CNvxEditValueAngle: the value edit of an angle. The program sets and reads radians; the
// user sees and types the angle in the unit its unit settings select (10: follow the
// library-wide default angle unit; 11-18 a unit of its own). In degrees-minutes-seconds
// (12) and gon-c-cc (15) the edit is a compound control: its own text is a mask with the
// unit symbols and child fields for degrees, minutes, seconds and, for latitudes and
// longitudes, the hemisphere letter lie over the mask's digit groups
// (NvxEditValueAngleFields.cpp). Tab and Shift+Tab move into, through and out of the
// fields by Qt's focus chain (the angle edit itself takes no focus while they exist). In
// seconds-only mode the whole angle is one count of arc-seconds or milligon.

#include "Nvx/Dll/controls/NvxAngleEditLayout.h"
#include "Nvx/Dll/controls/NvxEditValue.h"

#include <QString>

#include <vector>

class CNvxEditInteger;
class CNvxEditString;

class NVX_API CNvxEditValueAngle : public CNvxEditValue {
  DECLARE_DYNCREATE(CNvxEditValueAngle)

 public:
  enum eSignType { eSignPlusMinus = 0, eSignNorthSouth = 1, eSignEastWest = 2 };
  enum eSetChildEditFocus { eFocusCurrent = 0, eFocusFirst = 1, eFocusLast = 2 };
  // The notification code the angle edit sends its parent when a field's text changed.
  static constexpr WORD kEditChange = 0x0300;
  // Two units in the last place inside a full turn.
  static constexpr double kFullTurn = 6.2831853071795845;

  class CNvxSubclassChildEdit;

  CNvxEditValueAngle();
  ~CNvxEditValueAngle() override;
  CNvxEditValueAngle(const CNvxEditValueAngle&) = delete;
  CNvxEditValueAngle& operator=(const CNvxEditValueAngle&) = delete;

  // 10 follows the default angle unit settings, 11-18 a unit of the edit's own; FALSE else.
  virtual BOOL SetUnit(UINT unit);
  virtual void SetSecOnly(BOOL secOnly);
  virtual BOOL GetSecOnly() const { return m_bSecOnly; }
  virtual void SetSignType(eSignType type);
  virtual eSignType GetSignType() const { return m_eSignType; }
  virtual BOOL CreateAdditionalEditFields(int unit);
  virtual BOOL AddAdditionalEditFields(CNvxEdit* field, DWORD style);
  virtual void DestroyAdditionalEditFields();
  virtual BOOL ActiveChildEdit() const { return !m_vecChildEdits.empty(); }
  virtual CNvxEdit* GetChildEditFocus() const;
  virtual void SetChildEditFocus(eSetChildEditFocus which);
  // The field whose window centre lies nearest to a point of the edit; -1 without fields.
  virtual int FindClosestChildEdit(const POINT& point) const;
  virtual BOOL IsChildEdit(CWnd* window) const;
  virtual void PrevChildEdit();
  virtual void NextChildEdit();
  virtual void OnRangeDegree(eSignType type, int unit, long& minimum, long& maximum);

  // Fields of the compound form (null without them).
  CNvxEditInteger* DegreesField() const { return m_pEditDegrees; }
  CNvxEditInteger* MinutesField() const { return m_pEditMinutes; }
  CNvxEditFloating* SecondsField() const { return m_pEditSeconds; }
  CNvxEditString* HemisphereField() const { return m_pEditHemisphere; }
  CNvxEdit* GetChildEditFromHwnd(HWND hwnd) const;
  // The unit the value is shown in now.
  long Unit() const;
  // The mask the edit shows while it has fields (empty otherwise).
  QString Mask() const;
  BOOL GetChildRect(const CRect& client, CRect& degrees, CRect& minutes, CRect& seconds, CRect& hemisphere);
  int GetMinEditWidth(HFONT font);
  void ToggleSign();
  void DisplayDmsValue(int sign, int degrees, int minutes, double seconds);

  BOOL SetDisplayFormat(UINT decimals) override;
  BOOL SetDisplayFormat(const CString&) override { return FALSE; }
  BOOL SetDisplayFormat(HINSTANCE, UINT) override { return FALSE; }
  BOOL SetInputFormat(UINT decimals) override;
  BOOL SetInputFormat(HINSTANCE, UINT) override { return FALSE; }
  BOOL SetInputFormat(const CString&) override { return FALSE; }
  BOOL SetRange(double minimum, double maximum) override;
  double GetValue() override;
  BOOL SetValue(double value) override;
  void GetRange(double& minimum, double& maximum) override;
  using CNvxEditValue::GetRange;
  void GetUnitAbbreviationText(CString& text) override;
  void SafeSetValue(double value) override;
  double ConvertStdTo(double value) override;
  double ConvertToStd(double value) override;
  void Empty() override;
  void DispatchSpinDeltapos(BOOL up, int delta) override;

  int SetupInlineRect(CRect& item, CRect& edit, HFONT font, unsigned long flags) override;
  int IsEmpty() override;
  int SetEmptyAllowed(int allowed) override;
  int SetReadOnlyMode(int readOnly) override;
  int GetChangedByUser() const override;
  eState OnValidate(CString* message) override;

  CNvxEditValueAngle& operator=(double value) { SetValue(value); return *this; }

 protected:
  // For the latitude and longitude edits: bound to their own value object (not yet built
  // when this runs); the range is theirs to set.
  explicit CNvxEditValueAngle(CNvxValueAngle* value);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void InitializeEdit() override;
  void OnEditChanged(UINT id) override;
  void OnSpinDeltapos(BOOL up, int delta) override;
  void ShowDisplayValue() override;
  void ShowInputValue() override;
  eState InternalValidate(double value, CString* message) override;
  using CNvxEditValue::InternalValidate;
  // WM_NVX_UNIT_CHANGED_ANGLE: old unit, new unit.
  virtual LRESULT OnUnitChangedAngle(WPARAM oldUnit, LPARAM newUnit);
  virtual BOOL OnUnitChangedAngleInternal(UINT oldUnit, UINT newUnit);
  CNvxValueAngle* AngleValue() const { return m_pValueAngle; }

 private:
  friend class CNvxSubclassChildEdit;
  class FocusFilter;

  static void InitializeStrings();
  void UpdateRange(UINT oldUnit, UINT newUnit, bool direct);
  // The fields again after a unit, mode or sign change (none in seconds-only mode).
  void RecreateFields();
  double ComposeDisplayNumber();
  void SplitIntoFields(double standard);
  void LayoutFields();
  // A field's text changed: the parent hears of one change of the angle edit.
  void OnFieldChanged(CNvxEdit* field);
  void OnFieldFocused(CNvxEdit* field);
  // Posts the empty notice when a field's text made the angle edit (not) empty.
  void NoticeFieldEmptiness(CNvxEdit* field);
  // Width of the mask's first characters where the edit draws its text.
  int MaskWidthUpTo(int characters) const;
  void SetMaskText();

  CNvxValueAngle m_valueAngle;
  CNvxValueAngle* m_pValueAngle;
  BOOL m_bDefaultUnitSettings = TRUE;
  BOOL m_bMaskTextLocked = FALSE;
  BOOL m_bSecOnly = FALSE;
  eSignType m_eSignType = eSignPlusMinus;
  CNvxEditInteger* m_pEditDegrees = nullptr;
  CNvxEditInteger* m_pEditMinutes = nullptr;
  CNvxEditFloating* m_pEditSeconds = nullptr;
  CNvxEditString* m_pEditHemisphere = nullptr;
  std::vector<CNvxEdit*> m_vecChildEdits;
  std::vector<CNvxSubclassChildEdit*> m_vecChildHooks;  // owned
  int m_nChildEditFocus = -1;
  UINT m_nMaskId = 0;
  UINT m_nSecondsDisplayDecimals = 0xFFFFFFFF;
  UINT m_nSecondsInputDecimals = 0xFFFFFFFF;
  bool m_bWasEmpty = true;
  FocusFilter* m_pFocusFilter = nullptr;

 public:
  static CString m_strUnitAbbrNorth;
  static CString m_strUnitAbbrSouth;
  static CString m_strUnitAbbrEast;
  static CString m_strUnitAbbrWest;
  static CString m_strUnitAbbrSeconds;
  static CString m_strUnitAbbrMgons;
  static CString m_strMaskDMS_PlusMinus;
  static CString m_strMaskGons_PlusMinus;
  static CString m_strMaskDMS_NorthSouth_EastWest;
  static CString m_strMaskGons_NorthSouth_EastWest;
};

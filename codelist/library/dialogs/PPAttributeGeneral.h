#pragma once
// The attribute sheet's general page: name, attribute type, value type and value region,
// and the default value in an edit (regions None and Range) or a drop-down list (Choice
// List). A change of value type or region throws away the value list and the default,
// after a warning the user can cancel when the stored attribute has any.

#include "maker/uxk002/DialogEx.h"
#include "maker/uxk002/PropertyPageEx.h"

#include <string>

class CPSAttribute;
class QComboBox;

// Child 0: the default value as a picture edit (1022).
class CDlgDefaultValueEdit : public CDialogEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 144 };
  enum : int { IDC_DEFAULT = 1022 };
  CDlgDefaultValueEdit() : CDialogEx(IDD, nullptr) {}

  bool OnEnableOk() override { return true; }
  bool ApplyMask();
  void SetupEdit();
  void ReadEdit();
  // A typed number that is incomplete or outside the range the sheet gives the default (the
  // two bounds of a range, the template's limits of the value type for region None) is
  // refused with the edit's range message and the focus goes back to it: true then.
  bool RefuseDefaultOutsideRange();
  void OnSetFocusDefault();
  CPicEdit* Edit() const { return m_pEditDefault; }

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  long OnNotifyInvalidNumber(CPicEdit* edit, QWidget* focusTarget) override;
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  void Lock(bool allowed, bool locked) {
    if (allowed) m_pEditDefault->ReadOnly(locked);
  }
  void NumericMask();
  // The bounds the sheet gives a numeric default; false when it gives none.
  bool DefaultBounds(double& lower, double& upper) const;

  CPicEdit* m_pEditDefault = nullptr;
  CPSAttribute* m_pPSAttribute = nullptr;
};

// Child 1: the default value chosen from the choice list (1023).
class CDlgDefaultValueCombo : public CDialogEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 145 };
  enum : int { IDC_DEFAULT_COMBO = 1023 };
  CDlgDefaultValueCombo() : CDialogEx(IDD, nullptr) {}
  QComboBox* Combo() const;

 protected:
  void BuildTemplate() override;
};

class CPPAttributeGeneral : public CPropertyPageEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 106 };
  enum : int {
    IDC_NAME = 1013,
    IDC_NAME_LABEL = 1014,
    IDC_ATTR_TYPE_LABEL = 1015,
    IDC_ATTR_TYPE = 1008,
    IDC_VALUE_TYPE = 1009,
    IDC_VALUE_REGION = 1010,
    IDC_DEFAULT_PLACE = 1020,
  };

  CPPAttributeGeneral() : CPropertyPageEx(IDD) { SetCaption(QStringLiteral("General status")); }

  virtual void InitializeFromSheet();
  bool OnSetActive() override;
  bool OnKillActive() override;
  void OnOK() override;
  bool OnEnableOk() override;

  void OnChangeName();
  void OnSelChangeAttrType();
  void OnSelChangeValueType();
  void OnSelChangeValueRegion();

  QComboBox* AttrTypeCombo() const { return m_comboAttrType; }
  QComboBox* ValueTypeCombo() const { return m_comboValueType; }
  QComboBox* ValueRegionCombo() const { return m_comboValueRegion; }
  CDlgDefaultValueEdit& DefaultEdit() { return m_dlgDefaultValueEdit; }
  CDlgDefaultValueCombo& DefaultCombo() { return m_dlgDefaultValueCombo; }
  QSize CreatedSize() const { return m_sizeCreate; }

 protected:
  void BuildTemplate() override;
  int OnCreate() override;
  bool OnInitDialog() override;

 private:
  void SetAttributeType(const std::string& type);
  void SetValueType(const std::string& type);
  void SetValueRegion(const std::string& region, const std::string& defaultValue);
  void FillDefaultValueCombo();
  void ReadDefaultValueCombo();
  void ApplyTemplateSwitches();
  // The warning before the value list and default are thrown away: true to go on.
  bool ConfirmLoss(const char* boxName, bool noneWarns);

  QComboBox* m_comboValueType = nullptr;
  QComboBox* m_comboValueRegion = nullptr;
  QComboBox* m_comboAttrType = nullptr;
  QSize m_sizeCreate;
  CDlgDefaultValueEdit m_dlgDefaultValueEdit;
  CDlgDefaultValueCombo m_dlgDefaultValueCombo;
  CPicEdit* m_pEditName = nullptr;
  CPSAttribute* m_pPSAttribute = nullptr;
};

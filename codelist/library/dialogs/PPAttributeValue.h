#pragma once
// The attribute sheet's value page: the values of a choice list in an editable list box,
// or the two bounds of a range. Add, Delete, Up and Down send the list-box editor's
// commands to every window inside the page. Leaving the page gives the list back to the
// sheet and drops a default that no longer fits it.

#include "maker/uxk002/DialogEx.h"
#include "maker/uxk002/PropertyPageEx.h"

#include <memory>
#include <string>
#include <vector>

class CPPAttributeValue;
class CPSAttribute;
class QPushButton;
class SECListBoxEditorEx;

class CDlgValueChoicelist : public CDialogEx {
  Q_OBJECT

 public:
  using StringArray = std::vector<std::string>;
  enum : unsigned { IDD = 108 };
  enum : int { IDC_LIST = 1019 };

  CDlgValueChoicelist();
  ~CDlgValueChoicelist() override;

  void SetValues(const StringArray& values);
  void GetValues(StringArray& out);
  void ConfigureForType(const std::string& valueType);
  bool IsDuplicate(const std::string& text, const StringArray& list) const;
  static void NormalizeReal(std::string& text);
  void SetPage(CPPAttributeValue* page) { m_pPPValue = page; }
  SECListBoxEditorEx* Editor() const { return m_pListBoxEditor.get(); }

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;

 private:
  std::unique_ptr<SECListBoxEditorEx> m_pListBoxEditor;
  CPPAttributeValue* m_pPPValue = nullptr;
  int m_bRealValues = 0;
};

class CDlgValueRange : public CDialogEx {
  Q_OBJECT

 public:
  using StringArray = std::vector<std::string>;
  enum : unsigned { IDD = 107 };
  enum : int { IDC_FROM = 1017, IDC_TO = 1018 };

  CDlgValueRange() : CDialogEx(IDD, nullptr) {}
  void SetRange(const StringArray& list);
  void GetRange(StringArray& out);
  void ConfigureForType(const std::string& valueType);
  void SetPage(CPPAttributeValue* page) { m_pPPValue = page; }
  CPicEdit* FromEdit() const { return m_pEditFrom; }
  CPicEdit* ToEdit() const { return m_pEditTo; }

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;

 private:
  CPicEdit* m_pEditFrom = nullptr;
  CPicEdit* m_pEditTo = nullptr;
  CPPAttributeValue* m_pPPValue = nullptr;
};

class CPPAttributeValue : public CPropertyPageEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 147 };
  enum : int { IDC_PLACE = 1024, IDC_ADD = 1087, IDC_DELETE = 1088, IDC_UP = 1089, IDC_DOWN = 1090 };

  CPPAttributeValue() : CPropertyPageEx(IDD) { SetCaption(QString::fromUtf8("Attribute value：")); }

  bool OnSetActive() override;
  bool OnKillActive() override;
  void OnOK() override;
  bool OnEnableOk() override;

  CPSAttribute* AttributeSheet() const { return m_pPSAttribute; }
  CDlgValueChoicelist& Choicelist() { return m_dlgChoicelist; }
  CDlgValueRange& Range() { return m_dlgRange; }
  QSize CreatedSize() const { return m_sizeCreate; }

 protected:
  void BuildTemplate() override;
  int OnCreate() override;
  bool OnInitDialog() override;

 private:
  void ReconcileDefaultValue();
  void ShowButtons(bool show);

  QPushButton* m_btnAdd = nullptr;
  QPushButton* m_btnDelete = nullptr;
  QPushButton* m_btnUp = nullptr;
  QPushButton* m_btnDown = nullptr;
  CDlgValueChoicelist m_dlgChoicelist;
  QSize m_sizeCreate;
  CDlgValueRange m_dlgRange;
  CPSAttribute* m_pPSAttribute = nullptr;
};

#pragma once
// CDlgCode: creates or edits the object manager's current code — code id, short cut
// ("Hot keys：", 0 to 99), object type and description — within the template's limits.
// OK is enabled only for a code id unique across all layers (any case) and a free short
// cut. OK checks every update before applying any: a refusal changes nothing and keeps the
// dialog open.

#include "maker/uxk002/DialogEx.h"

#include <string>

class CCLObjectManager;
class QComboBox;

class CDlgCode : public CDialogEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 151 };
  enum : int { IDC_CODE_ID = 1029, IDC_DESCRIPTION = 1030, IDC_SHORT_CUT = 1076, IDC_OBJECT_TYPE = 1077 };

  CDlgCode(CCLObjectManager& manager, QWidget* parent);
  explicit CDlgCode(QWidget* parent);

  int DoModal() override;
  bool OnEnableOk() override;
  void OnChangeCodeId() { EnableOkButton(); }
  void OnChangeShortCut() { EnableOkButton(); }
  void OnSelChangeObjecttype();

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string PointText() const;
  void SelectObjectType(const std::string& type);
  // Whether the manager would refuse one of the four updates.
  bool WouldRefuse(const std::string& codeId, const std::string& description) const;

  CPicEdit* m_pEditCodeId = nullptr;
  CPicEdit* m_pEditDescription = nullptr;
  CPicEdit* m_pEditShortCut = nullptr;
  QComboBox* m_pComboObjectType = nullptr;
  CCLObjectManager* m_pCLObjectManager = nullptr;
};

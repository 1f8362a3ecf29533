#pragma once
// CDlgCodelistType: picks a code-list template: an instrument class, then one of the
// code-list types the template file lists for it. The result is "<class>_<type>", the name
// under which the template file knows the template; the last choice is remembered in the
// program's profile.

#include "maker/uxk002/DialogEx.h"

#include <string>
#include <vector>

class CKDRDefaultValues;
class QComboBox;
class QListWidget;

class CDlgCodelistType : public CDialogEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 213 };
  enum : int { IDC_CLASSES = 1078, IDC_TYPES = 1079 };

  CDlgCodelistType(const CKDRDefaultValues* defaultValues, QWidget* parent = nullptr);
  int DoModal() override;
  // Engine text; empty when nothing is chosen.
  const std::string& GetSelectedTemplate() const { return m_strSelectedTemplate; }
  bool OnEnableOk() override;

  void OnSelChangeClasses();
  void OnChangeCodelistType() { EnableOkButton(); }
  void OnDblclkLbCodelisttype() { OnOK(); }

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ReadClasses();
  void ReadCodelistTypes();
  // The entries of a comma-separated template value (split at each comma, not trimmed).
  std::vector<std::string> ReadList(const std::string& section) const;

  const CKDRDefaultValues* m_pDefaultValues;
  std::vector<std::string> m_astrClasses;
  std::string m_strClass;
  std::vector<std::string> m_astrTypes;
  std::string m_strSelectedTemplate;
  QComboBox* m_pComboClasses = nullptr;
  QListWidget* m_pListTypes = nullptr;
};

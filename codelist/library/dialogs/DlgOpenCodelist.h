#pragma once
// CDlgOpenCodelist: chooses code lists to open: the code lists registered in the office
// database (whose files still exist) by name, or code-list database files elsewhere through
// "View". The result is a list of database file paths (engine text).

#include "maker/uxk002/CustomFileDialog.h"
#include "maker/uxk002/DialogEx.h"

#include <string>
#include <vector>

class QListWidget;

// The file dialog of "View": several existing code-list or control database files.
class CDlgOpenCodelistBrowse : public CCustomFileDialog {
  Q_OBJECT

 public:
  CDlgOpenCodelistBrowse(const QString& filter, QWidget* parent);
};

class CDlgOpenCodelist : public CDialogEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 215 };
  enum : int { IDC_LIST = 1080, IDC_BROWSE = 1081 };

  explicit CDlgOpenCodelist(QWidget* parent = nullptr);
  ~CDlgOpenCodelist() override;
  int DoModal() override;
  const std::vector<std::string>& GetFileToOpen() const { return m_FileToOpen; }
  bool OnEnableOk() override;

  void OnPbBrowseOpenCodelists();
  void OnSelchangeLbOpenCodelists() { EnableOkButton(); }
  void OnDblclkLbOpenCodelists() { OnOK(); }
  void OnSelcancelLbOpenCodelists() {}

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  // Its template leads with OK and Cancel, then the list and "View".
  bool ButtonsLeadTabOrder() const override { return true; }
  void OnOK() override;
  // Runs the browse dialog; the chosen paths (UTF-8), none on Cancel.
  virtual std::vector<QString> Browse();

 private:
  QListWidget* m_pList = nullptr;
  std::vector<std::string> m_Paths;
  std::vector<std::string> m_Names;
  std::vector<std::string> m_FileToOpen;
};

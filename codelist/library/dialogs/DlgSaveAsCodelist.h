#pragma once
// CDlgSaveAsCodelist: saves the object manager's current code list under a name and in a
// folder the user enters. Under the same name (in any case) the list is saved there; under
// another name a copy is saved and becomes the current code list in the original's place
// (whose file stays). The folder is kept as typed and remembered in the program's profile.

#include "maker/uxk002/DialogEx.h"

class CCLObjectManager;

class CDlgSaveAsCodelist : public CDialogEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 203 };
  enum : int { IDC_NAME = 1056, IDC_FOLDER = 1057 };

  explicit CDlgSaveAsCodelist(CCLObjectManager& manager, QWidget* parent = nullptr);
  ~CDlgSaveAsCodelist() override;
  int DoModal() override;
  bool OnEnableOk() override;
  void OnChangeName() { EnableOkButton(); }
  void OnChangeFolder() { EnableOkButton(); }

 protected:
  explicit CDlgSaveAsCodelist(QWidget* parent = nullptr);
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  bool IsCodelistNameValid();
  bool IsFolderValid();
  bool SaveCodelist();
  bool CopyAndSaveCodelist();
  // The trimmed name and folder as engine text; false (after the message) when the folder
  // holds characters code page 936 cannot store.
  bool Entered(std::string& name, std::string& folder);

  CPicEdit* m_pEditName = nullptr;
  CPicEdit* m_pEditFolder = nullptr;
  CCLObjectManager* m_pCLObjectManager = nullptr;
};

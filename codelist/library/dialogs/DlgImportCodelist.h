#pragma once
// CDlgImportCodelist: the open-file dialog that imports an interchange file (or an older
// .cde code list) into a code-list database file in the program's private temporary
// folder, which the caller then loads. The dialog owns that file and deletes it when it
// goes. CDlgImportCodelistWrapper owns one such dialog for host programs.

#include "maker/uxk002/CustomFileDialog.h"

#include <memory>
#include <string>

class CDlgImportCodelist : public CCustomFileDialog {
  Q_OBJECT

 public:
  // kind 1 interchange files, 2 older code lists, others interchange files; folder unused.
  CDlgImportCodelist(int kind, const std::string& folder, QWidget* parent = nullptr);
  ~CDlgImportCodelist() override;

  // Converts the chosen file into GetImportedPath(); asks before replacing a file there.
  // A refused replacement or a failed conversion (shown) leaves GetImportedPath() empty.
  virtual void ImportSelectedFile();
  // The database file of the import (engine text); empty when nothing was imported.
  virtual std::string GetImportedPath() const;
  virtual bool DeleteImportedFile();

 protected:
  int OnFileNameOK() override;
  bool OnInitCustomFileDialog() { return CCustomFileDialog::OnInitDialog(); }

 private:
  std::string targetFolder_;
  int kind_;
};

class CDlgImportCodelistWrapper {
 public:
  explicit CDlgImportCodelistWrapper(QWidget* parent = nullptr);
  ~CDlgImportCodelistWrapper();
  CDlgImportCodelistWrapper(const CDlgImportCodelistWrapper&) = delete;
  CDlgImportCodelistWrapper& operator=(const CDlgImportCodelistWrapper&) = delete;
  CDlgImportCodelist* operator->() { return dialog_.get(); }
  const CDlgImportCodelist* operator->() const { return dialog_.get(); }

 private:
  std::unique_ptr<CDlgImportCodelist> dialog_;
};

#pragma once
// CDlgImportCodelist: the open-file dialog that imports an interchange file (or an older
// .cde code list) into a code-list database file of its own, in a private folder the dialog
// makes for that import (so two sources of one name never share a file), which the caller
// then loads. The dialog owns that file and its folder and deletes them when it goes. The
// source is read by the bytes of the name chosen (a name or folder in GBK bytes too); a
// source whose name cannot name a code list (no GBK text, a '\' in it) is refused with its
// reason before anything is written. What the user reads names the source and the list,
// never the private file.
// CDlgImportCodelistWrapper owns one such dialog for host programs.

#include "maker/uxk002/CustomFileDialog.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform::fs {
class TempFolder;
}

class CDlgImportCodelist : public CCustomFileDialog {
  Q_OBJECT

 public:
  // kind 1 interchange files, 2 older code lists, others interchange files; folder unused.
  CDlgImportCodelist(int kind, const std::string& folder, QWidget* parent = nullptr);
  ~CDlgImportCodelist() override;

  // Converts the chosen file into GetImportedPath(); asks before replacing a file there.
  // A refused replacement, a name that cannot name a code list or a failed conversion (each
  // shown) leaves GetImportedPath() empty.
  virtual void ImportSelectedFile();
  // The database file of the import (engine text); empty when nothing was imported.
  virtual std::string GetImportedPath() const;
  virtual bool DeleteImportedFile();
  // The file chosen to import, by its bytes.
  std::filesystem::path GetSourcePath() const { return GetPath(); }

 protected:
  int OnFileNameOK() override;
  bool OnInitCustomFileDialog() { return CCustomFileDialog::OnInitDialog(); }

 private:
  // The engine text of the name the code list takes from its source; none when the
  // source's name is no GBK text.
  std::optional<std::string> ImportedTitle() const;
  // Why the chosen source cannot name a code list (its name holds a '\', which every drive
  // path of the list would read as a separator, or text GBK cannot hold); empty when it can.
  std::string UnnamableSource() const;
  void ReportRefusal(const std::string& reason) const;
  // reason with the private folder named nowhere: its file reads as the list it holds.
  std::string WithoutPrivateFile(std::string reason) const;

  std::unique_ptr<platform::fs::TempFolder> privateFolder_;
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

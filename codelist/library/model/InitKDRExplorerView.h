#pragma once
// The start options a host hands the explorer view, and the link back to that view through
// which the object manager reaches the view's document, tree and right-hand pane.

#include <string>
#include <vector>

// The framework's document (platform/ui), named as the framework names it.
namespace platform::ui {
class Document;
}
using CDocument = platform::ui::Document;
class CKDRTreeView;

// What the object manager asks of the explorer view that owns it; the explorer view
// implements it.
class CKDRExplorerViewPort {
 public:
  virtual ~CKDRExplorerViewPort() = default;
  // Sets the title of the view's document; false when the view has no document.
  virtual bool SetDocumentTitle(const std::string& title) = 0;
  virtual CDocument* GetDocument() const = 0;
  virtual CKDRTreeView* GetKDRTreeView() const = 0;
  // Passes the flag to the pane shown in the right half; false when none is shown.
  virtual bool SetSpreadFlag(int flag) = 0;
  // The file of a code list just saved (its disk path) joins the program's recent files.
  virtual void AddToRecentFileList(const std::string& /*diskPath*/) {}
  // Whether the program shows the file at diskPath in one of its windows.
  virtual bool IsFileOpen(const std::string& /*diskPath*/) const { return false; }
};

class CInitKDRExplorerView {
 public:
  explicit CInitKDRExplorerView(bool openExistingCodelists = false, bool singleCodelistView = true,
                                const std::vector<std::string>& codelistPaths = {})
      : openExistingCodelists_(openExistingCodelists),
        singleCodelistView_(singleCodelistView),
        codelistPaths_(codelistPaths) {}
  CInitKDRExplorerView(const CInitKDRExplorerView&) = default;
  CInitKDRExplorerView& operator=(const CInitKDRExplorerView&) = default;
  virtual ~CInitKDRExplorerView() = default;

  bool GetOpenExistingCodelists() const { return openExistingCodelists_; }
  void SetOpenExistingCodelists(bool open) { openExistingCodelists_ = open; }
  bool GetIsSingleCodelistView() const { return singleCodelistView_; }
  void SetIsSingleCodelistView(bool single) { singleCodelistView_ = single; }
  const std::vector<std::string>& GetCodelistPathes() const { return codelistPaths_; }
  void SetCodelistPathes(const std::vector<std::string>& paths) { codelistPaths_ = paths; }
  CKDRExplorerViewPort* GetCKDRExplorerView() { return explorerView_; }
  const CKDRExplorerViewPort* GetCKDRExplorerView() const { return explorerView_; }
  void SetCKDRExplorerView(CKDRExplorerViewPort* view) { explorerView_ = view; }

 private:
  bool openExistingCodelists_;
  bool singleCodelistView_;
  std::vector<std::string> codelistPaths_;
  CKDRExplorerViewPort* explorerView_ = nullptr;
};

#pragma once
// CKDRNeskDoc: one code-list window's document. It owns no code-list data: it carries the
// file name and the title, and keeps how its explorer is to start (a new code list, or the
// file opened) until the view exists; the view starts the explorer with it at its first
// update. "New" is taken here and does nothing while a code-list window is active; save,
// save as, print and page setup go to the window's focused code-list pane.

#include "codelist/library/model/InitKDRExplorerView.h"
#include "platform/ui/Document.h"

#include <string>

class CChildFrame;
class CKDRExplorerView;
class CKDRTreeView;

class CKDRNeskDoc : public platform::ui::Document {
  Q_OBJECT

 public:
  CKDRNeskDoc();

  bool OnNewDocument() override;
  bool OnOpenDocument(const std::string& path) override;
  // The title, then the caption of the active child frame.
  void SetTitle(const QString& title) override;

  // The explorer view (the program's view among the explorer's panes), else null.
  CKDRExplorerView* ExplorerView() const;
  virtual CKDRTreeView* GetKDRTreeView() const;
  // The child frame that shows the explorer, else null.
  CChildFrame* Frame() const;

  // Starts the explorer of view as the last New or Open asked (an opened file is loaded),
  // before the explorer's first update. False when it does not start or the file does not
  // load.
  bool StartExplorer(CKDRExplorerView& view);
  // After the first update: a new window begins the library's code-list creation (posted).
  void BeginNewCodelist(CKDRExplorerView& view);
  bool IsOpenExisting() const { return m_bOpenExisting; }

  // The next new document starts on an import instead of a new code list: its list loaded
  // from the import's private file (engineFile, the library's text) as a new list, the
  // document titled title (the source's name) and showing no file until it is saved.
  static void StartNextOnImport(const std::string& engineFile, const QString& title);
  // The import's private file (engine text) a document started on; empty for any other.
  const std::string& ImportedFile() const { return m_strImportedFile; }

 protected:
  // Nothing is read: the file must only be a readable regular file.
  bool ReadFile(const std::string& path, std::string& error) override;

 private:
  bool m_bOpenExisting = false;
  std::string m_strOpenPath;
  std::string m_strImportedFile;
};

#pragma once
// CKDRNeskView: the code-list window's view, the library's explorer. At its first update it
// starts the explorer as its document asks (a window whose code list does not load closes);
// it draws nothing itself, makes the file the library saved its document's file (and a recent
// file), and tells the library which files the program's windows show.

#include "codelist/library/views/KDRExplorerView.h"

class CKDRNeskView : public CKDRExplorerView {
  Q_OBJECT

 public:
  CKDRNeskView();

  void OnInitialUpdate() override;
  // path: the disk path of the file saved. The saved file becomes the document's:
  // the window shows the file its code list was last written to.
  void AddToRecentFileList(const std::string& path) override;
  // Whether a window of the program shows the file (Application::FindOpenDocument).
  bool IsFileOpen(const std::string& path) const override;
  // Whether the explorer started at the first update.
  bool IsStarted() const { return m_bStarted; }

 private:
  bool m_bStarted = false;
};

#pragma once
// CKDRNeskView: the code-list window's view, the library's explorer. At its first update it
// starts the explorer as its document asks (a window whose code list does not load closes);
// it draws nothing itself and hands the files the library reports to the recent-file list.

#include "codelist/library/views/KDRExplorerView.h"

class CKDRNeskView : public CKDRExplorerView {
  Q_OBJECT

 public:
  CKDRNeskView();

  void OnInitialUpdate() override;
  // gbkPath: the library's path, in its code page.
  void AddToRecentFileList(const std::string& gbkPath) override;
  // Whether the explorer started at the first update.
  bool IsStarted() const { return m_bStarted; }

 private:
  bool m_bStarted = false;
};

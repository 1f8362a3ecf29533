#pragma once
// CFileSearchWnd: the small window shown while a folder is scanned for upload files (template
// 180, "搜寻文件"): the name of the file being examined and a bar that steps once per file.
// The scanning caller drives both and destroys the window when the scan ends.

#include "maker/uxk002/DialogEx.h"
#include "platform/ui/winapi/WinTypes.h"

#include <QPointer>

#include <QProgressBar>

class CFileSearchWnd : public CDialogEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 180 };
  enum ControlId : int { IDC_FILE_NAME = 1156, IDC_SEARCH_BAR = 1158 };

  CFileSearchWnd();
  ~CFileSearchWnd() override;

  // Under owner when it is a live window, else under the application's main window.
  bool Create(HWND owner);
  QProgressBar* SearchBar() const { return bar_; }

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;

 private:
  QPointer<QProgressBar> bar_;
};

#pragma once
// CDeleteProgramDlg (template 105, "删除程序"): lists the application programs on the
// instrument ("name V major.minor") and deletes the selected ones, each as one step of the
// progress dialog. Families 0 and 1 only; no programs at all ends the dialog with -1 after
// message 61213, a connection that failed (shown by the engine) or was cancelled without it;
// a list whose reading was cancelled (the progress window shows the reading, with Cancel) says
// in the caption that it holds only part of the programs. Every connection, the listing's and
// each deletion's, waits behind the wait box with Cancel; the listing and the deletions run on
// the worker, each with its own engine.

#include "software-upload/application/windows/DeletionDialog.h"

class CDeleteProgramDlg : public CDeletionDialog {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 105 };
  enum ControlId : int { IDC_PROGRAMS = 1005, IDC_DELETE = 1165, IDC_CANCEL = 1166 };

  explicit CDeleteProgramDlg(QWidget* parent = nullptr, const CFenloDoc* document = nullptr);

  // The program's name in an entry: its text up to the first blank.
  static std::string ProgramName(const std::string& entry);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
};

#pragma once
// CDeleteCharSetDlg (template 114, "删除字体"): offers the character-set table's entries
// except ids 0 and 1 and deletes every table entry whose name equals a selected one; a set a
// language uses takes that language with it (slot 0 too). It needs an open connection, which
// its opener holds; the table is read on a worker under a progress window with Cancel. A
// reading cut short (cancelled, or reported naming the port) and a failing deletion end the
// dialog with Cancel.

#include "software-upload/application/windows/DeletionDialog.h"

class CDeleteCharSetDlg : public CDeletionDialog {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 114 };
  enum ControlId : int { IDC_CHARSETS = 1022, IDC_DELETE = 1167, IDC_CANCEL = 4 };

  explicit CDeleteCharSetDlg(QWidget* parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  // Deletes the character set and the languages that use it; false on a failure.
  static bool DeleteCharSet(unsigned char id);
};

#pragma once
// CDeleteLanguageDlg (template 112, "删除语言"): offers the languages of slots 1 and 2 (the
// first language, slot 0, never) and deletes the selected ones. It needs an open connection,
// which its opener holds; the slots are read on a worker under a progress window with Cancel.
// No deletable language: message 61260 and Cancel. A reading cut short (cancelled, or
// reported naming the port) and a failing deletion end the dialog with Cancel.

#include "software-upload/application/windows/DeletionDialog.h"

#include <array>

class CDeleteLanguageDlg : public CDeletionDialog {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 112 };
  enum ControlId : int { IDC_LANGUAGES = 1020, IDC_DELETE = 3, IDC_CANCEL = 1168 };

  struct LanguageSlot {
    unsigned char slot = 255;  // 255: no language
    char name[20] = {};
  };

  explicit CDeleteLanguageDlg(QWidget* parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::array<LanguageSlot, 3> table_;
};

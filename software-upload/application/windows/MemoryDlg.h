#pragma once
// CMemoryDlg (template 141, "内存管理"): the instrument's program memory (total, used, free,
// largest free block, in bytes) and the choice to reorganise it or to reinitialise it (which
// deletes every application program). Families 0, 1 and 4. Its engine lives as long as the
// dialog (a new one after a cancelled connection) and works on the worker; its connections,
// at opening and at Apply, wait behind the wait box with Cancel. A connection or status
// failure, or a Cancel, at opening ends the dialog with -1 before it is shown; at Apply it
// ends the action, the dialog staying open with its figures.

#include "software-upload/application/windows/FenloDialog.h"

#include <QPointer>
#include <cstdint>
#include <memory>

class QRadioButton;

namespace upload {
class CUploadEngine;
}

class CMemoryDlg : public CFenloDialog {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 141 };
  enum ControlId : int {
    IDC_REORGANISE = 1067,
    IDC_REINITIALISE = 1068,
    IDC_APPLY = 1069,
    IDC_TOTAL = 1140,
    IDC_USED = 1141,
    IDC_FREE = 1142,
    IDC_LARGEST = 1143,
  };

  explicit CMemoryDlg(QWidget* parent = nullptr, const CFenloDoc* document = nullptr);
  ~CMemoryDlg() override;

  // The engine's message for code with caption, the engine's own last code kept.
  static void ReportCode(upload::CUploadEngine& engine, int code, const std::string& caption);

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnApply();

 private:
  bool workingFamily() const;
  void showFigures(std::uint32_t used, std::uint32_t free, std::uint32_t largest);

  std::unique_ptr<upload::CUploadEngine> engine_;
  QPointer<QRadioButton> reorganise_;
  QPointer<QRadioButton> reinitialise_;
};

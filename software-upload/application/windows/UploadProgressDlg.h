#pragma once
// CUploadProgressDlg: the modeless progress dialog over the main view while the program talks
// to an instrument (template 107, "正在上载..."): four panels that exclude each other (the bar
// with its percent figure, and the pictures for connecting, erasing and working), the current
// item's text and Cancel. Cancel never closes it: it sends WM_CANCEL_UPLOAD (wParam 2) to the
// owner view, which asks the running engine to stop. The dialog knows nothing of
// instruments; the engine's reporter drives it (QueuedProgressSink.h).

#include "maker/uxk002/DialogEx.h"

#include <QPointer>
#include <cstdint>
#include <string>

class QLabel;
#include <QProgressBar>

inline constexpr unsigned WM_START_UPLOAD = 0x405;
inline constexpr unsigned WM_CANCEL_UPLOAD = 0x40A;

class CUploadProgressDlg : public CDialogEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 107 };
  enum ControlId : int {
    IDC_ITEM_TEXT = 1011,
    IDC_PROGRESS = 1135,
    IDC_ERASING = 1136,
    IDC_WORKING = 1137,
    IDC_CONNECTING = 1138,
    IDC_PERCENT = 1159,
  };

  // ownerView: the view told of Cancel; may be null (Cancel then does nothing).
  explicit CUploadProgressDlg(QWidget* ownerView);
  ~CUploadProgressDlg() override;

  // The modeless window, under the application's main window.
  bool Create();
  void SetBarMode() { barMode_ = true; }
  // A step starts: total is the end position; text: UTF-8 (a file's name as the file system holds it, or a decoded engine text); the
  // part after its last backslash is shown; nullptr shows the wait text.
  void SetProgress(int total, const char* text);
  // Moves the bar while the bar panel shows: percent = position × 100 / (total + 1).
  void StepProgress(int position);
  void ShowBarPanel(bool shown);
  void ShowSecondPanel(bool shown);
  void ShowFilePanel(bool shown);
  void ShowThirdPanel(bool shown);
  void EnableCancel(bool enabled);

  bool BarMode() const { return barMode_; }
  QProgressBar* Bar() const { return bar_; }
  const std::string& ItemText() const { return itemText_; }
  std::uint32_t StartTime() const { return startTime_; }

  static int Percent(int position, int total);

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void OnCancel() override;

 private:
  void showControl(int id, bool shown);

  QPointer<QWidget> owner_;
  QPointer<QProgressBar> bar_;
  // The band under the item text where the bar or one picture shows, centred, at one height
  // whichever shows, so the window keeps its size from step to step.
  QPointer<QWidget> panel_;
  int total_ = 1;
  bool barMode_ = false;
  std::string itemText_;
  std::uint32_t startTime_ = 0;
};

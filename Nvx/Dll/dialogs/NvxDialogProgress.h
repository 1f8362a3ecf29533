#pragma once
// CNvxDialogProgress: the modeless progress window of long operations run on the GUI
// thread: a bar, a one-line comment, an optional Abort button that counts clicks while the
// caller is busy (CNvxButtonEvent) and, in styles 1 to 3, a child dialog area above the bar.
// The caller owns the object: View opens it, StepIt and Comment advance it, CheckAbort
// polls the Abort clicks, Destroy closes it (and View may open it again).
// StepIt, Comment, ShowWindow and CheckAbort pump the Abort button's input alone while an
// abort event is given; other input and the button's click command wait for the event loop.

#include "Nvx/Dll/NvxString.h"
#include "Nvx/Dll/dialogs/NvxButtonEvent.h"
#include "Nvx/Dll/dialogs/NvxDialog.h"

#include <QPointer>

#include <atomic>
#include <memory>

class QLabel;
class QProgressBar;

namespace platform::process {
class Event;
}

class NVX_API CNvxDialogProgress : public CNvxDialog {
  DECLARE_DYNCREATE(CNvxDialogProgress)

 public:
  enum eStyles { eNoChild = 0, eSmallChild = 1, eMediumChild = 2, eLargeChild = 3 };
  enum : UINT { IDC_COMMENT = 26500, IDC_PROGRESS = 26503, IDC_ABORT = 26506, IDC_CHILD_AREA = 26524 };

  explicit CNvxDialogProgress(QWidget* parent = nullptr, QWidget* centerWnd = nullptr);
  ~CNvxDialogProgress() override;
  CNvxDialogProgress(const CNvxDialogProgress&) = delete;
  CNvxDialogProgress& operator=(const CNvxDialogProgress&) = delete;

  // Values outside 0 to 3 select 0; used by the next View that makes the window.
  void ProgressStyle(int style);
  eStyles ProgressStyle() const { return m_eStyle; }
  // Opens the window (or, when it exists, sets a non-empty caption), resets the counters
  // and the bar. A null abort event: no Abort button. FALSE when the window cannot be made.
  BOOL View(int steps, QWidget* parent, const CString& caption, platform::process::Event* abortEvent = nullptr,
            QWidget* centerWnd = nullptr, BOOL show = TRUE);
  // The caption from a string of module; a non-zero id without module is refused.
  BOOL View(int steps, QWidget* parent, HINSTANCE module, UINT captionId,
            platform::process::Event* abortEvent = nullptr, QWidget* centerWnd = nullptr, BOOL show = TRUE);
  int Steps() const { return m_nSteps; }
  void Steps(int steps);
  int CurrentStep() const { return m_nCurrentStep; }
  void RestartOnOverflow(BOOL restart) { m_bRestartOnOverflow = restart; }
  BOOL RestartOnOverflow() const { return m_bRestartOnOverflow; }
  void StepIt();
  // With fit the text is cut to the comment's width with a trailing "..."; with step (and
  // steps) StepIt follows.
  void Comment(const CString& text, BOOL step = FALSE, BOOL fit = TRUE);
  void Comment(HINSTANCE module, UINT textId, BOOL step = FALSE, BOOL fit = TRUE);
  int CommentWidth() const { return m_nCommentWidth; }
  BOOL CheckAbort();
  void ShowWindow(BOOL show);
  void Destroy();

  BOOL Viewed() const { return m_bViewed; }
  long AbortCount() const { return m_lAbortCount.load(); }
  QProgressBar* ProgressBar() const { return m_progress; }
  QLabel* CommentControl() const { return m_comment; }
  CNvxButtonEvent* AbortButton() const { return m_pAbortButton.get(); }

 protected:
  bool OnInitDialog() override;
  // Escape does not close the window: the caller closes it with Destroy.
  void OnCancel() override {}
  void OnOK() override {}

 private:
  static UINT TemplateOf(eStyles style);
  void PumpAbortInput();
  void CenterOnOwner();

  eStyles m_eStyle = eNoChild;
  QPointer<QWidget> m_pParentWnd;
  QPointer<QWidget> m_pCenterWnd;
  QPointer<QProgressBar> m_progress;
  QPointer<QLabel> m_comment;
  BOOL m_bViewed = FALSE;
  int m_nSteps = 0;
  int m_nCurrentStep = 0;
  int m_nCommentWidth = 0;
  BOOL m_bRestartOnOverflow = FALSE;
  std::atomic<long> m_lAbortCount{0};
  platform::process::Event* m_hAbortEvent = nullptr;
  std::unique_ptr<CNvxButtonEvent> m_pAbortButton;
};

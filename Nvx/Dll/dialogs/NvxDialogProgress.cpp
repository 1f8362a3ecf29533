/*
 * Runs a progress window while its caller keeps the GUI thread busy. View resets the counters and
 * creates the window if none exists; creation leads to OnInitDialog, which looks up the bar and
 * label and places the window. StepIt and Comment then repaint their controls at once and pump the
 * Abort button, whose clicks land in m_lAbortCount for CheckAbort to read. Destroy takes the
 * window down but leaves the object ready for another View.
 */
#include "Nvx/Dll/dialogs/NvxDialogProgress.h"

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxTextFit.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

IMPLEMENT_DYNCREATE(CNvxDialogProgress, CNvxDialog)

namespace ui = platform::ui;

namespace {
constexpr DWORD kVisibleStyle = 0x10000000;
}

CNvxDialogProgress::CNvxDialogProgress(QWidget* parent, QWidget* centerWnd)
    : m_pParentWnd(parent), m_pCenterWnd(centerWnd) {
  m_bAutoDelete = FALSE;
}

CNvxDialogProgress::~CNvxDialogProgress() {
  // PumpAbortInput tests this pointer, so with it cleared no pumping can start while the button is
  // released.
  m_hAbortEvent = nullptr;
  m_pAbortButton.reset();
}

UINT CNvxDialogProgress::TemplateOf(eStyles style) {
  switch (style) {
    case eSmallChild: return 26245;
    case eMediumChild: return 26244;
    case eLargeChild: return 26243;
    default: return 26242;
  }
}

void CNvxDialogProgress::ProgressStyle(int style) {
  // The range is tested before the cast, so m_eStyle holds one of the four enumerators: 3 gives
  // eLargeChild, while 4 and -1 give eNoChild.
  m_eStyle = style >= eNoChild && style <= eLargeChild ? static_cast<eStyles>(style) : eNoChild;
}

BOOL CNvxDialogProgress::View(int steps, QWidget* parent, HINSTANCE module, UINT captionId,
                              platform::process::Event* abortEvent, QWidget* centerWnd, BOOL show) {
  CString caption;
  if (captionId) {
    if (!module) return FALSE;
    NvxLoadString(module, captionId, caption);
  }
  return View(steps, parent, caption, abortEvent, centerWnd, show);
}

BOOL CNvxDialogProgress::View(int steps, QWidget* parent, const CString& caption,
                              platform::process::Event* abortEvent, QWidget* centerWnd, BOOL show) {
  // A null parent or centre window keeps the one from the constructor or an earlier View.
  if (parent) m_pParentWnd = parent;
  if (centerWnd) m_pCenterWnd = centerWnd;
  m_hAbortEvent = abortEvent;
  m_nCurrentStep = 0;
  m_lAbortCount = 0;
  m_nSteps = steps;
  if (!IsDialogWindow()) {
    if (m_eStyle != eNoChild) ExchangeChildDialogId(IDC_CHILD_AREA, TRUE);
    // OnInitDialog fixes the height when there is no Abort button. Those limits outlive the
    // window, so they are lifted before the next one is built.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    if (!Create(NvxGetNvxResourceHandle(), TemplateOf(m_eStyle), m_pParentWnd)) return FALSE;
    if (!(TemplateStyle() & kVisibleStyle)) hide();
    if (!caption.empty()) setWindowTitle(platform::text::fromGbk(caption));
    if (show) ShowWindow(TRUE);
    if (m_hAbortEvent) {
      // This has to follow Create, since the template's button must exist to be replaced. The
      // button gets the address of m_lAbortCount, so this object must outlive it.
      m_pAbortButton = CNvxButtonEvent::ReplaceButton(IDC_ABORT, this, m_hAbortEvent, &m_lAbortCount);
      if (!m_pAbortButton) {
        Destroy();
        return FALSE;
      }
    }
  } else if (!caption.empty()) {
    setWindowTitle(platform::text::fromGbk(caption));
  }
  // Zero steps leaves the bar alone; a QProgressBar with the range 0 to 0 would turn into a busy
  // indicator.
  if (m_nSteps) Steps(m_nSteps);
  return TRUE;
}

bool CNvxDialogProgress::OnInitDialog() {
  m_bViewed = CNvxDialog::OnInitDialog();
  m_progress = qobject_cast<QProgressBar*>(GetDlgItem(IDC_PROGRESS));
  m_comment = qobject_cast<QLabel*>(GetDlgItem(IDC_COMMENT));
  if (m_progress) m_progress->setTextVisible(false);
  // Measured once here; Comment later fits its texts to this width.
  m_nCommentWidth = m_comment ? m_comment->contentsRect().width() : 0;
  if (!m_hAbortEvent) {
    if (QWidget* abort = GetDlgItem(IDC_ABORT)) {
      abort->hide();
      // The window gives up the button's height plus one pixel: a height of 200 with a button of
      // 23 becomes 176.
      const int shorter = abort->height() + 1;
      setFixedHeight(height() - shorter);
    }
  }
  // Centring comes after the height change, because it uses the final frame size.
  CenterOnOwner();
  return false;
}

void CNvxDialogProgress::CenterOnOwner() {
  // The centre window wins over the parent, and the primary screen is the last resort. A 300 wide
  // window around a 1000 wide area starting at 0 goes to x = 350.
  QRect around;
  if (m_pCenterWnd) around = m_pCenterWnd->frameGeometry();
  else if (m_pParentWnd) around = m_pParentWnd->frameGeometry();
  else if (QScreen* screen = QGuiApplication::primaryScreen()) around = screen->geometry();
  if (around.isNull()) return;
  const QSize size = frameGeometry().size();
  move(around.left() + (around.width() - size.width()) / 2, around.top() + (around.height() - size.height()) / 2);
}

void CNvxDialogProgress::Steps(int steps) {
  m_nSteps = steps;
  m_nCurrentStep = 0;
  if (!m_progress) return;
  m_progress->setRange(0, steps);
  m_progress->setValue(0);
}

void CNvxDialogProgress::StepIt() {
  if (!m_nSteps) return;
  if (m_bRestartOnOverflow) {
    // A full bar restarts at 1, not 0, because this call is itself a step. With 3 steps the bar
    // shows 1, 2, 3, 1, while m_nCurrentStep runs on to 4.
    if (m_progress) m_progress->setValue(m_progress->value() >= m_nSteps ? 1 : m_progress->value() + 1);
    ++m_nCurrentStep;
  } else if (m_nCurrentStep < m_nSteps) {
    if (m_progress) m_progress->setValue(m_progress->value() + 1);
    ++m_nCurrentStep;
  }
  // The event loop does not run while the caller works, so the bar is painted here directly rather
  // than by a queued update.
  if (m_progress) m_progress->repaint();
  PumpAbortInput();
}

void CNvxDialogProgress::Comment(HINSTANCE module, UINT textId, BOOL step, BOOL fit) {
  if (!module) return;
  CString text;
  NvxLoadString(module, textId, text);
  Comment(text, step, fit);
}

void CNvxDialogProgress::Comment(const CString& text, BOOL step, BOOL fit) {
  if (!m_comment) return;
  CString shown = text;
  if (fit) {
    // The text must be measured in the label's own font, or the cut would not match what is drawn.
    CDC dc;
    dc.SelectFont(m_comment->font());
    shown = NvxAdjustString(&dc, m_nCommentWidth, text);
  }
  m_comment->setText(platform::text::fromGbk(shown));
  m_comment->repaint();
  // StepIt pumps the Abort input itself, so either branch pumps once.
  if (step && m_nSteps) StepIt();
  else PumpAbortInput();
}

BOOL CNvxDialogProgress::CheckAbort() {
  if (!m_hAbortEvent) return FALSE;
  // Pumping before the read lets clicks still waiting in the queue count in this very call.
  PumpAbortInput();
  return m_lAbortCount.load() > 0;
}

void CNvxDialogProgress::ShowWindow(BOOL show) {
  if (!IsDialogWindow()) return;
  if (!show) {
    hide();
    return;
  }
  this->show();
  if (m_pAbortButton && m_pAbortButton->m_hWnd) ui::PostMessage(m_pAbortButton->m_hWnd, WM_NVX_BTNEVENT_CREATEIMAGE);
  PumpAbortInput();
}

void CNvxDialogProgress::PumpAbortInput() {
  if (m_hAbortEvent && m_pAbortButton) m_pAbortButton->PumpInput();
}

void CNvxDialogProgress::Destroy() {
  // OnInitDialog sets this flag and the end of this method clears it, so a repeated call does
  // nothing.
  if (!m_bViewed) return;
  if (m_pAbortButton) m_pAbortButton->DestroyButton();
  m_pAbortButton.reset();
  DestroyDialogWindow();
  m_bViewed = FALSE;
}

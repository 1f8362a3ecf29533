/*
 * Creates, places and removes the two controls that sit beside an edit. Room for each comes out of
 * the edit's own width and goes back when the control is deleted, so the group keeps its outer
 * right edge. Clicks pass from the Qt widgets through the Dispatch methods to virtual handlers of
 * the owner edit. SpinButtonSetBuddy places the spin from the edit's rectangle and
 * LayoutCompanions then places the button from the spin's, so the spin has to be placed first when
 * both exist.
 */
#include "Nvx/Dll/controls/NvxEditCompanions.h"

#include "maker/qv32220/Qv32Windows.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Window.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The edit's rectangle in its parent.
QRect editRect(const CNvxEdit& edit) { return edit.widget() ? edit.widget()->geometry() : QRect(); }

void setEditRect(CNvxEdit& edit, const QRect& rect) {
  if (QWidget* w = edit.widget()) w->setGeometry(rect);
}

}  // namespace

// One object makes one window: a second call while m_hWnd is set fails. The rectangle passed on is
// empty because LayoutCompanions sets the real one.
BOOL CNvxEdit::CNvxEditButton::Create(const CString& caption, QWidget* parent, UINT id) {
  if (!parent || m_hWnd) return FALSE;
  auto* button = new QPushButton(platform::text::fromGbk(caption), parent);
  if (m_pOwnerEdit && m_pOwnerEdit->IsInline()) button->setFlat(true);
  if (!attachNew(button, WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{0, 0, 0, 0}, id)) return FALSE;
  // Right after the edit in the tab order.
  if (m_pOwnerEdit && m_pOwnerEdit->widget()) QWidget::setTabOrder(m_pOwnerEdit->widget(), button);
  CNvxEdit* owner = m_pOwnerEdit;
  QObject::connect(button, &QPushButton::clicked, button, [owner] { owner->DispatchButtonClicked(); });
  return TRUE;
}

BOOL CNvxEdit::CNvxEditSpin::Create(QWidget* parent, UINT id) {
  if (!parent || m_hWnd) return FALSE;
  auto* spin = new QWidget(parent);
  auto* layout = new QVBoxLayout(spin);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Up is added first, so it lies above down. Auto-repeat turns a held arrow into a series of
  // clicks, each one a Step, and NoFocus leaves the keyboard focus where it is while the user
  // clicks.
  for (const bool up : {true, false}) {
    auto* arrow = new QToolButton(spin);
    arrow->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
    arrow->setAutoRepeat(true);
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    arrow->setObjectName(up ? "up" : "down");
    layout->addWidget(arrow);
    QObject::connect(arrow, &QToolButton::clicked, spin, [this, up] { Step(up); });
  }
  return attachNew(spin, WS_CHILD | WS_VISIBLE, RECT{10, 10, 10, 10}, id);
}

// The sign of the delta runs against the direction: with a spin delta of 5, up sends -5 and down
// sends 5. The direction also travels separately in the first argument.
void CNvxEdit::CNvxEditSpin::Step(BOOL up) {
  if (!m_pOwnerEdit) return;
  const int delta = m_pOwnerEdit->GetSpinDelta();
  m_pOwnerEdit->DispatchSpinDeltapos(up, up ? -delta : delta);
}

void CNvxEdit::DispatchButtonClicked() { OnButtonClicked(); }

// A read-only edit drops the step here, whatever the enabled state of the arrows.
void CNvxEdit::DispatchSpinDeltapos(BOOL up, int delta) {
  if (GetReadOnlyMode()) return;
  OnSpinDeltapos(up, delta);
}

BOOL CNvxEdit::CreateSpinButton() {
  if (m_pSpin && m_pSpin->widget()) return TRUE;
  if (!HasWindow()) return FALSE;
  if (!m_pSpin) m_pSpin = new CNvxEditSpin(this);
  const HWND parent = GetParentHwnd();
  // The object may be left over without a window, so it is reused; if its window cannot be made it
  // is deleted, and a later call starts afresh.
  if (!m_pSpin->Create(platform::ui::widgetFromHandle(parent), static_cast<UINT>(Qv32GetNextFreeDlgItemID(parent)))) {
    delete m_pSpin;
    m_pSpin = nullptr;
    return FALSE;
  }
  m_pSpin->widget()->setEnabled(!GetReadOnlyMode());
  SpinButtonSetBuddy();
  return TRUE;
}

BOOL CNvxEdit::DeleteSpinButton() {
  if (!m_pSpin || !m_pSpin->widget()) return FALSE;
  QRect rect = editRect(*this);
  // Exactly what SpinButtonSetBuddy took, 16 - 2 = 14 pixels. LayoutCompanions must run after
  // m_pSpin is cleared, or it would still place the button from the spin.
  rect.setWidth(rect.width() + CNvxEditSpin::kWidth - 2);
  setEditRect(*this, rect);
  delete m_pSpin;
  m_pSpin = nullptr;
  LayoutCompanions();
  return TRUE;
}

void CNvxEdit::SpinButtonSetBuddy() {
  if (m_bSettingBuddy || !m_pSpin || !m_pSpin->widget()) return;
  // The edit is resized before the spin is marked as attached, so a nested call in between would
  // narrow the edit a second time. The flag makes such a call return at once.
  CNvxKeepFlag keep(&m_bSettingBuddy);
  m_bSettingBuddy = TRUE;
  QWidget* spin = m_pSpin->widget();
  QRect rect = editRect(*this);
  // The edit is narrowed once per spin window; later calls only move the spin. An edit at 0 with
  // width 100 becomes 86 wide, its right() is 85, and the spin covers 84 to 99, ending at the old
  // edge.
  if (!spin->property("nvxAttached").toBool()) {
    rect.setWidth(rect.width() - (CNvxEditSpin::kWidth - 2));
    setEditRect(*this, rect);
    spin->setProperty("nvxAttached", true);
  }
  spin->setGeometry(rect.right() - 1, rect.top(), CNvxEditSpin::kWidth, rect.height());
  // The two controls share two pixels, so the spin has to lie on top.
  spin->raise();
  LayoutCompanions();
}

BOOL CNvxEdit::CreateEditButton(const CString& caption) {
  if (m_pEditButton && m_pEditButton->widget()) return TRUE;
  QWidget* edit = widget();
  if (!edit) return FALSE;
  const QFontMetrics metrics(edit->font());
  // At least as wide as the font is high: with height 16, a caption 9 pixels wide gives 21, one of
  // 2 pixels gives 16.
  m_nEditButtonWidth = std::max(metrics.horizontalAdvance(platform::text::fromGbk(caption)) + 12, metrics.height());
  const QRect before = editRect(*this);
  QRect rect = before;
  rect.setWidth(rect.width() - m_nEditButtonWidth + (IsInline() ? 1 : 0));
  setEditRect(*this, rect);
  if (!m_pEditButton) m_pEditButton = NewEditButton();
  const HWND parent = GetParentHwnd();
  if (!m_pEditButton->Create(caption, platform::ui::widgetFromHandle(parent), static_cast<UINT>(Qv32GetNextFreeDlgItemID(parent)))) {
    delete m_pEditButton;
    m_pEditButton = nullptr;
    // The edit gets its width back.
    setEditRect(*this, before);
    m_nEditButtonWidth = 0;
    return FALSE;
  }
  QWidget* button = m_pEditButton->widget();
  button->setFont(edit->font());
  button->setEnabled(!GetReadOnlyMode());
  LayoutCompanions();
  // With a spin present the first layout used its old place. This call moves the spin to the
  // narrowed edit and lays the button out again; without a spin it does nothing.
  SpinButtonSetBuddy();
  OnDlgCtrlChildAdded(m_pEditButton->GetSafeHwnd());
  return TRUE;
}

CNvxEdit::CNvxEditButton* CNvxEdit::NewEditButton() { return new CNvxEditButton(this); }

BOOL CNvxEdit::DeleteEditButton() {
  if (!m_pEditButton) return FALSE;
  const bool hadWindow = m_pEditButton->widget() != nullptr;
  delete m_pEditButton;
  m_pEditButton = nullptr;
  if (hadWindow) {
    QRect rect = editRect(*this);
    // m_nEditButtonWidth still holds the width taken at creation, so the edit regains the same
    // amount, less the one pixel of overlap when in place. The spin then follows the edit's new
    // right edge.
    rect.setWidth(rect.width() + m_nEditButtonWidth - (IsInline() ? 1 : 0));
    setEditRect(*this, rect);
  }
  SpinButtonSetBuddy();
  return TRUE;
}

// The button right of the edit (and of its spin), as high as the edit; an in-place edit's
// button overlaps it by one pixel, inside the edit's former width.
void CNvxEdit::LayoutCompanions() {
  if (!m_pEditButton || !m_pEditButton->widget()) return;
  const QRect rect = editRect(*this);
  int left = rect.right() + 1;
  if (m_pSpin && m_pSpin->widget()) left = m_pSpin->widget()->geometry().right() + 1;
  if (IsInline()) left -= 1;
  m_pEditButton->widget()->setGeometry(left, rect.top(), m_nEditButtonWidth, rect.height());
}

void CNvxEdit::OnShowWindow(BOOL show) {
  QWidget* edit = widget();
  // The parent is being hidden or shown: the edit's own state is unchanged.
  if (!edit || (!show && !edit->isHidden()) || (show && edit->isHidden())) return;
  CNvxNotifyEmptyChanged notify(this);
  if (m_pEditButton && m_pEditButton->widget()) m_pEditButton->widget()->setVisible(show);
  // The button is merely hidden and keeps its room, but the spin is deleted on hiding and made
  // anew here. The flag keeps an edit that never had a spin from gaining one.
  if (show && m_bSpinRemovedWhileHidden) CreateSpinButton();
  if (!show && m_pSpin && m_pSpin->widget()) {
    DeleteSpinButton();
    m_bSpinRemovedWhileHidden = TRUE;
  }
}

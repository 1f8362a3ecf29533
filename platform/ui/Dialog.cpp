#include "platform/ui/Dialog.h"

#include "platform/ui/DialogFocus.h"
#include "platform/ui/DialogOwner.h"
#include "platform/ui/FixedFrame.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/ui/WindowSizes.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace platform::ui {

Dialog::Dialog(unsigned templateId, QWidget* parent) : QDialog(parent), templateId_(templateId) {
  layout_ = new QVBoxLayout(this);
  area_ = new QWidget(this);
  layout_->addWidget(area_, 1);
  buttons_ = new QDialogButtonBox(this);
  ok_ = buttons_->addButton(QDialogButtonBox::Ok);
  cancel_ = buttons_->addButton(QDialogButtonBox::Cancel);
  layout_->addWidget(buttons_);
  // The dialog's own OK/Cancel paths run through accept()/reject(), so a derived OnOK
  // sees every way of confirming, the Enter key included.
  connect(ok_, &QPushButton::clicked, this, [this] { accept(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
  controls_.add(IDOK, ok_);
  controls_.add(IDCANCEL, cancel_);
  KeepFrameFixed(*this);
}

Dialog::~Dialog() = default;

bool Dialog::makeWindow() {
  destroyWindow();
  // The control that had the focus in an earlier run is no choice of this one.
  if (QWidget* focus = focusWidget()) focus->clearFocus();
  area_ = new QWidget(this);
  layout_->insertWidget(0, area_, 1);
  controls_.clear();
  controls_.add(IDOK, ok_);
  controls_.add(IDCANCEL, cancel_);
  ok_->setEnabled(true);
  BuildTemplate();
  if (OnCreate() == -1) {
    destroyWindow();
    return false;
  }
  created_ = true;
  // True leaves the focus to the system: the first tab stop, unless the dialog set one. The
  // tab order goes round: the template's controls, then OK and Cancel, made before them.
  if (OnInitDialog() && isWindow()) FocusFirstTabStop(ButtonsLeadTabOrder() ? *static_cast<QWidget*>(this) : *area_);
  return true;
}

void Dialog::destroyWindow() {
  if (created_) OnDestroy();
  created_ = false;
  if (area_) {
    layout_->removeWidget(area_);
    delete area_;
    area_ = nullptr;
  }
}

int Dialog::DoModal() {
  OwnDialog(*this);
  if (!makeWindow()) return -1;
  ending_ = false;
  int result = exec();
  destroyWindow();
  return result;
}

bool Dialog::Create(unsigned templateId, QWidget* parent) {
  templateId_ = templateId;
  if (parent && parent != parentWidget()) setParent(parent, windowFlags());
  if (!makeWindow()) return false;
  ending_ = false;
  show();
  return true;
}

void Dialog::EndDialog(int result) { done(result); }

void Dialog::showEvent(QShowEvent* event) {
  // A modeless dialog kept and shown again after it ended (a wait's box, shown for each wait)
  // takes OK and Cancel again, however the user gives them.
  if (!event->spontaneous()) ending_ = false;
  QDialog::showEvent(event);
  KeepInsideScreen(this);
}

void Dialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (isVisible()) KeepInsideScreen(this);
}

bool Dialog::UpdateData(bool saveAndValidate) {
  DataExchange dx(controls_, saveAndValidate);
  try {
    DoDataExchange(dx);
  } catch (const DataExchange::Failure&) {
    return false;
  }
  return true;
}

QString Dialog::GetDlgItemText(int id) const { return ControlMap::textOf(controls_.find(id)); }

void Dialog::SetDlgItemText(int id, const QString& text) { ControlMap::setTextOf(controls_.find(id), text); }

bool Dialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void Dialog::OnOK() {
  if (!UpdateData(true)) return;
  EndDialog(IDOK);
}

void Dialog::OnCancel() { EndDialog(IDCANCEL); }

void Dialog::accept() {
  if (!ending_) OnOK();
}

void Dialog::reject() {
  if (!ending_) OnCancel();
}

void Dialog::done(int result) {
  ending_ = true;
  QDialog::done(result);
}

}  // namespace platform::ui

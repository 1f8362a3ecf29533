#include "software-upload/application/windows/WaitDialog.h"

#include "platform/ui/DialogOwner.h"
#include "software-upload/engine/UploadTexts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>

namespace fenlo {

CWaitDialog::CWaitDialog(QWidget* parent) : CDialogEx(kTemplate, parent) {
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
}

CWaitDialog::~CWaitDialog() = default;

void CWaitDialog::BuildTemplate() {
  auto* row = new QHBoxLayout(TemplateArea());
  auto* icon = new QLabel(TemplateArea());
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  row->addWidget(icon);
  auto* lines = new QVBoxLayout;
  auto* first = new QLabel(QStringLiteral("静态"), TemplateArea());
  auto* second = new QLabel(QStringLiteral("静态"), TemplateArea());
  lines->addWidget(first);
  lines->addWidget(second);
  row->addLayout(lines, 1);
  SetControl(kFirstLine, first);
  SetControl(kSecondLine, second);
  OkButton()->hide();
}

void CWaitDialog::DoDataExchange(platform::ui::DataExchange& dx) {
  platform::ui::DDX_Text(dx, kFirstLine, first_);
  platform::ui::DDX_Text(dx, kSecondLine, second_);
}

bool CWaitDialog::Create() {
  if (!CDialogEx::Create(kTemplate, nullptr)) return false;
  QDialog::hide();  // made, not yet shown
  first_.clear();
  second_.clear();
  UpdateData(false);
  return true;
}

bool CWaitDialog::Show(unsigned firstTextId, unsigned secondTextId, bool withCancel) {
  CancelButton()->setVisible(withCancel);
  CancelButton()->setEnabled(true);
  adjustSize();
  // Placed before it shows, so that the window manager maps it where it stands.
  platform::ui::CentreOnOwner(*this);
  show();
  repaint();
  first_ = QString::fromStdString(upload::textUtf8(firstTextId));
  second_ = QString::fromStdString(upload::textUtf8(secondTextId));
  UpdateData(false);
  return true;
}

bool CWaitDialog::Hide() {
  hide();
  return true;
}

void CWaitDialog::done(int result) {
  // Heard once: the work is told to end already.
  if (!CancelButton()->isEnabled()) return;
  CancelButton()->setEnabled(false);
  setResult(result);
  emit finished(result);
  if (result == Accepted) emit accepted();
  else if (result == Rejected) emit rejected();
}

void InstallWaitDialog() {
  // A window is made on the window's thread only: a check run on a worker waits behind the
  // wait box of the command that started it.
  upload::setWaitBoxMaker([]() -> std::unique_ptr<upload::IWaitBox> {
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) return nullptr;
    return std::make_unique<CWaitDialog>();
  });
}

}  // namespace fenlo

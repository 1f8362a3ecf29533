#include "software-upload/application/windows/WaitDialog.h"

#include "software-upload/engine/UploadTexts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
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
  adjustSize();
  if (const QScreen* screen = QApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
  }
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

void InstallWaitDialog() {
  upload::setWaitBoxMaker([] { return std::make_unique<CWaitDialog>(); });
}

}  // namespace fenlo

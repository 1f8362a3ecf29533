/*
 * Displays the progress of a transfer: an item name, a band that holds either a picture or the
 * bar, a percentage and a Cancel button. SetProgress stores the total and the name that later
 * steps rely on, and StepProgress turns a position into a percentage. Steps count only in bar
 * mode, which ShowBarPanel turns on and showing any other panel turns off. Cancel does not close
 * the window; it sends a message to the owner view.
 */
#include "software-upload/application/windows/UploadProgressDlg.h"

#include "platform/text/NameSeparators.h"
#include "software-upload/engine/UploadTexts.h"
#include "platform/process/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr unsigned kWaitText = 329;

QWidget* mainWindow() {
  platform::ui::Application* application = platform::ui::Application::Instance();
  return application != nullptr ? application->GetMainWnd() : nullptr;
}

// The pictures are 32 × 32: the connecting and erasing ones are drawn for the program
// (":/pictures/…"), the working one is the style's computer.
constexpr int kPictureSize = 32;
// The window holds a file name of this many average characters on one line.
constexpr int kTextColumns = 44;

QLabel* picture(const QIcon& icon, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setAlignment(Qt::AlignCenter);
  label->setPixmap(icon.pixmap(kPictureSize, kPictureSize));
  return label;
}

}  // namespace

// The view is kept only as the receiver of Cancel and is not the parent; Create parents the window
// to the main window.
CUploadProgressDlg::CUploadProgressDlg(QWidget* ownerView) : CDialogEx(IDD, nullptr), owner_(ownerView) {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

CUploadProgressDlg::~CUploadProgressDlg() = default;

bool CUploadProgressDlg::Create() {
  QWidget* main = mainWindow();
  if (!Dialog::Create(IDD, main)) return false;
  // Centred over the active view of the main frame.
  auto* frame = qobject_cast<platform::ui::MainFrame*>(main);
  // Without a main frame or an active view the window stays where the base placed it. Otherwise
  // half its size is taken off the view's centre in screen coordinates: a 400 × 200 window over
  // the point (800, 500) moves to (600, 400).
  if (QWidget* view = frame != nullptr ? frame->GetActiveView() : nullptr) {
    const QPoint centre = view->mapToGlobal(view->rect().center());
    move(centre - QPoint(width() / 2, height() / 2));
  }
  return true;
}

void CUploadProgressDlg::BuildTemplate() {
  setWindowTitle(QStringLiteral("正在上载..."));
  auto* layout = new QVBoxLayout(TemplateArea());
  auto* item = new QLabel(TemplateArea());
  item->setAlignment(Qt::AlignCenter);
  item->setMinimumWidth(item->fontMetrics().averageCharWidth() * kTextColumns);
  item->setFixedHeight(item->fontMetrics().height() + 4);
  layout->addWidget(item);
  SetControl(IDC_ITEM_TEXT, item);
  panel_ = new QWidget(TemplateArea());
  // The height is fixed so that swapping pictures and bar does not shift the controls below.
  panel_->setFixedHeight(kPictureSize + 8);
  auto* band = new QVBoxLayout(panel_);
  band->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(panel_);
  // The pictures: erasing, working, connecting (the only one visible in the template).
  QLabel* erasing = picture(QIcon(QStringLiteral(":/pictures/erasing.svg")), panel_);
  QLabel* working = picture(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon), panel_);
  QLabel* connecting = picture(QIcon(QStringLiteral(":/pictures/connecting.svg")), panel_);
  erasing->hide();
  working->hide();
  // All three share the band. Hidden widgets take no room in a layout, so the one that is shown is
  // centred in it.
  for (QLabel* label : {erasing, working, connecting}) band->addWidget(label, 0, Qt::AlignCenter);
  SetControl(IDC_ERASING, erasing);
  SetControl(IDC_WORKING, working);
  SetControl(IDC_CONNECTING, connecting);
  auto* percent = new QLabel(QStringLiteral(" % "), TemplateArea());
  percent->setAlignment(Qt::AlignRight);
  // Kept in the layout while hidden: the window does not jump when the figure appears.
  QSizePolicy keep = percent->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  percent->setSizePolicy(keep);
  percent->hide();
  layout->addWidget(percent);
  SetControl(IDC_PERCENT, percent);
  // 取消 stands alone in the middle of the window's foot (centring lays the buttons out
  // afresh and shows them all, so OK is hidden after it).
  if (auto* buttons = findChild<QDialogButtonBox*>()) buttons->setCenterButtons(true);
  OkButton()->hide();
  CancelButton()->setText(QStringLiteral("取消"));
  CancelButton()->setDefault(true);
}

bool CUploadProgressDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  bar_ = new QProgressBar(panel_);
  bar_->setTextVisible(false);
  // The bar joins the band the pictures use, so panel_ and its layout must exist already. It stays
  // hidden until ShowBarPanel.
  if (auto* band = qobject_cast<QVBoxLayout*>(panel_->layout())) band->insertWidget(0, bar_, 0, Qt::AlignVCenter);
  SetControl(IDC_PROGRESS, bar_);
  bar_->hide();
  showControl(IDC_PERCENT, false);
  // Sized to its contents once, for every panel it will show.
  adjustSize();
  // Takes the larger of the current size and the hint, then locks it, so a long file name cannot
  // resize the window.
  setFixedSize(sizeHint().expandedTo(size()));
  return true;
}

void CUploadProgressDlg::showControl(int id, bool shown) {
  // An id without a control is ignored.
  if (QWidget* control = GetDlgItem(id)) control->setVisible(shown);
}

// One is added to the total so that a total of 0 does not divide by zero; a total of -1 would. The
// division cuts off, so a finished item of 1000 bytes gives 100000 / 1001 = 99, not 100.
int CUploadProgressDlg::Percent(int position, int total) {
  // In 64 bits: position × 100 overflows 32 bits above about 21 MB.
  return static_cast<int>(static_cast<std::int64_t>(position) * 100 / (static_cast<std::int64_t>(total) + 1));
}

void CUploadProgressDlg::SetProgress(int total, const char* text) {
  // Null selects the table's waiting text, while an empty string is kept as it is.
  std::string item = text != nullptr ? std::string(text) : upload::textUtf8(kWaitText);
  const auto backslash = platform::text::findLastNameSeparator(item);
  // Only the part after the last separator is kept: with the separator at index 3 the name starts
  // at index 4. A separator at index 0 leaves the text whole.
  if (backslash != std::string::npos && backslash > 0) item = item.substr(backslash + 1);
  itemText_ = item;
  // The bar counts in percent, so the total enters only through Percent.
  if (bar_) bar_->setRange(0, 100);
  total_ = total;
  startTime_ = static_cast<std::uint32_t>(platform::process::clock().tickMs());
  SetDlgItemText(IDC_ITEM_TEXT, QString::fromStdString(itemText_));
}

void CUploadProgressDlg::StepProgress(int position) {
  // A step that arrives while a picture panel is in charge must not bring the bar back.
  if (!barMode_) return;
  const int percent = Percent(position, total_);
  if (bar_) {
    // Only the bar is clamped. A position of 300 with a total of 199 gives 30000 / 200 = 150, so
    // the bar stands at 100 while the label reads 150%.
    bar_->setValue(std::min(std::max(percent, 0), 100));
    bar_->show();
  }
  if (QWidget* figure = GetDlgItem(IDC_PERCENT)) {
    SetDlgItemText(IDC_PERCENT, QString::number(percent) + QLatin1Char('%'));
    figure->show();
  }
  SetDlgItemText(IDC_ITEM_TEXT, QString::fromStdString(itemText_));
}

// Turning the panel on does not show the percentage, which appears with the first step; turning it
// off hides both.
void CUploadProgressDlg::ShowBarPanel(bool shown) {
  if (shown) {
    showControl(IDC_PROGRESS, true);
    barMode_ = true;
    return;
  }
  showControl(IDC_PROGRESS, false);
  showControl(IDC_PERCENT, false);
  barMode_ = false;
}

// Hiding this panel does not restore the bar: steps stay ignored until ShowBarPanel(true) is
// called again. The same holds for the two panels below.
void CUploadProgressDlg::ShowSecondPanel(bool shown) {
  showControl(IDC_ERASING, shown);
  if (!shown) return;
  showControl(IDC_PROGRESS, false);
  barMode_ = false;
}

void CUploadProgressDlg::ShowFilePanel(bool shown) {
  showControl(IDC_CONNECTING, shown);
  if (!shown) return;
  // Writes the stored name again, so the label shows the item given to the last SetProgress.
  SetDlgItemText(IDC_ITEM_TEXT, QString::fromStdString(itemText_));
  showControl(IDC_ITEM_TEXT, true);
  barMode_ = false;
}

void CUploadProgressDlg::ShowThirdPanel(bool shown) {
  showControl(IDC_WORKING, shown);
  // Ends only bar mode; the bar's own visibility is left as it was.
  if (shown) barMode_ = false;
}

void CUploadProgressDlg::EnableCancel(bool enabled) { CancelButton()->setEnabled(enabled); }

void CUploadProgressDlg::OnCancel() {
  // The pointer clears itself when the view is destroyed, and Cancel then does nothing. The base
  // handler is not called in either case, so the window stays until its creator removes it.
  if (!owner_) return;
  platform::ui::SendMessage(platform::ui::windowHandle(owner_), WM_CANCEL_UPLOAD, 2, 0);
}

#include "data-exchange/application/viewer/Viewer.h"

#include "data-exchange/application/viewer/ViewerPages.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/DriveMap.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/ShownName.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/DialogOwner.h"
#include "platform/ui/PrintDialog.h"
#include "platform/ui/PlatformReasons.h"
#include "platform/ui/PrintJob.h"
#include "platform/ui/PrintStatusDialog.h"
#include "platform/ui/WindowSizes.h"

#include <QAction>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>

namespace {

// A file shown in the viewer is read whole; larger files are refused.
constexpr std::size_t kViewerReadLimit = std::size_t{64} << 20;

QFont printFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(10);
  return font;
}

bool readText(const std::string& path, std::string& bytes, std::string* error) {
  const std::string native = platform::fs::driveToNative(path);
  const platform::fs::Result read = platform::fs::readFile(native.empty() ? path : native, bytes, kViewerReadLimit);
  if (!read && error != nullptr) *error = read.error;
  return static_cast<bool>(read);
}

}  // namespace

CViewer::CViewer() {
  setAttribute(Qt::WA_DeleteOnClose);
  text_ = new QPlainTextEdit(this);
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setCentralWidget(text_);
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  QAction* print = file->addAction(QStringLiteral("&Print"));
  print->setData(ID_VIEWER_PRINT);
  connect(print, &QAction::triggered, this, &CViewer::OnPrint);
  file->addSeparator();
  QAction* quit = file->addAction(QStringLiteral("&Quit"));
  quit->setData(ID_VIEWER_QUIT);
  connect(quit, &QAction::triggered, this, &QWidget::close);
}

CViewer::~CViewer() = default;

bool CViewer::ShowFile(const std::string& path) {
  path_ = path;
  std::string bytes;
  if (!readText(path, bytes, nullptr)) return false;
  setWindowTitle(platform::text::shownFileName(path));
  text_->setPlainText(platform::text::fromGbk(bytes));
  resize(platform::ui::UsableWindowSize(this));
  platform::ui::OpenOnScreen(*this);
  show();
  return true;
}

int CViewer::LinesPerPage(QPrinter& printer) {
  const QFontMetrics metrics(printFont(), &printer);
  return viewer::linesPerPage(printer.height(), metrics.height() + metrics.leading());
}

int CViewer::PrintTo(QPrinter& printer) {
  std::string bytes;
  std::string error;
  if (!readText(path_, bytes, &error)) {
    platform::prompt::show(platform::text::shownName(error), drivers::textUtf8(312), platform::prompt::Buttons::Ok,
                           platform::prompt::Icon::Error);
    return -1;
  }
  const std::vector<std::string> lines = viewer::printedLines(bytes);
  printer.setDocName(QString::fromStdString(drivers::textUtf8(57344)));
  const auto pages = viewer::paginate(lines, LinesPerPage(printer));
  if (pages.empty()) return 0;
  // Run as every print of the suite runs: its status dialog up, the window's events served, a
  // PDF file replaced only when whole, a FIFO or folder refused before anything opens it.
  platform::ui::ShownPrintStatus status(printer, windowTitle());
  platform::ui::PrintJob job(printer, &status.dialog());
  QPainter painter;
  const platform::ui::PrintResult result = [&] {
    if (!job.begin(painter)) return job.result();
    painter.setFont(printFont());
    painter.setBackgroundMode(Qt::OpaqueMode);
    const QFontMetrics metrics(painter.font(), &printer);
    const int lineHeight = metrics.height() + metrics.leading();
    for (std::size_t p = 0; p < pages.size(); ++p) {
      const int page = static_cast<int>(p) + 1;
      if (!job.goOn(page) || !job.startPage(page)) break;
      for (std::size_t i = 0; i < pages[p].size(); ++i)
        painter.drawText(
            QPoint(viewer::kPrintOffset, viewer::kPrintOffset + static_cast<int>(i) * lineHeight + metrics.ascent()),
            QString::fromStdString(pages[p][i]));
    }
    return job.finish(painter);
  }();
  if (!result.ok) {
    platform::prompt::show(platform::ui::shownReason(result.error), drivers::textUtf8(312),
                           platform::prompt::Buttons::Ok, platform::prompt::Icon::Error);
    return -1;
  }
  return result.aborted ? 0 : result.pages;
}

void CViewer::OnPrint() {
  QPrinter printer(QPrinter::HighResolution);
  platform::ui::PrintDialog dialog(&printer, this);
  if (dialog.exec() == QDialog::Accepted) PrintTo(printer);
  activateWindow();
  text_->setFocus();
}

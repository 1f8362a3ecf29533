/*
 * Shows one disk file as read-only text in a top-level window and prints it. ShowFile keeps the
 * file's identity in file_ and fills the text widget; PrintTo goes back to file_ and reads the
 * bytes afresh instead of taking the widget's text, so a file has to be shown before it can be
 * printed. Both read through readText, which refuses a file that is no longer the entry it was
 * found as. The layout comes from the functions in namespace viewer, and one font serves both to
 * count the lines of a page and to draw them.
 */
#include "data-exchange/application/viewer/Viewer.h"

#include "data-exchange/application/viewer/ViewerPages.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "platform/fs/AtomicSave.h"
#include "data-exchange/application/fileutil/PcFile.h"
#include "data-exchange/application/fileutil/ShownPcPath.h"
#include "platform/prompt/Prompt.h"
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

// LinesPerPage measures with this font and PrintTo draws with it; two different fonts would let
// lines run off the page or leave part of it empty.
QFont printFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(10);
  return font;
}

// The file's bytes, when it is still the entry it was found as; error names it as the user
// reads it, never by the machine's path.
bool readText(const platform::fs::DiskFile& file, std::string& bytes, std::string* error) {
  // The listing check comes first and the read runs only if it passed, so read holds the first
  // failure of the two.
  platform::fs::Result read = file.stillListed();
  if (read) read = platform::fs::readFile(file.path().string(), bytes, kViewerReadLimit);
  if (!read && error != nullptr) {
    *error = read.error;
    // The search goes on behind each inserted name, so a shown name that contains the native path
    // cannot keep the loop going. An empty native path would match at every position and therefore
    // skips the loop.
    const std::string native = file.path().string(), shown = file.shown();
    for (std::size_t at = error->find(native); !native.empty() && at != std::string::npos;
         at = error->find(native, at + shown.size()))
      error->replace(at, native.size(), shown);
  }
  return static_cast<bool>(read);
}

}  // namespace

CViewer::CViewer() {
  // close() therefore ends in a delete, so a viewer that gets closed must have been made with new.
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
  const fileutil::PcFile found = fileutil::ExistingPcFile(path);
  if (!found) return false;
  return ShowFile(platform::fs::DiskFile(found.native), fileutil::ShownPcPath(path));
}

bool CViewer::ShowFile(const platform::fs::DiskFile& file, const std::string& caption) {
  file_ = file;
  std::string bytes;
  // Without an error string the caller learns of a failure from false alone; title, text and
  // visibility are still untouched here.
  if (!readText(file_, bytes, nullptr)) return false;
  setWindowTitle(QString::fromStdString(caption.empty() ? file_.shown() : caption));
  text_->setPlainText(platform::text::fromGbk(bytes));
  resize(platform::ui::UsableWindowSize(this));
  platform::ui::OpenOnScreen(*this);
  show();
  return true;
}

int CViewer::LinesPerPage(QPrinter& printer) {
  // Measuring against the printer gives the 10 point font's height in printer dots, the unit of
  // printer.height(). Screen metrics would be far smaller at high resolution and overfill the
  // page.
  const QFontMetrics metrics(printFont(), &printer);
  return viewer::linesPerPage(printer.height(), metrics.height() + metrics.leading());
}

int CViewer::PrintTo(QPrinter& printer) {
  std::string bytes;
  std::string error;
  if (!readText(file_, bytes, &error)) {
    platform::prompt::show(platform::ui::shownReason(error), drivers::textUtf8(312), platform::prompt::Icon::Error);
    return -1;
  }
  const std::vector<std::string> lines = viewer::printedLines(bytes);
  printer.setDocName(QString::fromStdString(drivers::textUtf8(57344)));
  const auto pages = viewer::paginate(lines, LinesPerPage(printer));
  // An empty file ends here, before the status dialog and the job exist, with the same 0 as a
  // cancelled print.
  if (pages.empty()) return 0;
  // Run as every print of the suite runs: its status dialog up, the window's events served, a
  // PDF file replaced only when whole, a FIFO or folder refused before anything opens it.
  platform::ui::ShownPrintStatus status(printer, windowTitle());
  // Locals are destroyed in reverse order: painter, then job, then the status object whose dialog
  // job was given.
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
      // drawText takes the baseline, so the ascent is added to put the top of the first line at
      // the offset. With a line height of 50, the line with i = 3 has its top at 364 + 150 = 514.
      for (std::size_t i = 0; i < pages[p].size(); ++i)
        painter.drawText(
            QPoint(viewer::kPrintOffset, viewer::kPrintOffset + static_cast<int>(i) * lineHeight + metrics.ascent()),
            QString::fromStdString(pages[p][i]));
    }
    return job.finish(painter);
  }();
  if (!result.ok) {
    platform::prompt::show(platform::ui::shownReason(result.error), drivers::textUtf8(312),
                           platform::prompt::Icon::Error);
    return -1;
  }
  return result.aborted ? 0 : result.pages;
}

void CViewer::OnPrint() {
  QPrinter printer(QPrinter::HighResolution);
  platform::ui::PrintDialog dialog(&printer, this);
  // The count is dropped because PrintTo has already shown a message for any failure it returns.
  if (dialog.exec() == QDialog::Accepted) PrintTo(printer);
  activateWindow();
  text_->setFocus();
}

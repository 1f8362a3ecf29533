/*
 * Shows a report one page at a time and offers paging, zoom, print and PDF export as actions
 * shared by tool bar, context menu and keys. SetReportSource empties the viewer and ViewReport
 * then lays the report out; both are needed before a page appears. Page and zoom changes meet in
 * showCurrentPage, which draws the page again and has updateCommands match the actions and labels
 * to the new state. Print and export hand the same laid-out pages to a printer, so they do nothing
 * until a report has been laid out.
 */
#include "levelling-report/ReportViewer.h"

#include "levelling-report/QuentaTexts.h"
#include "levelling-report/ReportRenderer.h"
#include "platform/strings/StringTable.h"
#include "platform/ui/PdfFileDialog.h"
#include "platform/ui/PlatformReasons.h"
#include "platform/ui/PrintDialog.h"
#include "platform/ui/Printing.h"
#include "platform/ui/PrintStatusDialog.h"
#include "platform/ui/ToolBarPictures.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

namespace quenta {
namespace {

// Screen pixels a millimetre at 100 %.
constexpr double kScreenPixelsPerMm = 96.0 / 25.4;

void showPrintFailure(const std::string& error) {
  showFailure(QString::fromStdString(platform::strings::insertArgs(quentaText(kPrintFailed).toStdString(),
                                                                   {platform::ui::shownReason(error)})));
}

}  // namespace

CReportViewer::CReportViewer(QWidget* parent)
    : QWidget(parent), toolBar_(new QToolBar(this)), pageLabel_(new QLabel(this)), zoomLabel_(new QLabel(this)),
      scroll_(new QScrollArea(this)), sheet_(new QLabel) {
  // One command's action. run is null for paging and zoom, whose handlers need an argument and are
  // connected after the loop.
  struct Entry {
    Command command;
    unsigned text;
    QKeySequence keys;
    void (CReportViewer::*run)();
    const char* picture;  // the icon theme's name
    QStyle::StandardPixmap fallback;
  };
  // Actions are stored by command, so the order here is free, but every command needs an entry:
  // updateCommands uses all of them without a null check.
  const Entry entries[] = {
      {kPrint, kPrintCommand, QKeySequence::Print, &CReportViewer::OnPrint, "document-print", QStyle::SP_FileIcon},
      {kExportPdf, kExportPdfCommand, {}, &CReportViewer::OnExportPdf, "document-save-as", QStyle::SP_DialogSaveButton},
      {kFirstPage, kFirstPageCommand, QKeySequence(Qt::CTRL | Qt::Key_Home), nullptr, "go-first", QStyle::SP_MediaSkipBackward},
      {kPreviousPage, kPreviousPageCommand, QKeySequence(Qt::Key_PageUp), nullptr, "go-previous", QStyle::SP_ArrowBack},
      {kNextPage, kNextPageCommand, QKeySequence(Qt::Key_PageDown), nullptr, "go-next", QStyle::SP_ArrowForward},
      {kLastPage, kLastPageCommand, QKeySequence(Qt::CTRL | Qt::Key_End), nullptr, "go-last", QStyle::SP_MediaSkipForward},
      {kZoomIn, kZoomInCommand, QKeySequence::ZoomIn, nullptr, "zoom-in", QStyle::SP_ArrowUp},
      {kZoomOut, kZoomOutCommand, QKeySequence::ZoomOut, nullptr, "zoom-out", QStyle::SP_ArrowDown},
  };
  for (const Entry& entry : entries) {
    auto* action = new QAction(platform::ui::ThemePicture(entry.picture, entry.fallback), quentaText(entry.text), this);
    if (!entry.keys.isEmpty()) action->setShortcut(entry.keys);
    // The keys work wherever the focus is in the window, not only inside the viewer.
    action->setShortcutContext(Qt::WindowShortcut);
    // The action belongs to the viewer itself, which keeps its key independent of the tool bar.
    addAction(action);
    actions_[entry.command] = action;
    // The member pointer is copied into the lambda, as the table is gone once the constructor
    // ends.
    if (entry.run) connect(action, &QAction::triggered, this, [this, run = entry.run] { (this->*run)(); });
  }
  connect(actions_[kFirstPage], &QAction::triggered, this, [this] { ShowPage(1); });
  // Stepping past either end is harmless, because ShowPage clamps the number.
  connect(actions_[kPreviousPage], &QAction::triggered, this, [this] { ShowPage(CurrentPage() - 1); });
  connect(actions_[kNextPage], &QAction::triggered, this, [this] { ShowPage(CurrentPage() + 1); });
  connect(actions_[kLastPage], &QAction::triggered, this, [this] { ShowPage(PageCount()); });
  connect(actions_[kZoomIn], &QAction::triggered, this, [this] { ZoomBy(1); });
  connect(actions_[kZoomOut], &QAction::triggered, this, [this] { ZoomBy(-1); });

  toolBar_->addAction(actions_[kPrint]);
  toolBar_->addAction(actions_[kExportPdf]);
  toolBar_->addSeparator();
  for (Command command : {kFirstPage, kPreviousPage}) toolBar_->addAction(actions_[command]);
  toolBar_->addWidget(pageLabel_);
  for (Command command : {kNextPage, kLastPage}) toolBar_->addAction(actions_[command]);
  toolBar_->addSeparator();
  toolBar_->addAction(actions_[kZoomOut]);
  toolBar_->addWidget(zoomLabel_);
  toolBar_->addAction(actions_[kZoomIn]);
  platform::ui::ShowPictures(toolBar_);

  sheet_->setAlignment(Qt::AlignCenter);
  // The sheet was made without a parent; the scroll area takes ownership of it here.
  scroll_->setWidget(sheet_);
  // A page smaller than the view is centred in it, while a larger one keeps its pixmap's size and
  // is scrolled.
  scroll_->setWidgetResizable(true);
  scroll_->setAlignment(Qt::AlignCenter);
  scroll_->setBackgroundRole(QPalette::Dark);
  // Both the viewport and the sheet are watched, so that Ctrl+wheel is caught before the scroll
  // area can scroll with it.
  scroll_->viewport()->installEventFilter(this);
  sheet_->installEventFilter(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(toolBar_);
  layout->addWidget(scroll_, 1);
  updateCommands();
}

CReportViewer::~CReportViewer() = default;

QWidget* CReportViewer::PageWidget() const { return sheet_; }

// The old pages refer to the old report, so they go at once. Call this with nullptr before
// destroying a report that is shown. The zoom step is kept for the next report.
void CReportViewer::SetReportSource(const Report* report) {
  report_ = report;
  pages_.reset();
  page_ = 0;
  sheet_->clear();
  updateCommands();
}

// Calling it again lays the report out afresh and returns to the first page.
void CReportViewer::ViewReport() {
  if (!report_) return;
  pages_ = std::make_unique<ReportPages>(*report_);
  page_ = 0;
  showCurrentPage();
}

int CReportViewer::PageCount() const { return pages_ ? pages_->count() : 0; }

void CReportViewer::ShowPage(int page) {
  if (!pages_) return;
  // Turns a number from 1 into an index from 0: with 5 pages, 0 gives index 0 and 9 gives index 4.
  // The range is valid because a layout has at least one page.
  page_ = std::clamp(page, 1, PageCount()) - 1;
  showCurrentPage();
}

void CReportViewer::ZoomBy(int steps) {
  // Moves along kZoomSteps, not by percent: from 100 % (index 3) one step up is 125 % and five
  // steps down stop at 25 %. The index is made signed first, so that a negative step cannot wrap
  // round.
  const int next = std::clamp(static_cast<int>(zoom_) + steps, 0, static_cast<int>(kZoomSteps.size()) - 1);
  // At either end of the steps nothing changes, and the page is not drawn again for nothing.
  if (static_cast<std::size_t>(next) == zoom_) return;
  zoom_ = static_cast<std::size_t>(next);
  showCurrentPage();
}

void CReportViewer::showCurrentPage() {
  // The page is drawn anew at the zoomed resolution instead of stretching a picture, so text stays
  // sharp. Only this page is held; at 400 % it is about 4490 x 3175 pixels, some 57 MB.
  if (pages_) sheet_->setPixmap(QPixmap::fromImage(pages_->image(page_, kScreenPixelsPerMm * ZoomPercent() / 100.0)));
  updateCommands();
}

// Must run after every change of report, page or zoom. A disabled action does not answer its key
// either, so this also governs the shortcuts.
void CReportViewer::updateCommands() {
  const int count = PageCount();
  const bool shown = count > 0;
  actions_[kPrint]->setEnabled(shown);
  actions_[kExportPdf]->setEnabled(shown);
  actions_[kFirstPage]->setEnabled(shown && page_ > 0);
  actions_[kPreviousPage]->setEnabled(shown && page_ > 0);
  // page_ counts from 0: on the last of 5 pages it is 4, and 4 + 1 < 5 fails, so next and last are
  // off.
  actions_[kNextPage]->setEnabled(shown && page_ + 1 < count);
  actions_[kLastPage]->setEnabled(shown && page_ + 1 < count);
  actions_[kZoomIn]->setEnabled(shown && zoom_ + 1 < kZoomSteps.size());
  actions_[kZoomOut]->setEnabled(shown && zoom_ > 0);
  pageLabel_->setText(shown ? QString::fromStdString(platform::strings::insertArgs(
                                  quentaText(kPageOfPages).toStdString(),
                                  {std::to_string(CurrentPage()), std::to_string(count)}))
                            : QString());
  // Only %1 is replaced and the last percent sign stays, giving "125%".
  zoomLabel_->setText(shown ? QStringLiteral("%1%").arg(ZoomPercent()) : QString());
}

// Uses the tool bar's own actions, so an entry is enabled here exactly when its button is.
void CReportViewer::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.addAction(actions_[kPrint]);
  menu.addAction(actions_[kExportPdf]);
  menu.addSeparator();
  for (Command command : {kFirstPage, kPreviousPage, kNextPage, kLastPage}) menu.addAction(actions_[command]);
  menu.addSeparator();
  menu.addAction(actions_[kZoomIn]);
  menu.addAction(actions_[kZoomOut]);
  menu.exec(event->globalPos());
}

bool CReportViewer::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (wheel->modifiers() & Qt::ControlModifier) {
      const int delta = wheel->angleDelta().y();
      // Each wheel event moves one step, however large its delta.
      if (delta != 0 && pages_) ZoomBy(delta > 0 ? 1 : -1);
      // Consumed even when nothing was zoomed, so the page does not scroll while Ctrl is held.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void CReportViewer::OnPrint() {
  if (!pages_) return;
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(ReportPages::pageLayout());
  printer.setDocName(quentaText(kCaption));
  // A file is asked for in the program's own save dialog, never in the print dialog.
  platform::ui::PrintDialog dialog(&printer, this);
  dialog.setDocumentFolder(dataFolder_);
  // The page limits come from the layout, which is why pages_ must exist before the dialog opens.
  dialog.setMinMax(1, PageCount());
  dialog.setOption(QAbstractPrintDialog::PrintPageRange);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
  dialog.setOption(QAbstractPrintDialog::PrintToFile);
  if (dialog.exec() != QDialog::Accepted) return;
  // All pages, unless the dialog chose a range or the current page. Numbers outside the report are
  // clamped by printReport.
  int first = 1;
  int last = PageCount();
  if (printer.printRange() == QPrinter::PageRange) {
    first = printer.fromPage();
    last = printer.toPage();
  } else if (printer.printRange() == QPrinter::CurrentPage) {
    first = last = CurrentPage();
  }
  printWhole(printer, first, last);
}

void CReportViewer::OnExportPdf() {
  if (!pages_) return;
  // Beside the data file the report is made of.
  const QString file = platform::ui::choosePdfFile(this, actions_[kExportPdf]->iconText(), quentaText(kPdfFilter),
                                                   quentaText(kPdfDefaultName), dataFolder_);
  // An empty name means no file was chosen, and nothing is written.
  if (file.isEmpty()) return;
  QPrinter printer(QPrinter::HighResolution);
  platform::ui::setPdfFile(printer, file);
  printWhole(printer, 1, PageCount());
}

// Needs pages_; both callers check it first.
void CReportViewer::printWhole(QPrinter& printer, int first, int last) {
  platform::ui::PrintResult result;
  {
    // The inner block closes the status dialog before a failure is shown, so the message does not
    // appear with it still up.
    platform::ui::ShownPrintStatus status(printer, quentaText(kCaption));
    result = printReport(*pages_, printer, first, last, &status.dialog());
  }
  if (!result.ok) showPrintFailure(result.error);
}

}  // namespace quenta

#include "platform/ui/PrintPreview.h"

#include "platform/ui/FrameworkTexts.h"
#include "platform/ui/PrintDialog.h"
#include "platform/ui/PrintStatusDialog.h"
#include "platform/ui/PumpedProgress.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <vector>

namespace platform::ui {
namespace {

// Pages drawn in one go; more shown at once (the overview of a long document) are drawn a
// few at a time, the window's events served between them.
constexpr std::size_t kPagesDrawnAtOnce = 8;

// An action of Qt's preview window, by the text Qt gives it (in the program's language, as
// Qt's translation names it).
QAction* qtAction(QPrintPreviewDialog& dialog, const char* text) {
  const QString translated = QCoreApplication::translate("QPrintPreviewDialog", text);
  for (QToolBar* bar : dialog.findChildren<QToolBar*>())
    for (QAction* action : bar->actions())
      if (action->text() == translated) return action;
  return nullptr;
}

// The pages the view shows now, in reading order.
std::vector<QGraphicsItem*> shownPages(QGraphicsView& view) {
  const QRectF shown = view.mapToScene(view.viewport()->rect()).boundingRect();
  std::vector<QGraphicsItem*> pages;
  for (QGraphicsItem* item : view.scene()->items(shown))
    if (item->isVisible() && item->parentItem() == nullptr) pages.push_back(item);
  std::sort(pages.begin(), pages.end(), [](const QGraphicsItem* a, const QGraphicsItem* b) {
    return a->pos().y() != b->pos().y() ? a->pos().y() < b->pos().y() : a->pos().x() < b->pos().x();
  });
  return pages;
}

PrintResult noPrint() {
  PrintResult none;
  none.cancelled = true;
  return none;
}

}  // namespace

PrintPreviewDialog::PrintPreviewDialog(QPrinter& printer, const QString& document, PrintRun run, QWidget* parent,
                                       std::filesystem::path documentFolder)
    : QPrintPreviewDialog(&printer, parent),
      printer_(printer),
      document_(document),
      documentFolder_(std::move(documentFolder)),
      run_(std::move(run)),
      printed_(noPrint()) {
  // Pages the user stopped or a preparation the user ended leave no preview: a part of the
  // document shown as if it were all of it would mislead the print that follows.
  connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
    const PrintResult drawn = run_(*target, true, nullptr);
    if (drawn.cancelled || drawn.aborted) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
  });
  singlePage_ = qtAction(*this, "Show single page");
  // Qt lays the pages out and then draws every page shown in one paint; told of the change
  // before that paint, the pages are drawn a few at a time instead.
  if (auto* widget = findChild<QPrintPreviewWidget*>())
    connect(widget, &QPrintPreviewWidget::previewChanged, this, [this] { drawShownPagesInSteps(); });
  // Qt's zoom changes the scale without that word: followed after Qt's own handlers.
  for (const char* zoom : {"Zoom in", "Zoom out"})
    if (QAction* action = qtAction(*this, zoom))
      connect(action, &QAction::triggered, this, [this] { drawShownPagesInSteps(); });
  if (auto* factor = findChild<QComboBox*>()) {
    connect(factor, &QComboBox::currentIndexChanged, this, [this] { drawShownPagesInSteps(); });
    if (factor->lineEdit())
      connect(factor->lineEdit(), &QLineEdit::editingFinished, this, [this] { drawShownPagesInSteps(); });
  }
  print_ = qtAction(*this, "Print");
  if (!print_) return;
  print_->setObjectName(QStringLiteral("printAction"));
  // Qt's handler goes: the Print button prints through the suite's run only.
  disconnect(print_, &QAction::triggered, this, nullptr);
  connect(print_, &QAction::triggered, this, [this] { print(); });
}

void PrintPreviewDialog::drawShownPagesInSteps() {
  auto* view = findChild<QGraphicsView*>();
  if (drawingInSteps_ || view == nullptr || view->scene() == nullptr) return;
  const std::vector<QGraphicsItem*> pages = shownPages(*view);
  if (pages.size() <= kPagesDrawnAtOnce) return;
  drawingInSteps_ = true;
  for (QGraphicsItem* page : pages) page->hide();
  bool cancelled = false;
  {
    // It draws the pages on the screen and prints nothing: named as the command that opened it,
    // over the document's name.
    PumpedProgress progress(this, QString::fromStdString(texts::previewCaption()), document_,
                            QString::fromStdString(texts::cancel()));
    std::size_t drawn = 0;
    for (QGraphicsItem* page : pages) {
      page->show();
      view->viewport()->repaint(view->mapFromScene(page->sceneBoundingRect()).boundingRect());
      if (!progress.step(++drawn, pages.size())) break;
    }
    cancelled = progress.cancelled();
  }
  drawingInSteps_ = false;
  if (!cancelled) return;
  // Cancel leaves the many pages for the single page the preview started with, once Qt has
  // ended the change the user cancelled: a switch made inside it would be half undone by it.
  // The pages not drawn stay hidden until then.
  QTimer::singleShot(0, this, [this, view] {
    if (singlePage_) singlePage_->trigger();
    for (QGraphicsItem* page : view->scene()->items()) page->show();
  });
}

void PrintPreviewDialog::print() {
  PrintDialog dialog(&printer_, this);
  // The preview's parent is a frame, not the view printed: the document's folder is given.
  if (!documentFolder_.empty()) dialog.setDocumentFolder(documentFolder_);
  if (dialog.exec() != QDialog::Accepted) return;
  {
    ShownPrintStatus status(printer_, document_);
    printed_ = run_(printer_, false, &status.dialog());
  }
  if (!printed_.ok) {
    showPrintFailure(printed_.error);
    return;
  }
  if (!printed_.cancelled && !printed_.aborted) accept();
}

PrintResult previewAndPrint(QPrinter& printer, const QString& document, const PrintRun& run, QWidget* parent,
                            const std::filesystem::path& documentFolder) {
  PrintPreviewDialog dialog(printer, document, run, parent, documentFolder);
  dialog.exec();
  return dialog.printed();
}

}  // namespace platform::ui

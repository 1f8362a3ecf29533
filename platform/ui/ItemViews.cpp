/*
 * Sets up tree, list and header views whose viewports pass each event to the view's viewportEvent
 * first and keep only what it declines. Items are painted along two paths, Qt's paint event and
 * paintItems with a caller's painter, and both raise the same counter. For headers both paths end
 * in paintSection, which picks owner drawing or Qt's own. Mouse presses set the pressed item that
 * paintSection reads, so each change asks for a repaint.
 */
#include "platform/ui/ItemViews.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QStandardItemModel>

namespace platform::ui {

namespace {
// Header item format bits the view reads: owner drawing and the title alignment.
constexpr int kOwnerDraw = 0x8000;
// Pixels on either side of an item's right edge that belong to the divider.
constexpr int kGripMargin = 4;
}  // namespace

ControlViewport::ControlViewport(QWidget* parent, std::function<bool(QEvent*)> forward)
    : QWidget(parent), forward_(std::move(forward)) {}

bool ControlViewport::event(QEvent* event) {
  if (forward_ && forward_(event)) return true;
  return QWidget::event(event);
}

ControlTreeView::ControlTreeView(QWidget* parent, bool flat) : QTreeView(parent), model_(new QStandardItemModel(this)) {
  setViewport(new ControlViewport(this, [this](QEvent* event) { return viewportEvent(event); }));
  // The header goes in before setModel, which also gives the list's model to the header; its
  // itemModel() then returns the list's columns.
  if (flat) setHeader(new ControlHeaderView(this));
  setModel(model_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  if (flat) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
  } else {
    setHeaderHidden(true);
  }
}

void ControlTreeView::paintItems(QPainter& painter, const QRegion& region) {
  ++itemPaints_;
  // drawTree draws from the rows as last laid out, so a pending layout has to run first or recent
  // model changes would be missing.
  executeDelayedItemsLayout();
  drawTree(&painter, region);
}

void ControlTreeView::paintEvent(QPaintEvent* event) {
  ++itemPaints_;
  QTreeView::paintEvent(event);
}

ControlHeaderView::ControlHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), model_(new QStandardItemModel(this)) {
  setViewport(new ControlViewport(this, [this](QEvent* event) { return viewportEvent(event); }));
  setModel(model_);
  setSectionsClickable(true);
  setStretchLastSection(false);
  setSectionResizeMode(QHeaderView::Interactive);
  setMinimumSectionSize(0);
}

QStandardItemModel* ControlHeaderView::itemModel() const {
  auto* shown = qobject_cast<QStandardItemModel*>(model());
  return shown ? shown : model_;
}

void ControlHeaderView::paintItems(QPainter& painter, const QRegion& region) {
  ++itemPaints_;
  for (int visual = 0; visual < count(); ++visual) {
    // Sections are walked in screen order, but the model, the sizes and the draw function use the
    // logical index.
    const int item = logicalIndex(visual);
    if (isSectionHidden(item)) continue;
    const QRect rect(sectionViewportPosition(item), 0, sectionSize(item), viewport()->height());
    if (!region.intersects(rect)) continue;
    painter.save();
    paintSection(&painter, rect, item);
    painter.restore();
  }
}

void ControlHeaderView::paintEvent(QPaintEvent* event) {
  ++itemPaints_;
  QHeaderView::paintEvent(event);
}

void ControlHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  // A missing format reads as 0 and so leaves the item to Qt; 0x8002, for example, has the
  // owner-draw bit and goes to draw_ if one is set.
  const int format = itemModel()->headerData(logicalIndex, Qt::Horizontal, HeaderFormatRole).toInt();
  if (draw_ && (format & kOwnerDraw)) {
    draw_(*painter, rect, logicalIndex, pressed_ == logicalIndex);
    return;
  }
  QHeaderView::paintSection(painter, rect, logicalIndex);
}

void ControlHeaderView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    bool onDivider = false;
    const int item = itemAt(event->position().toPoint(), &onDivider);
    // A press on a divider starts a resize, so no item is shown as pressed.
    pressed_ = onDivider ? -1 : item;
    viewport()->update();
  }
  QHeaderView::mousePressEvent(event);
}

int ControlHeaderView::itemAt(const QPoint& point, bool* onDivider) const {
  if (onDivider) *onDivider = false;
  if (point.y() < 0 || point.y() >= viewport()->height()) return -1;
  for (int visual = 0; visual < count(); ++visual) {
    const int item = logicalIndex(visual);
    if (isSectionHidden(item)) continue;
    const int right = sectionViewportPosition(item) + sectionSize(item);
    // With an item from 0 to 100, x from 96 to 103 is its divider, even though 100 to 103 lie over
    // the next item. Where grips overlap, the first in visual order wins.
    if (point.x() >= right - kGripMargin && point.x() < right + kGripMargin) {
      if (onDivider) *onDivider = true;
      return item;
    }
  }
  return logicalIndexAt(point.x());
}

void ControlHeaderView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && pressed_ != -1) {
    pressed_ = -1;
    viewport()->update();
  }
  QHeaderView::mouseReleaseEvent(event);
}

}  // namespace platform::ui

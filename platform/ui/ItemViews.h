#pragma once
// The Qt item views behind the framework's tree, list and header controls (ItemControls.h).
// A control's window is the view's viewport: mouse, size and paint events reach the
// control's window procedure there, and whatever the procedure passes on reaches the view
// as Qt would have delivered it. Each view can also paint its items into any painter (a
// memory DC's bitmap), which is how a control answers WM_PAINT with a DC in WPARAM.

#include <QHeaderView>
#include <QTreeView>

#include <functional>

class QStandardItemModel;

namespace platform::ui {

// A viewport that hands its events to the view owning it, as the scroll area's own event
// filter would have; what the view does not take is the viewport's own.
class ControlViewport : public QWidget {
 public:
  ControlViewport(QWidget* parent, std::function<bool(QEvent*)> forward);

 protected:
  bool event(QEvent* event) override;

 private:
  std::function<bool(QEvent*)> forward_;
};

// The view of a tree control and of a list control (flat, one row per item; its header is a
// header control over the list's columns).
class ControlTreeView : public QTreeView {
 public:
  explicit ControlTreeView(QWidget* parent, bool flat);
  QStandardItemModel* itemModel() const { return model_; }
  void paintItems(QPainter& painter, const QRegion& region);
  // How often the items were painted, on the screen or into a painter.
  int itemPaints() const { return itemPaints_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QStandardItemModel* model_;
  int itemPaints_ = 0;
};

// The view of a header control: one section per header item. The items' titles, formats
// and widths live in the view's model; owner-drawn items are drawn by the draw function.
class ControlHeaderView : public QHeaderView {
 public:
  // Draws one owner-drawn item: painter, item rectangle, item index, pressed.
  using DrawFunction = std::function<void(QPainter&, const QRect&, int, bool)>;

  explicit ControlHeaderView(QWidget* parent);
  // The model whose columns are the items: the header's own, or its list's once it is a
  // list's header.
  QStandardItemModel* itemModel() const;
  void setDrawFunction(DrawFunction draw) { draw_ = std::move(draw); }
  void paintItems(QPainter& painter, const QRegion& region);
  int itemPaints() const { return itemPaints_; }
  // The item being pressed with the left button, -1 when none.
  int pressedItem() const { return pressed_; }
  // The item at a viewport point, -1 outside every item; onDivider tells that the point
  // lies within the grip margin of the item's right edge.
  int itemAt(const QPoint& point, bool* onDivider) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QStandardItemModel* model_;
  DrawFunction draw_;
  int itemPaints_ = 0;
  int pressed_ = -1;
};

// The title and format of a header item as the model keeps them.
enum : int { HeaderTitleRole = Qt::UserRole + 1, HeaderFormatRole = Qt::UserRole + 2 };

}  // namespace platform::ui

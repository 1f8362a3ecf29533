/*
 * Wraps a QTreeWidget in a view and swaps that view into the spot of a template control, through
 * the parent's layout if that holds the control, otherwise by geometry.
 */
#include "maker/uxk002/ListViewEx.h"

#include <QLayout>
#include <QTreeWidget>
#include <QVBoxLayout>

CListViewEx::CListViewEx(QWidget* parent) : View(parent), list_(new QTreeWidget(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_);
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
}

bool CListViewEx::ExchangeDlgItem(platform::ui::ControlMap& dialogControls, int id, int border, int margin) {
  QWidget* control = dialogControls.find(id);
  if (!control) return false;
  QWidget* parent = control->parentWidget();
  setParent(parent);
  // replaceWidget returns the layout item that held the control, which the caller must delete.
  // Only the other branch shrinks the rectangle by border.
  if (parent && parent->layout() && parent->layout()->indexOf(control) >= 0)
    delete parent->layout()->replaceWidget(control, this, Qt::FindChildrenRecursively);
  else
    setGeometry(control->geometry().adjusted(border, border, -border, -border));
  list_->setFrameShape(border > 0 ? QFrame::StyledPanel : QFrame::NoFrame);
  control->hide();
  dialogControls.add(id, this);
  show();
  return true;
}

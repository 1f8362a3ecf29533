/*
 * Embeds a dialog in a page or another dialog as a plain child widget, and computes the OK state
 * after the framework's own initialisation has run.
 */
#include "maker/uxk002/DialogEx.h"

#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

bool CDialogEx::CreateChild(unsigned templateId, QWidget* place, QWidget* host) {
  host_ = host;
  setParent(place, Qt::Widget);
  if (!place->layout()) {
    auto* layout = new QVBoxLayout(place);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  place->layout()->addWidget(this);
  OkButton()->hide();
  CancelButton()->hide();
  return Create(templateId, place);
}

bool CDialogEx::OnInitDialog() {
  bool result = Dialog::OnInitDialog();
  EnableOkButton();
  return result;
}

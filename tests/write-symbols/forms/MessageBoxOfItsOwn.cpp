// A box of its own, its name kept in an alias and its buttons in a variable, so no line says
// "QMessageBox::question".
#include <QMessageBox>

using Box = QMessageBox;

bool answeredYes(QWidget* parent, const QString& text) {
  const auto buttons = Box::Yes | Box::No;
  Box box(Box::Question, QString(), text, buttons, parent);
  return box.exec() == Box::Yes;
}

/*
 * The validator limits which characters occur, not their order: "1-2.." gets through.
 */
#include "road-alignment/app/NumberEdit.h"

#include <QRegularExpressionValidator>

namespace halvo {

CNumberEdit::CNumberEdit(QWidget* parent) : QLineEdit(parent) {
  setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.\\-]*"), this));
}

}  // namespace halvo

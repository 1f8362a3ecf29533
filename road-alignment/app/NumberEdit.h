#pragma once
// CNumberEdit: an edit that takes only the digits, the minus sign and the decimal point;
// every other character is swallowed, typed or pasted.

#include <QLineEdit>

namespace halvo {

class CNumberEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit CNumberEdit(QWidget* parent = nullptr);
};

}  // namespace halvo

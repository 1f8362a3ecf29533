#pragma once
// What may be typed into a cell: a text cell counts GBK bytes (a Chinese character takes
// two) and refuses characters GBK cannot hold; number cells take a sign, digits and (float
// cells) one decimal point with at most the cell's decimals, and refuse a keystroke that
// no further typing could bring back into the range.

#include <QValidator>

namespace platform::grid {

class GbkTextValidator : public QValidator {
 public:
  GbkTextValidator(long maxBytes, QObject* parent) : QValidator(parent), maxBytes_(maxBytes) {}
  State validate(QString& input, int& pos) const override;

 private:
  long maxBytes_;
};

class NumberValidator : public QValidator {
 public:
  NumberValidator(double minimum, double maximum, int decimals, QObject* parent)
      : QValidator(parent), minimum_(minimum), maximum_(maximum), decimals_(decimals) {}
  State validate(QString& input, int& pos) const override;

 private:
  double minimum_, maximum_;
  int decimals_;  // 0: whole numbers
};

// The text a number cell shows for value: decimals places for float cells, a whole
// number for integer cells.
QString numberText(double value, int decimals);

}  // namespace platform::grid

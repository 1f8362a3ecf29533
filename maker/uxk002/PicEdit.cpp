/*
 * Judges the edit's text against its picture, both for each keystroke and when asked whether it is
 * complete. The SetMask overloads and SetNumeric set the kind, byte limit, decimals and range
 * together, and judge turns them into one of three verdicts. Invalid blocks the keystroke, while
 * Intermediate may stay in the edit but fails IsValid. SetMask drops the range, so SetValidRange
 * has to be called after it.
 */
#include "maker/uxk002/PicEdit.h"

#include "platform/text/CrtFormat.h"
#include "platform/text/Numbers.h"
#include "platform/text/qt/QtText.h"

#include <QApplication>
#include <QFocusEvent>
#include <QRegularExpression>
#include <QValidator>

namespace uxk002 {

// Maps the edit's verdicts to Qt's validator states. The edit is also its parent, so the validator
// cannot outlive the edit it points to.
class PictureValidator : public QValidator {
 public:
  PictureValidator(CPicEdit* edit) : QValidator(edit), edit_(edit) {}
  State validate(QString& input, int&) const override {
    switch (edit_->judge(input)) {
      case CPicEdit::Verdict::Acceptable: return Acceptable;
      case CPicEdit::Verdict::Intermediate: return Intermediate;
      default: return Invalid;
    }
  }

 private:
  CPicEdit* edit_;
};

}  // namespace uxk002

namespace {
// Characters a Windows path cannot hold.
const QString kPathForbidden = QStringLiteral("<>\"|?*");
}  // namespace

CPicEdit::CPicEdit(QWidget* parent) : QLineEdit(parent), validator_(new uxk002::PictureValidator(this)) {
  setValidator(validator_);
}

CPicEdit::~CPicEdit() = default;

// The mask's own GBK size is the limit: "XXXX" gives 4, room for four Latin letters or two Chinese
// characters.
void CPicEdit::SetMask(const QString& textMask, int flag) {
  kind_ = kText;
  maxBytes_ = textMask.isEmpty() ? -1 : static_cast<int>(platform::text::toGbk(textMask).size());
  decimals_ = -1;
  range_.reset();
}

void CPicEdit::SetMask(unsigned kind, int flag) {
  kind_ = kind;
  maxBytes_ = -1;
  decimals_ = -1;
  range_.reset();
}

void CPicEdit::SetNumeric(unsigned kind, double minimum, double maximum, int decimals) {
  kind_ = kind;
  maxBytes_ = -1;
  decimals_ = decimals;
  range_ = std::make_pair(minimum, maximum);
}

void CPicEdit::SetValidRange(double minimum, double maximum) { range_ = std::make_pair(minimum, maximum); }

bool CPicEdit::GetValidRange(double& minimum, double& maximum) const {
  if (!range_) return false;
  minimum = range_->first;
  maximum = range_->second;
  return true;
}

void CPicEdit::ReadOnly(bool readOnly) { setReadOnly(readOnly); }

bool CPicEdit::IsNumeric() const { return kind_ == kReal || kind_ == kWholeNumber || kind_ == kNumeric; }

// kNumeric counts as whole with 0 decimals and also with -1, which is what SetMask(kNumeric)
// leaves.
bool CPicEdit::IsWholeNumber() const {
  return kind_ == kWholeNumber || (kind_ == kNumeric && decimals_ <= 0);
}

bool CPicEdit::Accepts(const QString& candidate) const { return judge(candidate) != Verdict::Invalid; }

bool CPicEdit::IsValid() const { return judge(text()) == Verdict::Acceptable; }

CPicEdit::Verdict CPicEdit::judge(const QString& candidate) const {
  if (IsNumeric()) return judgeNumber(candidate);
  // The engines keep what is typed here as GBK: a character GBK cannot hold would come
  // back as '?', so it cannot be typed.
  const auto gbk = platform::text::toGbkStrict(candidate);
  if (!gbk) return Verdict::Invalid;
  if (kind_ == kPath) {
    for (QChar c : candidate)
      if (kPathForbidden.contains(c) || c.unicode() < 0x20) return Verdict::Invalid;
    return Verdict::Acceptable;
  }
  if (maxBytes_ >= 0 && static_cast<int>(gbk->size()) > maxBytes_) return Verdict::Invalid;
  return Verdict::Acceptable;
}

// Checks the shape first, then the range. With 10 to 50 and two decimals, "12.345" and "-1" fail
// the pattern, "60" is Invalid, and "5" is Intermediate because "50" can still follow.
CPicEdit::Verdict CPicEdit::judgeNumber(const QString& candidate) const {
  const bool negativeAllowed = !range_ || range_->first < 0;
  QString pattern = negativeAllowed ? QStringLiteral("^[+-]?\\d*") : QStringLiteral("^\\+?\\d*");
  if (!IsWholeNumber())
    pattern += decimals_ > 0 ? QStringLiteral("(\\.\\d{0,%1})?").arg(decimals_) : QStringLiteral("(\\.\\d*)?");
  pattern += '$';
  if (!QRegularExpression(pattern).match(candidate).hasMatch()) return Verdict::Invalid;
  auto value = platform::text::parseDouble(candidate.toStdString());
  // An empty text or a lone sign has the right shape but is no number yet, so typing may go on.
  if (!value || !candidate.contains(QRegularExpression(QStringLiteral("\\d")))) return Verdict::Intermediate;
  if (!range_ || (*value >= range_->first && *value <= range_->second)) return Verdict::Acceptable;
  // More digits only move a number away from zero, so a positive number above the range
  // (or a negative one below it) can never come back into it.
  if (*value > range_->second && *value > 0) return Verdict::Invalid;
  if (*value < range_->first && *value < 0) return Verdict::Invalid;
  // The number is still nearer to zero than the range: with -50 to -10, "-5" ends here because
  // "-50" is reachable.
  return Verdict::Intermediate;
}

double CPicEdit::GetValue() const { return platform::text::crtAtof(text().toStdString()); }

int CPicEdit::GetInt() const { return static_cast<int>(platform::text::crtAtol(text().toStdString())); }

void CPicEdit::SetValue(double value) {
  // With two decimals 3.14159 is written as "3.14"; with -1 up to 15 significant digits are
  // written, without trailing zeros.
  const std::string digits = decimals_ >= 0 ? platform::text::crtFormat("%.*f", decimals_, value)
                                            : platform::text::crtFormat("%.*g", 15, value);
  // setText bypasses the validator, so a value outside the range is stored as it is and IsValid
  // then answers false.
  setText(QString::fromStdString(digits));
}

void CPicEdit::SetInt(int value) { setText(QString::fromStdString(platform::text::crtFormat("%d", value))); }

// An empty edit is not reported here, since whether it may stay empty is decided by the host's OK
// check.
void CPicEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (IsNumeric() && !IsEmpty() && !IsValid() && !isReadOnly()) emit invalidNumber(this, QApplication::focusWidget());
}

#pragma once
// CPicEdit: an edit with an input picture. What may be typed depends on the mask:
//  - a text mask: each "X" is one place, so N of them allow at most N characters, counted
//    as the GBK bytes the text takes in the engines' fixed fields (a Chinese character
//    takes two places); an empty mask allows anything;
//  - kind 8 (kReal): a real number; kind 0x80000004 (kWholeNumber): a whole number;
//    kind 2 (kNumeric) with a count of decimals: a number with at most that many decimals
//    (0: a whole number); a valid range set with SetValidRange (or given to AddPicEdit)
//    refuses keystrokes that no further typing could bring into the range;
//  - kind 9 (kPath): a file or folder path, refusing the characters Windows paths cannot
//    hold.
// Text and path pictures refuse characters GBK cannot hold ("😀"): the engines keep what
// is typed as GBK.
// A number that is incomplete or outside the range when the edit loses the focus is
// reported with invalidNumber.

#include <QLineEdit>
#include <QString>
#include <optional>

namespace uxk002 {
class PictureValidator;
}

class CPicEdit : public QLineEdit {
  Q_OBJECT

 public:
  enum Kind : unsigned { kText = 0, kNumeric = 2, kReal = 8, kPath = 9, kWholeNumber = 0x80000004 };

  explicit CPicEdit(QWidget* parent = nullptr);
  ~CPicEdit() override;

  // flag is passed by the callers for the original's display options; it changes nothing here.
  void SetMask(const QString& textMask, int flag = 0);
  void SetMask(unsigned kind, int flag = 0);
  // A numeric picture with its range and decimals.
  void SetNumeric(unsigned kind, double minimum, double maximum, int decimals);
  void SetValidRange(double minimum, double maximum);
  // False when no range is set.
  bool GetValidRange(double& minimum, double& maximum) const;
  void ReadOnly(bool readOnly);
  // Removable drives were drive letters of the original's path picture; paths here have none.
  void EnableRemovableDrives(bool enable) {}

  unsigned GetKind() const { return kind_; }
  bool IsNumeric() const;
  bool IsWholeNumber() const;
  bool IsEmpty() const { return text().isEmpty(); }
  // The text is complete for its picture: a number in range, a text that fits.
  bool IsValid() const;
  // The number the text reads as; 0 when it is none (as the C library read it).
  double GetValue() const;
  int GetInt() const;
  void SetValue(double value);
  void SetInt(int value);
  // Whether typing could produce text: Invalid texts are refused as keystrokes.
  bool Accepts(const QString& candidate) const;

 signals:
  // A number that is incomplete or out of range was left; focusTarget takes the focus.
  void invalidNumber(CPicEdit* edit, QWidget* focusTarget);

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  friend class uxk002::PictureValidator;
  enum class Verdict { Invalid, Intermediate, Acceptable };
  Verdict judge(const QString& candidate) const;
  Verdict judgeNumber(const QString& candidate) const;

  unsigned kind_ = kText;
  int maxBytes_ = -1;  // text mask: -1 = no limit
  int decimals_ = -1;  // -1 = any
  std::optional<std::pair<double, double>> range_;
  uxk002::PictureValidator* validator_;
};

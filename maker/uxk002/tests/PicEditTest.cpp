/*
 * Checks the masked edit field alone and inside a dialog. A parameterised test sets up a new
 * CPicEdit for each row, asks whether the text could be typed, then puts the text in and asks
 * whether it is a finished value. The dialog test starts from plain line edits laid out by
 * BuildTemplate, turns them into masked fields in OnInitDialog, and then changes their texts to
 * see the OK button follow. Both parts need the same distinction: a text can be allowed while
 * typing and still not be good enough for OK.
 */
#include "maker/uxk002/DialogEx.h"
#include "maker/uxk002/PicEdit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One row of the table. Only setUp configures the field; picture is just the label printed when a
// row fails. The two flags differ for a text on its way to a value: "-" as a real number must be
// let through, or "-12.75" could not be typed, but it is not complete.
struct MaskCase {
  const char* picture;
  std::function<void(CPicEdit&)> setUp;
  QString text;
  bool typable;  // the keystrokes that make the text are accepted
  bool complete; // the text is a finished value for OK
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MaskCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const MaskCase& c, std::ostream* out) { *out << c.picture << " \"" << c.text.toStdString() << '"'; }

class PictureMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(PictureMask, AcceptsAndRefusesWhatThePictureSays) {
  const MaskCase& c = GetParam();
  CPicEdit edit;
  c.setUp(edit);
  EXPECT_EQ(edit.Accepts(c.text), c.typable);
  // The text is set even when Accepts has refused it, so IsValid must turn it down by itself:
  // every row that is not typable is also expected to be incomplete.
  edit.setText(c.text);
  EXPECT_EQ(edit.IsValid(), c.complete);
}

// Captures the pointer and not the characters, so mask must outlive the table. The callers pass
// string literals, which do.
auto textMask(const char* mask) {
  return [mask](CPicEdit& e) { e.SetMask(QString::fromUtf8(mask)); };
}
auto kind(unsigned k) {
  return [k](CPicEdit& e) { e.SetMask(k, 1); };
}
// Captures by value, because the returned function runs long after this call has ended, when the
// test case is executed.
auto numeric(unsigned k, double lo, double hi, int decimals) {
  return [=](CPicEdit& e) { e.SetNumeric(k, lo, hi, decimals); };
}
// Gives the range in a call of its own after the mask, where numeric passes both together. With 10
// to 20, "1" stays typable because another digit can make it 15, while no further digit can bring
// "25" back into the range. The negative range works alike: "-1" can still become "-15", "-25" is
// already too low.
auto kindInRange(unsigned k, double lo, double hi) {
  return [=](CPicEdit& e) {
    e.SetMask(k, 1);
    e.SetValidRange(lo, hi);
  };
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureMask,
    ::testing::Values(
        // N x "X": at most N characters; a Chinese character takes two places (GBK).
        MaskCase{"XXXX", textMask("XXXX"), "abcd", true, true},
        MaskCase{"XXXX", textMask("XXXX"), "abcde", false, false},
        MaskCase{"XXXX", textMask("XXXX"), QString::fromUtf8("中文"), true, true},
        MaskCase{"XXXX", textMask("XXXX"), QString::fromUtf8("中文a"), false, false},
        MaskCase{"empty mask", textMask(""), QString(300, 'a'), true, true},
        // What GBK cannot hold cannot be typed, whatever the room.
        MaskCase{"XXXX", textMask("XXXX"), QString::fromUtf8("\xF0\x9F\x98\x80"), false, false},
        MaskCase{"empty mask", textMask(""), QString::fromUtf8("a\xF0\x9F\x98\x80"), false, false},
        MaskCase{"empty mask", textMask(""), QString::fromUtf8("\xEA\xB0\x80"), false, false},
        // Real numbers.
        MaskCase{"real", kind(CPicEdit::kReal), "-12.75", true, true},
        MaskCase{"real", kind(CPicEdit::kReal), "-", true, false},
        MaskCase{"real", kind(CPicEdit::kReal), ".", true, false},
        MaskCase{"real", kind(CPicEdit::kReal), "1.2.3", false, false},
        MaskCase{"real", kind(CPicEdit::kReal), "1e5", false, false},
        MaskCase{"real", kind(CPicEdit::kReal), "abc", false, false},
        MaskCase{"real 0..50, 2 decimals", numeric(CPicEdit::kReal, 0.0, 50.0, 2), "12.25", true, true},
        MaskCase{"real 0..50, 2 decimals", numeric(CPicEdit::kReal, 0.0, 50.0, 2), "12.255", false, false},
        MaskCase{"real 0..50, 2 decimals", numeric(CPicEdit::kReal, 0.0, 50.0, 2), "50.5", false, false},
        MaskCase{"real 0..50, 2 decimals", numeric(CPicEdit::kReal, 0.0, 50.0, 2), "-1", false, false},
        // Whole numbers.
        MaskCase{"whole", kind(CPicEdit::kWholeNumber), "-3", true, true},
        MaskCase{"whole", kind(CPicEdit::kWholeNumber), "1.5", false, false},
        MaskCase{"numeric 0..99", numeric(CPicEdit::kNumeric, 0.0, 99.0, 0), "99", true, true},
        MaskCase{"numeric 0..99", numeric(CPicEdit::kNumeric, 0.0, 99.0, 0), "100", false, false},
        MaskCase{"whole 10..20", kindInRange(CPicEdit::kWholeNumber, 10, 20), "1", true, false},
        MaskCase{"whole 10..20", kindInRange(CPicEdit::kWholeNumber, 10, 20), "15", true, true},
        MaskCase{"whole 10..20", kindInRange(CPicEdit::kWholeNumber, 10, 20), "25", false, false},
        MaskCase{"whole -20..-10", kindInRange(CPicEdit::kWholeNumber, -20, -10), "-25", false, false},
        MaskCase{"whole -20..-10", kindInRange(CPicEdit::kWholeNumber, -20, -10), "-1", true, false},
        // Paths.
        MaskCase{"path", kind(CPicEdit::kPath), "C:\\Data\\Codes\\list.crf", true, true},
        MaskCase{"path", kind(CPicEdit::kPath), "/home/surveyor/jobs", true, true},
        MaskCase{"path", kind(CPicEdit::kPath), "a?b", false, false},
        MaskCase{"path", kind(CPicEdit::kPath), "a|b", false, false},
        MaskCase{"path", kind(CPicEdit::kPath), QString::fromUtf8("/home/测量/数据"), true, true},
        MaskCase{"path", kind(CPicEdit::kPath), QString::fromUtf8("/home/\xF0\x9F\x98\x80"), false, false}));

// A dialog with a required code (at most 3 characters), an optional description and a
// short cut from 0 to 99.
class CodeDialog : public CDialogEx {
 public:
  CodeDialog() : CDialogEx(101, nullptr) {}

 protected:
  void BuildTemplate() override {
    auto* layout = new QVBoxLayout(TemplateArea());
    for (int id : {1029, 1030, 1076}) {
      auto* edit = new QLineEdit(TemplateArea());
      layout->addWidget(edit);
      // SetControl files the plain edit under its id, which is how GetDlgItem below and AddPicEdit
      // later find it.
      SetControl(id, edit);
    }
    // Set on the plain edit before any CPicEdit exists. The test expects "A1" in the masked field
    // too, so the exchange must carry the text over.
    qobject_cast<QLineEdit*>(GetDlgItem(1029))->setText("A1");
  }
  // AllowEmptyField is called before AddPicEdit for 1030 and after it for 1076, so both orders
  // have to work. EnableOkButton comes last, when all three fields are known: the code holds "A1"
  // and the two empty fields may be empty, so the button starts enabled.
  bool OnInitDialog() override {
    bool result = CDialogEx::OnInitDialog();
    AllowEmptyField(1030, true);
    AddPicEdit(1029, "XXX", 0);
    // A number in place of a mask gives the length directly: the test sees 41 letters refused.
    AddPicEdit(1030, 40, 0);
    AddPicEdit(1076, CPicEdit::kNumeric, 0.0, 99.0, 0);
    AllowEmptyField(1076, true);
    EnableOkButton();
    return result;
  }
};

TEST(DialogEx, OkFollowsTheRequiredAndCompleteFields) {
  CodeDialog dialog;
  ASSERT_TRUE(dialog.Create(101));
  QPushButton* ok = dialog.OkButton();
  CPicEdit* code = dialog.PicEdit(1029);
  CPicEdit* description = dialog.PicEdit(1030);
  ASSERT_TRUE(code && description && dialog.PicEdit(1076));
  EXPECT_EQ(code->text(), "A1");
  EXPECT_FALSE(description->Accepts(QString(41, 'd')));
  EXPECT_TRUE(ok->isEnabled());

  struct Step {
    int id;
    QString text;
    bool okEnabled;
  };
  // The steps build on one another, since each changes one field and leaves the rest as they were.
  // "-" in 1076 disables OK although the code is "B2" by then, and clearing 1076 enables it again.
  const Step steps[] = {
      {1029, "", false},    // the code is required
      {1029, "B2", true},
      {1076, "5", true},
      {1076, "-", false},   // an unfinished number
      {1076, "", true},     // the short cut may stay empty
      {1030, "", true},
  };
  for (const Step& step : steps) {
    dialog.PicEdit(step.id)->setText(step.text);
    EXPECT_EQ(ok->isEnabled(), step.okEnabled) << step.id << " \"" << step.text.toStdString() << '"';
  }
  // Create runs no modal loop that a button could end, so the test closes the dialog itself.
  dialog.EndDialog(platform::ui::IDCANCEL);
}

}  // namespace

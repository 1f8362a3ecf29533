/*
 * Moves values between a dialog's members and its controls and checks what happens when a typed
 * value is refused. Creating the dialog fills the controls from the members; accepting it reads
 * them back through the same DoDataExchange, where a failed check shows a message and keeps the
 * dialog open. A scripted prompt stands in for the message box, so the text can be compared.
 */
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBoxType.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using namespace platform::ui;

// A width from 1 to 99, a scale from -1e15 to 1e15, a name of at most 8 bytes, a switch
// and a choice, exchanged as the framework did.
class SettingsDialog : public Dialog {
 public:
  SettingsDialog() : Dialog(120, nullptr) {}
  // The starting values pass their own checks, so in the refusal test only the edited control can
  // fail.
  int width = 12;
  double scale = 0.5;
  std::string name = "Base";
  int applyToAll = 1;
  int choice = 1;

  QLineEdit* edit(int id) const { return qobject_cast<QLineEdit*>(GetDlgItem(id)); }

 protected:
  void BuildTemplate() override {
    auto* layout = new QVBoxLayout(TemplateArea());
    for (int id : {2008, 2042, 2016}) {
      auto* edit = new QLineEdit(TemplateArea());
      layout->addWidget(edit);
      // Registers the control under the id DoDataExchange uses to find it.
      SetControl(id, edit);
    }
    auto* check = new QCheckBox(TemplateArea());
    auto* combo = new QComboBox(TemplateArea());
    combo->addItems({"left", "right", "centre"});
    layout->addWidget(check);
    layout->addWidget(combo);
    SetControl(2073, check);
    SetControl(2032, combo);
  }
  void DoDataExchange(DataExchange& dx) override {
    DDX_Text(dx, 2008, width);
    // The check is given the value but no control id, so keep it right after the transfer it
    // belongs to.
    DDV_MinMaxInt(dx, width, 1, 99);
    DDX_Text(dx, 2042, scale);
    DDV_MinMaxDouble(dx, scale, -999999999999999.0, 999999999999999.0);
    DDX_Text(dx, 2016, name);
    DDV_MaxChars(dx, name, 8);
    DDX_Check(dx, 2073, applyToAll);
    DDX_CBIndex(dx, 2032, choice);
  }
};

TEST(DataExchange, FillsTheControlsFromTheMembers) {
  SettingsDialog dialog;
  ASSERT_TRUE(dialog.Create(120));
  EXPECT_EQ(dialog.edit(2008)->text(), "12");
  EXPECT_EQ(dialog.edit(2042)->text(), "0.5");
  EXPECT_EQ(dialog.edit(2016)->text(), "Base");
  EXPECT_TRUE(qobject_cast<QCheckBox*>(dialog.GetDlgItem(2073))->isChecked());
  EXPECT_EQ(qobject_cast<QComboBox*>(dialog.GetDlgItem(2032))->currentText(), "right");
  dialog.EndDialog(IDCANCEL);
}

TEST(DataExchange, RefusedValuesKeepTheDialogOpenWithTheFrameworksMessage) {
  struct Case {
    int id;
    QString text;
    std::string message;  // empty: accepted
  };
  // The two Chinese names show how length is counted: two bytes a character make 9 and 8, so only
  // the first exceeds the limit. Counting characters would accept both, and UTF-8 bytes, 13 and
  // 12, would refuse both. Blanks around a number are allowed.
  const Case cases[] = {
      {2008, "abc", "Please enter an integer."},
      {2008, "100", "Please enter an integer between 1 and 99."},
      {2008, "0", "Please enter an integer between 1 and 99."},
      {2042, "1.5x", "Please enter a number."},
      {2042, "1e16", "Please enter a number between -999999999999999 and 999999999999999."},
      {2016, QString::fromUtf8("九个字节a"), "Please enter no more than 8 characters."},
      {2016, QString::fromUtf8("八个字节"), ""},
      {2008, " 99 ", ""},
  };
  for (const Case& c : cases) {
    // A new prompt for each case, so the messages counted below belong to this case alone.
    platform::prompt::ScriptedPrompt prompt;
    SettingsDialog dialog;
    ASSERT_TRUE(dialog.Create(120));
    dialog.edit(c.id)->setText(c.text);
    dialog.accept();
    if (c.message.empty()) {
      EXPECT_FALSE(dialog.isVisible()) << c.text.toStdString();
      EXPECT_EQ(dialog.result(), IDOK);
      EXPECT_TRUE(prompt.shown().empty());
      continue;
    }
    EXPECT_TRUE(dialog.isVisible()) << c.text.toStdString();
    ASSERT_EQ(prompt.shown().size(), 1u) << c.text.toStdString();
    EXPECT_EQ(prompt.shown()[0].text, c.message);
    // A refused dialog is still open, so it is closed here without another exchange being
    // accepted.
    dialog.EndDialog(IDCANCEL);
  }
}

}  // namespace

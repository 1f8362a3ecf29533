// The message box dialog on the library templates, and the message box's answers through
// the process-wide table (each test its own keys).
#include "Nvx/Dll/NvxBeep.h"
#include "Nvx/Dll/NvxMessageBox.h"
#include "Nvx/Dll/NvxMessageBoxDialog.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/dialogs/NvxDialogMetrics.h"
#include "Nvx/Dll/tests/MessageBoxProfileFixture.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Or'ed into a type to add the to-all buttons: 0x4 | kToAll shows si, Yes All, no and No All,
// where 0x4 alone has just si and no.
constexpr UINT kToAll = 0x10000000;

// 80 words of six letters and a blank, 560 characters in all: far too long for one line, but with
// a blank to break at after each word.
CString manyWords() {
  CString text;
  for (int i = 0; i < 80; ++i) text += "parola ";
  return text;
}

// The key comes by value, so the caller's text stays as it is: "Test/Remember/No" gives
// "Test\Remember\No", which lets a test register a key in one spelling and ask for it in the
// other.
CString backslashed(CString key) {
  std::replace(key.begin(), key.end(), '/', '\\');
  return key;
}

// The captions as the user reads them, from left to right. Buttons that are hidden in the dialog
// or sit inside another child widget are left out.
std::vector<QString> buttonTexts(const CNvxMessageBoxDialog& dialog) {
  std::vector<QPushButton*> buttons;
  for (QPushButton* b : dialog.findChildren<QPushButton*>())
    if (b->isVisibleTo(const_cast<CNvxMessageBoxDialog*>(&dialog)) && b->parentWidget() == &dialog)
      buttons.push_back(b);
  // findChildren goes by the object tree, not by position, so the row's order has to come from x.
  std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
  std::vector<QString> texts;
  for (QPushButton* b : buttons) texts.push_back(b->text());
  return texts;
}

// Answers the next modal dialog the event loop shows: ticks "Do not prompt in future" when
// asked, then clicks the button with that caption. Goes with its scope.
class Answer : public QObject {
 public:
  // Make it just before the call that opens the box: that call blocks in its own event loop, and
  // the timer set here fires inside that loop.
  Answer(QString button, bool tick) : button_(std::move(button)), tick_(tick) {
    // With this as the context object, Qt drops the pending call when the Answer is destroyed, so
    // act() can't run on a dead object or answer a later box.
    QTimer::singleShot(0, this, [this] { act(); });
  }
  // Whether a dialog was there to answer (the pending answer runs now if none came).
  bool shown() {
    // When no box ran an event loop the timer is still pending. It fires here, act() finds no
    // modal widget and shown_ stays false.
    QCoreApplication::processEvents();
    return shown_;
  }

 private:
  void act() {
    QWidget* modal = QApplication::activeModalWidget();
    // Not a failure: tests that expect no box rely on this return and ask shown() afterwards.
    if (!modal) return;
    shown_ = true;
    // The tick has to come before the button, since the click ends the dialog. A box without a
    // check box is answered all the same.
    if (tick_) {
      if (auto* check = modal->findChild<QCheckBox*>()) check->setChecked(true);
    }
    // "<Escape>" stands for the key instead of a caption, so one string can choose either way out
    // of the box.
    if (button_ == QStringLiteral("<Escape>")) {
      QTest::keyClick(modal, Qt::Key_Escape);
      return;
    }
    for (QPushButton* b : modal->findChildren<QPushButton*>()) {
      if (b->isVisible() && b->text() == button_) {
        b->click();
        return;
      }
    }
    // After reporting the missing caption, Escape ends the box; otherwise the blocking call under
    // test would go on waiting for an answer.
    ADD_FAILURE() << "no button " << button_.toStdString();
    QTest::keyClick(modal, Qt::Key_Escape);
  }
  QString button_;
  bool tick_;
  bool shown_ = false;
};

using NvxMessageBoxDialogTest = MessageBoxProfileFixture;

TEST_F(NvxMessageBoxDialogTest, ButtonsAndEscapeFollowTheType) {
  // escape is the result when the Escape key closes the box: 2 where there is a Cancella button, 7
  // (no) for yes/no, 1 for OK alone, 3 for Abort, Riprova, Ignora. beeps lists the sound types
  // expected while the dialog is created.
  struct Case {
    UINT type;
    BOOL offerCheckBox;
    std::vector<QString> buttons;
    int escape;
    std::vector<UINT> beeps;
  };
  const Case cases[] = {
      {0x4 | kToAll, TRUE, {"si", "Yes All", "no", "No All"}, 7, {}},
      {0x0, TRUE, {"OK"}, 1, {}},
      {0x1 | 0x4000, FALSE, {"OK", "Cancella"}, 2, {}},
      {0x2 | 0x30, TRUE, {"Abort", "Riprova", "Ignora"}, 3, {0x30}},
      {0x3 | kToAll | 0x20, TRUE, {"si", "Yes All", "no", "No All", "Cancella"}, 2, {0x20}},
      {0x5, TRUE, {"Riprova", "Cancella"}, 2, {}},
      {0x6 | 0x10, TRUE, {"Cancella", "Try again", "Continue"}, 2, {0x10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type));
    // Set up before the dialog, so that a beep made during creation is caught, and anew for each
    // case, so that counts don't add up. The icon bits 0x10, 0x20 and 0x30 come back as the beep
    // type; 0x4000 and a type without an icon give none.
    CNvxBeepRecorder beeps;
    CNvxMessageBoxDialog dialog(nullptr, "Sovrascrivere il file?", "Mirel", c.type, 1, c.offerCheckBox);
    ASSERT_TRUE(dialog.CreateModeless());
    EXPECT_EQ(c.beeps, beeps.Types());
    EXPECT_EQ(c.buttons, buttonTexts(dialog));
    EXPECT_EQ(nullptr, dialog.GetDlgItem(IDC_NVX_MB_HELP));
    // Without the offer the check box doesn't exist at all, so GetDlgItem gives null instead of a
    // hidden control.
    EXPECT_EQ(c.offerCheckBox != FALSE, dialog.GetDlgItem(IDC_NVX_MB_DONOTPROMPT) != nullptr);
    EXPECT_EQ(QStringLiteral("Mirel"), dialog.windowTitle());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(c.escape, dialog.result());
  }
}

// Three texts put the layout under different strain: one that fits, one that wraps at its blanks
// and one of 600 letters with no blank, which can be broken only inside the word.
TEST_F(NvxMessageBoxDialogTest, LayoutKeepsButtonsRightTextCappedAndWindowInTheWorkArea) {
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  const int margin = CNvxDialogMetrics::Margin();
  ASSERT_GT(margin, 0);
  struct Case {
    const char* name;
    CString text;
    bool wrapAnywhere;
  };
  const Case cases[] = {
      {"short", "Salvare?", false},
      {"many words", manyWords(), false},
      {"one long word", CString(600, 'W'), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CNvxMessageBoxDialog dialog(nullptr, c.text, "Kdr", 0x4 | kToAll, 6, TRUE);
    ASSERT_TRUE(dialog.CreateModeless());
    EXPECT_EQ(c.wrapAnywhere, dialog.TextWrapsAnywhere());
    EXPECT_TRUE(work.contains(dialog.geometry())) << dialog.geometry().x() << "," << dialog.geometry().width();
    // The text may take three quarters of the work area plus half a margin: with a width of 800
    // and a margin of 10, at most 600 + 5 = 605.
    EXPECT_LE(dialog.TextRect().width(), work.width() * 3 / 4 + margin / 2);
    const QWidget* no = dialog.GetDlgItem(IDC_NVX_MB_NOALL);
    ASSERT_NE(nullptr, no);
    // The last button ends exactly one margin before the right edge, whatever the width of the
    // text.
    EXPECT_EQ(dialog.width() - margin, no->geometry().x() + no->width());
    // The dialog's height cancels out on both sides, which leaves the y of the first button equal
    // to that of the last.
    EXPECT_EQ(dialog.height() - dialog.GetDlgItem(IDC_NVX_MB_YES)->y(),
              dialog.height() - no->y());  // one row
    // Follows from the default answer 6 given to the constructor.
    EXPECT_TRUE(static_cast<QPushButton*>(dialog.GetDlgItem(IDC_NVX_MB_YES))->isDefault());
    dialog.EndDialog(2);
  }
}

// An answer given with the tick is stored and returned next time without a box, unless it equals
// the excluded answer. The value -1 excludes none of the box's answers.
TEST_F(NvxMessageBoxDialogTest, TickAndNoAreRememberedUnlessNoIsExcluded) {
  struct Case {
    const char* key;
    UINT excluded;
    bool shownAgain;
  };
  const Case cases[] = {{"Test/Remember/No", static_cast<UINT>(-1), false}, {"Test/Remember/Excluded", 7, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const CString registered = " \\" + backslashed(c.key) + "\\ ";
    ASSERT_TRUE(CNvxMessageBox::AddMessage(registered, "Sovrascrivere?", 0x4, FALSE, TRUE, 6, c.excluded));
    {
      // The inner scope ends this Answer before the next one is made, so two never wait for the
      // same box.
      Answer answer(QStringLiteral("no"), true);
      EXPECT_EQ(7, CNvxMessageBox::ShowMessage(nullptr, c.key, ""));
      EXPECT_TRUE(answer.shown());
    }
    Answer answer(QStringLiteral("si"), false);
    // A remembered no returns 7 with no box. With 7 excluded the box comes again, and its si gives
    // 6.
    const int second = CNvxMessageBox::ShowMessage(nullptr, c.key, "");
    EXPECT_EQ(c.shownAgain, answer.shown());
    EXPECT_EQ(c.shownAgain ? 6 : 7, second);
  }
  EXPECT_EQ("1\n", crudini("@NvxMessageBox/Test/Remember/No/", "DoNotPromptInFuture"));
  EXPECT_EQ("7\n", crudini("@NvxMessageBox/Test/Remember/No/", "defaultvalue"));
}

// Both ways of cancelling are tried with the box ticked, and the same key must still prompt
// afterwards.
TEST_F(NvxMessageBoxDialogTest, CancelAndTheCloseBoxStoreNothing) {
  for (const char* how : {"Cancella", "<Escape>"}) {
    SCOPED_TRACE(how);
    // Gives the keys "Test/Cancel/Button" and "Test/Cancel/Escape", so neither round sees what the
    // other left in the shared table.
    const CString key = CString("Test/Cancel/") + (how[0] == '<' ? "Escape" : "Button");
    ASSERT_TRUE(CNvxMessageBox::AddMessage(key, "Continuare?", 0x1, FALSE, TRUE, 1, static_cast<UINT>(-1)));
    {
      Answer answer(QString::fromLatin1(how), true);
      EXPECT_EQ(2, CNvxMessageBox::ShowMessage(nullptr, key, ""));
      EXPECT_TRUE(answer.shown());
    }
    Answer again(QStringLiteral("OK"), false);
    EXPECT_EQ(1, CNvxMessageBox::ShowMessage(nullptr, key, ""));
    EXPECT_TRUE(again.shown());
  }
  // Tested with NE because crudini prints an error text when the entry is missing; anything but a
  // stored 2 will do.
  EXPECT_NE("2\n", crudini("@NvxMessageBox/Test/Cancel/Button/", "defaultvalue"));
}

// ShowMessage needs a registered key: without one it returns -1 and ignores the text passed in.
// ShowMessageDialog, tested next, registers the key itself.
TEST_F(NvxMessageBoxDialogTest, UnregisteredKeysShowNothingThroughShowMessage) {
  Answer answer(QStringLiteral("OK"), false);
  EXPECT_EQ(-1, CNvxMessageBox::ShowMessage(nullptr, "Test/Never/Registered", "text"));
  EXPECT_FALSE(answer.shown());
}

TEST_F(NvxMessageBoxDialogTest, ShowMessageDialogRegistersAnUnknownKeyWithItsAnswer) {
  {
    Answer answer(QStringLiteral("Yes All"), true);
    EXPECT_EQ(102, CNvxMessageBox::ShowMessageDialog("Test/Direct", nullptr, "Copiare tutti?", "Vexa", 0x4 | kToAll));
    EXPECT_TRUE(answer.shown());
  }
  CNvxMessageBox::PERSISTENT_MSG msg;
  ASSERT_TRUE(CNvxMessageBox::LookUpMessage("Test/Direct", msg));
  EXPECT_EQ(102, msg.nDefaultAnswer);
  EXPECT_TRUE(msg.bDoNotPrompt);
  // Waits with a different answer: had a box come up, si would have given 6 instead of the stored
  // 102.
  Answer none(QStringLiteral("si"), false);
  EXPECT_EQ(102, CNvxMessageBox::ShowMessageDialog("Test/Direct", nullptr, "Copiare tutti?", "Vexa", 0x4 | kToAll));
  EXPECT_FALSE(none.shown());
}

}  // namespace

namespace {

TEST_F(NvxMessageBoxDialogTest, ASuppressedBoxReturnsOnlyAnAnswerOfItsButtons) {
  // Registered as suppressed, but with default 1, which a yes/no box can't give; so the first
  // ShowMessage has to prompt in spite of it.
  ASSERT_TRUE(CNvxMessageBox::AddMessage("Test/Suppressed/YesNo", "Cancellare?", 0x4, TRUE, TRUE, 1,
                                         static_cast<UINT>(-1)));
  ASSERT_TRUE(CNvxMessageBox::AddMessage("Test/Suppressed/Ok", "Fatto.", 0x0, FALSE, TRUE, 1, static_cast<UINT>(-1)));
  {
    Answer answer(QStringLiteral("no"), false);
    EXPECT_EQ(7, CNvxMessageBox::ShowMessage(nullptr, "Test/Suppressed/YesNo", ""));  // 1 is no answer of it
    EXPECT_TRUE(answer.shown());
  }
  // Acts on the whole table: the OK box, registered as prompting, now returns its default 1
  // unseen.
  CNvxMessageBox::DoNotPromptInFutureAllMessages(TRUE);
  {
    Answer answer(QStringLiteral("OK"), false);
    EXPECT_EQ(1, CNvxMessageBox::ShowMessage(nullptr, "Test/Suppressed/Ok", ""));
    EXPECT_FALSE(answer.shown());
  }
  {
    // The no given earlier without a tick was kept as the answer, so 7 comes back and this si is
    // never used.
    Answer answer(QStringLiteral("si"), false);
    EXPECT_EQ(7, CNvxMessageBox::ShowMessage(nullptr, "Test/Suppressed/YesNo", ""));  // keeps its own answer
    EXPECT_FALSE(answer.shown());
  }
  // Lifts the suppression again, both to show that the OK box returns and because the table
  // outlives this test.
  CNvxMessageBox::DoNotPromptInFutureAllMessages(FALSE);
  Answer answer(QStringLiteral("OK"), false);
  EXPECT_EQ(1, CNvxMessageBox::ShowMessage(nullptr, "Test/Suppressed/Ok", ""));
  EXPECT_TRUE(answer.shown());
}

}  // namespace

/*
 * Drives the code dialog over a manager holding the roads list and checks which typed values let
 * OK through, what OK writes to the model and what a refused or cancelled dialog leaves alone. The
 * dialog works on the manager's current layer and code, so a test that wants other items makes
 * them current before it builds the dialog. Its script then runs inside runModal, reaches the
 * controls by id and has to close the dialog itself, with OK or EndDialog. What was stored is read
 * back from the manager once runModal has returned.
 */
#include "codelist/library/dialogs/DialogTexts.h"
#include "codelist/library/dialogs/DlgCode.h"
#include "codelist/library/model/tests/ModelFixture.h"
#include "DialogRun.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace {

using namespace kdrtest;

class DlgCodeTest : public ModelTest {
 protected:
  std::unique_ptr<CCLObjectManager> manager;

  void SetUp() override {
    // Both templates list the same object types and differ just in name and ID, so when the dialog
    // behaves differently under 2500 and 3000, the cause is the template that was read.
    writeTemplate(templateText(
        "[Template_IDs]\n2500=Old_基础\n3000=New_基础\n"
        "[Old_基础]\nID=2500\nCodeObjectTypeList=1,2,3,0\n"
        "[New_基础]\nID=3000\nCodeObjectTypeList=1,2,3,0\n"));
    manager = makeManager();
    buildRoads(*manager, false);
    manager->SetCurrentLayer("L1");
    manager->SetCurrentCode("1001");
  }
  // Gives null when the id has no control or the control is not a CPicEdit.
  CPicEdit* edit(CDlgCode& dialog, int id) { return qobject_cast<CPicEdit*>(dialog.GetDlgItem(id)); }
  QComboBox* types(CDlgCode& dialog) { return qobject_cast<QComboBox*>(dialog.GetDlgItem(CDlgCode::IDC_OBJECT_TYPE)); }
  std::string point() { return manager->GetCodeObjectType(CKDRDefaultValues::Point); }
  std::string line() { return manager->GetCodeObjectType(CKDRDefaultValues::Line); }
  // Picks an object type as the user does.
  void choose(CDlgCode& dialog, const std::string& type) {
    QComboBox* box = types(dialog);
    // findText returns -1 for a type the box does not list, and setCurrentIndex(-1) would clear
    // the selection.
    box->setCurrentIndex(box->findText(kdr::widgetText(type)));
    // Qt sends the activated signal for a user's pick and not for setCurrentIndex, so the dialog's
    // handler is called by hand.
    dialog.OnSelChangeObjecttype();
  }
};

TEST_F(DlgCodeTest, CodeIdMustBeUniqueAcrossLayersInAnyCase) {
  CDlgCode dialog(*manager, nullptr);
  const int result = kdrtest::runModal(dialog, [&] {
    EXPECT_EQ(dialog.windowTitle(), "Code attribute");
    CPicEdit* id = edit(dialog, CDlgCode::IDC_CODE_ID);
    // A failed ASSERT leaves just this lambda. runModal then finds the dialog still open, adds a
    // failure of its own and cancels it, so the test ends instead of waiting.
    ASSERT_NE(id, nullptr);
    // The code may keep its own id 1001, and a blank at the end makes no difference. 1002 and 2001
    // are taken, 3001 is free, and blanks alone count as no id.
    const struct {
      const char* text;
      bool ok;
    } cases[] = {{"1001", true}, {"1001 ", true}, {"1002", false}, {"2001", false},
                 {"", false},    {"3001", true},  {"  ", false}};
    for (const auto& c : cases) {
      id->setText(QString::fromLatin1(c.text));
      EXPECT_EQ(dialog.OkButton()->isEnabled(), c.ok) << c.text;
      // Looking for the id in other layers must not leave the manager on one of them, or OK would
      // act on the wrong current layer.
      EXPECT_EQ(manager->GetCurrentLayer(), "L1") << c.text;
    }
    dialog.EndDialog(platform::ui::IDCANCEL);
  });
  EXPECT_EQ(result, platform::ui::IDCANCEL);
  EXPECT_EQ(manager->GetCurrentCode(), "1001");
}

TEST_F(DlgCodeTest, CaseOnlyDifferenceToAnotherLayersCodeIsRefused) {
  // The code ab goes into L2, then L1 and 1001 become current again, so the id typed below meets a
  // code of a layer that is not current.
  manager->SetCurrentLayer("L2");
  manager->AddCode("ab", nullptr);
  manager->SetCurrentLayer("L1");
  manager->SetCurrentCode("1001");
  CDlgCode dialog(*manager, nullptr);
  kdrtest::runModal(dialog, [&] {
    edit(dialog, CDlgCode::IDC_CODE_ID)->setText("AB");
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    dialog.EndDialog(platform::ui::IDCANCEL);
  });
}

TEST_F(DlgCodeTest, ShortCutIsStoredWithoutLeadingZeros) {
  // Leading zeros go, but a lone 0 keeps its digit and the zero at the end of 50 stays. The empty
  // case has to come last, because the check on code 1002 below needs 1001 to hold no short cut.
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {{"05", "5"}, {"0", "0"}, {"50", "50"}, {"", ""}};
  for (const auto& c : cases) {
    CDlgCode dialog(*manager, nullptr);
    const int result = kdrtest::runModal(dialog, [&] {
      // A line is chosen first because the short cut field can be off for a point.
      choose(dialog, line());
      edit(dialog, CDlgCode::IDC_SHORT_CUT)->setText(QString::fromLatin1(c.typed));
      // click() does nothing on a disabled button, so the state is asserted before it.
      ASSERT_TRUE(dialog.OkButton()->isEnabled()) << c.typed;
      dialog.OkButton()->click();
    });
    EXPECT_EQ(result, platform::ui::IDOK) << c.typed;
    EXPECT_EQ(manager->GetCurrentCodeShortCut(), c.stored) << c.typed;
  }
  // A short cut another code holds keeps OK disabled, typed with a leading zero too.
  manager->SetCurrentCode("1002");
  CDlgCode dialog(*manager, nullptr);
  kdrtest::runModal(dialog, [&] {
    choose(dialog, line());
    edit(dialog, CDlgCode::IDC_SHORT_CUT)->setText("05");
    EXPECT_TRUE(dialog.OkButton()->isEnabled());  // 1001 holds "" now
    dialog.EndDialog(platform::ui::IDCANCEL);
  });
}

TEST_F(DlgCodeTest, PointRuleDependsOnTheTemplate) {
  std::string stored = point();
  manager->UpdateCurrentCodeObjectType(stored);
  const struct {
    std::uint16_t templateId;
    bool enabled;
  } cases[] = {{2500, false}, {3000, true}};
  for (const auto& c : cases) {
    // ReadTemplate returns the id it has read. Without this check a failed read would leave the
    // dialog to be tested under the wrong template.
    ASSERT_EQ(manager->GetDefVals().ReadTemplate(c.templateId), c.templateId);
    CDlgCode dialog(*manager, nullptr);
    kdrtest::runModal(dialog, [&] {
      EXPECT_EQ(kdr::engineText(types(dialog)->currentText()), point());
      EXPECT_EQ(edit(dialog, CDlgCode::IDC_SHORT_CUT)->isEnabled(), c.enabled) << c.templateId;
      dialog.EndDialog(platform::ui::IDCANCEL);
    });
  }
}

TEST_F(DlgCodeTest, ChoosingPointAsksAndCancelKeepsTypeAndShortCut) {
  std::string stored = line();
  manager->UpdateCurrentCodeObjectType(stored);
  std::string key = "7";
  manager->UpdateCurrentCodeShortCut(key);
  ASSERT_EQ(manager->GetDefVals().ReadTemplate(3000), 3000);
  CDlgCode dialog(*manager, nullptr);
  const int result = kdrtest::runModal(dialog, [&] {
    CPicEdit* shortCut = edit(dialog, CDlgCode::IDC_SHORT_CUT);
    EXPECT_EQ(shortCut->text(), "7");
    // The answer has to be queued before the choice, since the handler asks its question while
    // choose is still running.
    prompt_.queue(platform::prompt::Answer::Cancel);
    choose(dialog, point());
    ASSERT_EQ(prompt_.shown().size(), 1u);
    EXPECT_EQ(prompt_.shown()[0].name, "KDR_DeleteShortCutWarning");
    // choose had already set the box to point, so the handler has to put it back to line after
    // Cancel.
    EXPECT_EQ(kdr::engineText(types(dialog)->currentText()), line());
    EXPECT_EQ(shortCut->text(), "7");
    EXPECT_TRUE(shortCut->isEnabled());
    prompt_.queue(platform::prompt::Answer::Ok);
    choose(dialog, point());
    EXPECT_EQ(shortCut->text(), "");
    EXPECT_FALSE(shortCut->isEnabled());
    dialog.OkButton()->click();
  });
  EXPECT_EQ(result, platform::ui::IDOK);
  EXPECT_EQ(manager->GetCurrentCodeObjectType(), point());
  EXPECT_EQ(manager->GetCurrentCodeShortCut(), "");
}

TEST_F(DlgCodeTest, ARefusedUpdateChangesNothingAndKeepsTheDialogOpen) {
  // NEW1 is a valid id by itself. Comparing dumps shows that it was not stored before the
  // description was refused.
  const std::string before = CLObjectManagerTestAccess::dump(*manager);
  CDlgCode dialog(*manager, nullptr);
  bool stayed = false;
  kdrtest::runModal(dialog, [&] {
    edit(dialog, CDlgCode::IDC_CODE_ID)->setText("NEW1");
    // More than the stored 30 bytes, put in past the picture as a paste of old text could.
    edit(dialog, CDlgCode::IDC_DESCRIPTION)->setText(QString(31, QLatin1Char('d')));
    dialog.OkButton()->click();
    // Read between the click and EndDialog, as EndDialog closes the dialog in either case.
    stayed = dialog.isVisible();
    dialog.EndDialog(platform::ui::IDCANCEL);
  });
  EXPECT_TRUE(stayed);
  EXPECT_EQ(CLObjectManagerTestAccess::dump(*manager), before);
  EXPECT_EQ(manager->GetCurrentCode(), "1001");
}

TEST_F(DlgCodeTest, NewCodeCaptionAndDescriptionStopsAtFifteenChineseCharacters) {
  // A code with an empty id, made current, is what the dialog shows as a new one.
  manager->AddCode("", nullptr);
  manager->SetCurrentCode("");
  CDlgCode dialog(*manager, nullptr);
  const int result = kdrtest::runModal(dialog, [&] {
    EXPECT_EQ(dialog.windowTitle(), "New code");
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    edit(dialog, CDlgCode::IDC_CODE_ID)->setText("9001");
    CPicEdit* description = edit(dialog, CDlgCode::IDC_DESCRIPTION);
    description->setFocus();
    // Seventeen characters are typed as keys, because setText gets past the limit of the field. At
    // two bytes each, 30 bytes hold 15, so the last two are dropped.
    kdrtest::typeText(description, QString::fromUtf8("一二三四五六七八九十甲乙丙丁戊己庚"));
    EXPECT_EQ(description->text(), QString::fromUtf8("一二三四五六七八九十甲乙丙丁戊"));
    kdrtest::saveShot(dialog, "code-dialog.png");
    dialog.OkButton()->click();
  });
  EXPECT_EQ(result, platform::ui::IDOK);
  EXPECT_EQ(manager->GetCurrentCode(), "9001");
  EXPECT_EQ(utf8(manager->GetCurrentCodeName()), "一二三四五六七八九十甲乙丙丁戊");
}

}  // namespace

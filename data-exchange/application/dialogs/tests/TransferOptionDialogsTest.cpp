// The transfer option dialogs driven through their controls: the new-name rules, the
// code-list file name with its guarded extension, the remembered format extension, the
// format slots offered, the job-and-format OK rule and the overwrite question.

#include "data-exchange/application/dialogs/TransferOptionDialogs.h"

#include "maker/uxk002/ComboBoxEx.h"
#include "platform/registry/AppProfile.h"
#include "platform/ui/MessageBoxType.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using drivers::FormatEntry;
using drivers::JobEntry;

// The cast gives null when id names no line edit, and the tests use the result unchecked, so id
// must belong to a line edit of a dialog that Create has already built.
QLineEdit* edit(CDialogEx& dialog, int id) { return qobject_cast<QLineEdit*>(dialog.GetDlgItem(id)); }
QPushButton* push(CDialogEx& dialog, int id) { return qobject_cast<QPushButton*>(dialog.GetDlgItem(id)); }

// Each row gives the keys typed, the text that must remain and whether OK is on. ROAD clashes with
// the existing Road although the case differs, while road2 only begins like it. 1234 stays in the
// field but keeps OK off. Of the seventeen letters A to Q, only the sixteen up to P remain.
TEST(EnterName, RefusesSlashesDigitsOnlyExistingNamesAndTheSeventeenthCharacter) {
  const std::vector<QString> existing = {QStringLiteral("Road")};
  const struct {
    const char* typed;
    const char* name;
    bool ok;
  } cases[] = {
      {"AB/", "AB", true},          {"A\\B", "AB", true},  {"1234", "1234", false}, {"12a4", "12a4", true},
      {"ROAD", "ROAD", false},      {"road2", "road2", true},
      {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOP", true},
  };
  for (const auto& c : cases) {
    CEnterName dialog;
    dialog.m_existing = &existing;
    // The field starts from m_name, so clearing it before Create makes the typed keys the whole
    // text.
    dialog.m_name.clear();
    ASSERT_TRUE(dialog.Create(CEnterName::IDD));
    QLineEdit* name = edit(dialog, 1025);
    // One key event goes out per character, so the dialog sees the text grow as it does under a
    // user's hands rather than receiving it in one piece.
    QTest::keyClicks(name, QString::fromLatin1(c.typed));
    EXPECT_EQ(name->text(), QString::fromLatin1(c.name)) << c.typed;
    EXPECT_EQ(name->cursorPosition(), static_cast<int>(std::strlen(c.name))) << c.typed << ": the caret stays in place";
    EXPECT_EQ(push(dialog, platform::ui::IDOK)->isEnabled(), c.ok) << c.typed;
    // The rule is asked directly as well as through the button, so the two cannot drift apart.
    EXPECT_EQ(dialog.OnEnableOk(), c.ok) << c.typed;
  }
}

// The plain insertion would give AB/CD with the caret at 3. Taking the slash out again must also
// bring the caret back to 2, not leave it at 3 or send it to the end.
TEST(EnterName, ASlashInTheMiddleKeepsTheCaretWhereItWas) {
  CEnterName dialog;
  dialog.m_name = QStringLiteral("ABCD");
  ASSERT_TRUE(dialog.Create(CEnterName::IDD));
  QLineEdit* name = edit(dialog, 1025);
  name->setCursorPosition(2);
  QTest::keyClick(name, '/');
  EXPECT_EQ(name->text(), QStringLiteral("ABCD"));
  EXPECT_EQ(name->cursorPosition(), 2);
}

TEST(CodeListDownload, TenLettersBecomeEightAndTheExtension) {
  CDataDnLoadDlg dialog;
  ASSERT_TRUE(dialog.Create(CDataDnLoadDlg::IDD));
  QLineEdit* name = edit(dialog, 1030);
  EXPECT_FALSE(push(dialog, platform::ui::IDOK)->isEnabled()) << "an empty name keeps OK off";
  QTest::keyClicks(name, QStringLiteral("ABCDEFGHIJ"));
  EXPECT_EQ(name->text(), QStringLiteral("ABCDEFGH.crf"));
  EXPECT_TRUE(push(dialog, platform::ui::IDOK)->isEnabled());
}

TEST(CodeListDownload, DeleteNeverTakesTheDotUnlessAllIsSelected) {
  CDataDnLoadDlg dialog;
  dialog.m_fileName = QStringLiteral("ROADS");
  ASSERT_TRUE(dialog.Create(CDataDnLoadDlg::IDD));
  QLineEdit* name = edit(dialog, 1030);
  // The offsets below count on this text: the dot stands at index 5, between S and c.
  ASSERT_EQ(name->text(), QStringLiteral("ROADS.crf"));
  name->setCursorPosition(5);
  QTest::keyClick(name, Qt::Key_Delete);
  EXPECT_EQ(name->text(), QStringLiteral("ROADS.crf")) << "Delete before the dot does nothing";
  // Four characters from index 3 are D, S, the dot and c, so deleting them would join ROA to rf.
  name->setSelection(3, 4);
  QTest::keyClick(name, Qt::Key_Delete);
  EXPECT_EQ(name->text(), QStringLiteral("ROADS.crf")) << "a selection over the dot is kept";
  name->selectAll();
  QTest::keyClick(name, Qt::Key_Delete);
  EXPECT_EQ(name->text(), QString());
  EXPECT_FALSE(push(dialog, platform::ui::IDOK)->isEnabled());
  // With the name gone OK is off, so the default button has to move to Cancel.
  EXPECT_TRUE(push(dialog, platform::ui::IDCANCEL)->isDefault());
}

// The profile name and key are set before each test because the dialog keeps extensions in the
// application profile. Of the four formats only Tesk8 may be offered. Ivra carries the same third
// and fourth fields, 1 and 1, so those two cannot be what keeps it out.
class FormatExtension : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::registry::setProfileName("Vexa");
    platform::registry::setRegistryKey("Terrak\\Gradia");
  }
  testsupport::ScopedRegistry registry;
  std::vector<FormatEntry> formats = {{"Tesk8", 2, 1, 1}, {"Ivra", 3, 1, 1}, {"ROAD", 4, 0, 1}, {"OWN", 5, 1, 2}};
};

// The two dialogs depend on their order: accepting the first stores an extension, and the second
// must propose it. The inner scope destroys the first one, so the value can reach the second only
// through the profile.
TEST_F(FormatExtension, TeskProposesTeskThenTheRememberedExtension) {
  {
    CDataFmtDnLoadDlg dialog;
    dialog.m_formats = &formats;
    dialog.m_format = 2;
    dialog.m_fileName = QStringLiteral("JOB1");
    ASSERT_TRUE(dialog.Create(CDataFmtDnLoadDlg::IDD));
    auto* list = qobject_cast<CComboBoxEx*>(dialog.GetDlgItem(1032));
    ASSERT_EQ(list->count(), 1) << "Ivra, a third field of 0 and a fourth field of 2 are not offered";
    EXPECT_EQ(list->itemText(0), QStringLiteral("Tesk8"));
    QLineEdit* name = edit(dialog, 1030);
    EXPECT_EQ(name->text(), QStringLiteral("JOB1.tesk"));
    // The user's own extension replaces the proposed one, and accept is what stores it.
    name->setText(QStringLiteral("JOB1.txt"));
    dialog.accept();
    EXPECT_EQ(dialog.m_format, 2);
  }
  // The value is filed under the format's name, not under its number 2, and without the dot.
  EXPECT_EQ(platform::registry::getProfileString("Format Extensions", "Tesk8"), "txt");
  CDataFmtDnLoadDlg again;
  again.m_formats = &formats;
  again.m_format = 2;
  again.m_fileName = QStringLiteral("JOB2");
  ASSERT_TRUE(again.Create(CDataFmtDnLoadDlg::IDD));
  EXPECT_EQ(edit(again, 1030)->text(), QStringLiteral("JOB2.txt"));
}

// The counter shown is the format number less one: MINE has number 2 and reads 1, ROAD has number
// 3 and reads 2. Unlike the download list above, this one offers entries whatever their third and
// fourth fields hold.
TEST(FormatSlots, NumbersZeroAndOneAreNeverOfferedAndTheCounterStartsAtOne) {
  const std::vector<FormatEntry> formats = {{"STD", 0, 1, 1}, {"TESK", 1, 1, 1}, {"MINE", 2, 1, 2}, {"ROAD", 3, 0, 0}};
  CDataUploadDlg dialog;
  dialog.m_formats = &formats;
  dialog.m_number = 3;
  ASSERT_TRUE(dialog.Create(CDataUploadDlg::IDD));
  auto* list = qobject_cast<CComboBoxEx*>(dialog.GetDlgItem(1032));
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->itemText(0), QStringLiteral("Format File 1: MINE"));
  EXPECT_EQ(list->itemText(1), QStringLiteral("Format File 2: ROAD"));
  // Number 3 is found again as row 1, the second of the two rows left after STD and TESK are
  // skipped.
  EXPECT_EQ(list->GetCurSel(), 1);
  dialog.accept();
  // Accept must turn row 1 back into format number 3, not into the row or the shown counter 2.
  EXPECT_EQ(dialog.m_number, 3);
}

// The first dialog has a job but no usable format, the second has both. Each starts with m_format
// 100, a number that no entry carries, so the format can only come from the list.
TEST(JobAndFormat, OkNeedsAJobAndAFormat) {
  const std::vector<JobEntry> jobs = {{"JOB1", 1, 2, 3}, {"JOB2", 2, 0, 0}};
  const std::vector<FormatEntry> noTesk = {{"MINE", 2, 1, 2}};
  CDataFmtUploadDlg dialog;
  dialog.m_jobs = &jobs;
  dialog.m_formats = &noTesk;
  dialog.m_job = 2;
  dialog.m_format = 100;
  ASSERT_TRUE(dialog.Create(CDataFmtUploadDlg::IDD));
  auto* formats = qobject_cast<QComboBox*>(dialog.GetDlgItem(1032));
  EXPECT_EQ(formats->count(), 0) << "no format holds Tesk";
  // Job number 2 belongs to JOB2, which is row 1 of the list.
  EXPECT_EQ(qobject_cast<QComboBox*>(dialog.GetDlgItem(1035))->currentIndex(), 1);
  EXPECT_FALSE(push(dialog, platform::ui::IDOK)->isEnabled()) << "no upload starts with format -1";
  // Calling accept directly goes round the disabled button, so accept has to check the choice
  // itself.
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible()) << "OK without a format does not end the dialog";

  const std::vector<FormatEntry> withTesk = {{"MINE", 2, 1, 2}, {"Tesk16", 4, 1, 1}, {"Tesk8", 5, 1, 1}};
  CDataFmtUploadDlg tesk;
  tesk.m_jobs = &jobs;
  tesk.m_formats = &withTesk;
  tesk.m_job = 1;
  tesk.m_format = 100;
  ASSERT_TRUE(tesk.Create(CDataFmtUploadDlg::IDD));
  auto* only = qobject_cast<QComboBox*>(tesk.GetDlgItem(1032));
  // Two names hold Tesk, yet only the first in the vector's order, Tesk16, is listed.
  ASSERT_EQ(only->count(), 1);
  EXPECT_EQ(only->itemText(0), QStringLiteral("Tesk16"));
  // With a single entry there is nothing to choose, so the list is off while OK stays on.
  EXPECT_FALSE(only->isEnabled());
  EXPECT_TRUE(push(tesk, platform::ui::IDOK)->isEnabled());
  tesk.accept();
  EXPECT_EQ(tesk.m_job, 1);
  // The 100 set before Create has given way to 4, the number of Tesk16.
  EXPECT_EQ(tesk.m_format, 4);
}

// DoModal does not return until the dialog ends, so each answer is queued beforehand with a zero
// timer, which fires once the dialog's own event loop runs.
TEST(OverwriteQuestion, OffersNoAppendAndEscapeAnswersCancel) {
  COverwriteAppend dialog;
  dialog.m_question = QStringLiteral("File does already exist. Should it be replaced?");
  // It starts as true so that the check below fails if the timer's code never ran.
  bool appendShown = true;
  QTimer::singleShot(0, &dialog, [&] {
    appendShown = dialog.GetDlgItem(COverwriteAppend::IDC_APPEND)->isVisible();
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  EXPECT_EQ(dialog.DoModal(), platform::ui::IDCANCEL);
  EXPECT_FALSE(appendShown);

  COverwriteAppend overwrite;
  QTimer::singleShot(0, &overwrite, [&] { push(overwrite, COverwriteAppend::IDC_OVERWRITE)->click(); });
  // The clicked button's own id comes back as the result, which is how a caller tells the answers
  // apart.
  EXPECT_EQ(overwrite.DoModal(), COverwriteAppend::IDC_OVERWRITE);

  // Enter keeps the file the question is about.
  COverwriteAppend entered;
  QTimer::singleShot(0, &entered, [&] { QTest::keyClick(&entered, Qt::Key_Return); });
  EXPECT_EQ(entered.DoModal(), platform::ui::IDCANCEL);
}

}  // namespace

/*
 * Tests the about box, the file dialog, the report list and the animated window icon. The file
 * dialog gets the most attention: how it splits its filter text, how its hooks can refuse a name,
 * and how it takes settings from its open-file-name record changed after construction. Its tests
 * queue their actions on a zero timer, because DoModal blocks until the dialog is ended. The other
 * widgets are driven directly, with small subclasses or items standing in for a program's own.
 */
#include "maker/uxk002/AboutDialog.h"
#include "platform/fs/DiskFile.h"
#include "maker/uxk002/AnimateMDIChildIcon.h"
#include "maker/uxk002/CustomFileDialog.h"
#include "maker/uxk002/ReportView.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/Application.h"
#include "platform/ui/MenuResource.h"
#include "platform/ui/MessageBoxType.h"
#include "tools/testsupport/TestSupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPixmap>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

TEST(AboutDialog, ShowsTheProgramsNameAndVersion) {
  testsupport::ScopedRegistry registry;
  const platform::ui::Application program("Dralo");
  // Read after the Application object is made, since the test relies on it to set the version that
  // the about box shows.
  const QString version = QCoreApplication::applicationVersion();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+")).match(version).hasMatch()) << version.toStdString();
  CAboutDialog about;
  ASSERT_TRUE(about.Create(0));
  EXPECT_EQ(about.windowTitle(), QStringLiteral("About Dralo"));
  QStringList texts;
  for (const QLabel* label : about.findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains(QStringLiteral("Dralo Version ") + version)) << texts.join('|').toStdString();
  // The version is global to the process, so it is cleared for the tests that run later.
  QCoreApplication::setApplicationVersion({});
}

TEST(CustomFileDialog, TakesTheFrameworksFilterText) {
  struct Case {
    QString filter;
    std::vector<std::pair<QString, QString>> filters;
  };
  // Text and pattern alternate between the bars, and a double bar ends the list. The second row
  // has a pattern inside its description, which must stay part of the description; the third keeps
  // two patterns joined by a semicolon as one filter. An empty text gives no filters at all.
  const Case cases[] = {
      {"Code lists (*.crf)|*.crf|All files (*.*)|*.*||", {{"Code lists (*.crf)", "*.crf"}, {"All files (*.*)", "*.*"}}},
      {"Vendb files *.crf|*.crf||", {{"Vendb files *.crf", "*.crf"}}},
      {"Tesk|*.tesk;*.txt||", {{"Tesk", "*.tesk;*.txt"}}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(CCustomFileDialog::FiltersOf(c.filter), c.filters) << c.filter.toStdString();
}

// Refuses names until told to accept, as a derived dialog's OnFileNameOK does.
class PickyDialog : public CCustomFileDialog {
 public:
  using CCustomFileDialog::CCustomFileDialog;
  bool acceptNames = false;
  int asked = 0;

 protected:
  // Zero accepts the name and anything else keeps the dialog open, the reverse of what a yes-or-no
  // result would suggest. The counter shows how often the dialog got as far as asking.
  int OnFileNameOK() override {
    ++asked;
    return acceptNames ? 0 : 1;
  }
};

TEST(CustomFileDialog, StaysOpenWhileTheNameIsRefused) {
  testsupport::TempDir folder;
  // The file is really written, because OFN_FILEMUSTEXIST would otherwise refuse the name before
  // OnFileNameOK is asked.
  const QString path = QString::fromStdString(folder.write("list.crf", "x"));
  PickyDialog dialog(0, true, nullptr, "crf", path, CCustomFileDialog::OFN_FILEMUSTEXIST,
                     "Code lists (*.crf)|*.crf||", nullptr);
  QTimer::singleShot(0, [&] {
    // The first accept is refused by the hook and must leave the dialog on screen. The second ends
    // it, which makes two questions in all.
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    dialog.acceptNames = true;
    dialog.accept();
  });
  EXPECT_EQ(dialog.DoModal(), platform::ui::IDOK);
  EXPECT_EQ(dialog.asked, 2);
  EXPECT_EQ(dialog.GetPathName(), path);
  EXPECT_EQ(dialog.GetFileExt(), "crf");
}

QString shown(const std::string& path) { return QString::fromStdString(platform::fs::shownPath(path)); }

TEST(CustomFileDialog, RefusesAMissingFolderOrFileTheFlagsRequire) {
  testsupport::TempDir folder;
  const QString existing = QString::fromStdString(folder.write("list.crf", "x"));
  const QString root = QString::fromStdString(folder.path());
  platform::prompt::ScriptedPrompt prompt;
  PickyDialog dialog(0, true, nullptr, "crf", "", 0, "Code lists (*.crf)|*.crf||", nullptr);
  // The constructor was given no flags; they are added to the record afterwards, so the dialog has
  // to read the record when it runs and not when it is built.
  dialog.m_ofn.Flags |= CCustomFileDialog::OFN_PATHMUSTEXIST | CCustomFileDialog::OFN_FILEMUSTEXIST;
  // The hook accepts everything here, so a refusal can come only from the checks on folder and
  // file.
  dialog.acceptNames = true;
  struct Case {
    QString typed;
    QString message;  // empty: accepted
  };
  // The accepted name has to be last, since accepting it ends the dialog. In the first row the
  // folder is what is missing, so the message names the folder and not the file.
  const std::vector<Case> cases = {
      // Named by their drive paths, as the user reads every path.
      {root + "/missing/list.crf", shown(folder.path() + "/missing") + "\nThe folder does not exist."},
      {root + "/absent.crf", shown(folder.path() + "/absent.crf") + "\nFile not found."},
      {existing, ""},
  };
  QTimer::singleShot(0, [&] {
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    for (const Case& c : cases) {
      const std::size_t before = prompt.shown().size();
      name->setText(c.typed);
      dialog.accept();
      if (c.message.isEmpty()) continue;
      EXPECT_TRUE(dialog.isVisible()) << c.typed.toStdString();
      // Exactly one new message for each refused name. Counting from before keeps the rows
      // independent of each other.
      ASSERT_EQ(prompt.shown().size(), before + 1) << c.typed.toStdString();
      // Compares just the beginning, so the message may go on after the expected text.
      EXPECT_EQ(QString::fromStdString(prompt.shown().back().text).left(c.message.size()), c.message);
    }
    // Reached with the dialog still open if a name was wrongly refused; without this DoModal would
    // never return.
    if (dialog.isVisible()) dialog.reject();
  });
  EXPECT_EQ(dialog.DoModal(), platform::ui::IDOK);
  EXPECT_EQ(dialog.asked, 1);  // only the name that passed the checks reached OnFileNameOK
  EXPECT_EQ(dialog.GetPathName(), existing);
}

// Changes its open-file-name record after construction, as the import and export dialogs
// do, and notes the filter index each time the user changes the file type.
class TypedDialog : public CCustomFileDialog {
 public:
  // Passes an empty filter and title and sets the real values on m_ofn in the body, so the test
  // fails if the dialog uses the constructor's arguments alone.
  TypedDialog() : CCustomFileDialog(218, true, nullptr, "", "", CCustomFileDialog::OFN_OVERWRITEPROMPT, "", nullptr) {
    m_ofn.Flags |= OFN_FILEMUSTEXIST;
    m_ofn.lpstrTitle = "Import Codelist ";
    QString filter = "Ivra file *.ivr|*.ivr|Old code block *.cde|*.cde||";
    // The record separates its strings with null characters, as the Windows structure does, and
    // the final two bars become the double null at the end. QString keeps nulls inside its text,
    // so nothing is cut off.
    filter.replace('|', QChar(0));
    m_ofn.lpstrFilter = filter;
    m_ofn.nFilterIndex = 2;
  }
  std::vector<int> typeChanges;

 protected:
  // Reads the index from the record during the call, so the dialog must update nFilterIndex before
  // it calls this hook.
  void OnTypeChange() override { typeChanges.push_back(static_cast<int>(m_ofn.nFilterIndex)); }
};

TEST(CustomFileDialog, TakesItsOpenFileNameRecordAndFollowsTheChosenType) {
  TypedDialog dialog;
  QTimer::singleShot(0, [&] {
    EXPECT_EQ(dialog.windowTitle(), "Import Codelist ");
    // Each type reads as the program wrote it, as the framework's dialog shows it.
    EXPECT_EQ(dialog.filters(), (QStringList{"Ivra file *.ivr", "Old code block *.cde"}));
    // The record counts filters from 1 and filterIndex() from 0, so the 2 set in the constructor
    // appears as 1.
    EXPECT_EQ(dialog.filterIndex(), 1);
    EXPECT_EQ(dialog.mode(), platform::ui::FileDialog::Mode::Open);
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    types->setCurrentIndex(0);
    // Setting the index from code does not send the signals of a user's choice, so the test sends
    // both itself.
    emit types->activated(0);
    emit types->textActivated(types->itemText(0));
    EXPECT_EQ(dialog.GetFilterIndex(), 1);
    dialog.reject();
  });
  EXPECT_EQ(dialog.DoModal(), platform::ui::IDCANCEL);
  // Two signals were sent for one choice, but the hook may run only once, with the new index 1.
  EXPECT_EQ(dialog.typeChanges, std::vector<int>{1});
}

// A row that has text in its first column and an empty text in any other.
struct Flag : CReportViewItem {
  explicit Flag(QString name) : name(std::move(name)) {}
  QString GetText(int column) const override { return column == 0 ? name : QString(); }
  QString name;
};

class FlagsView : public CReportView {
 public:
  std::vector<std::pair<int, bool>> changes;

 protected:
  void OnCheckChanged(int row, bool checked) override { changes.emplace_back(row, checked); }
};

TEST(ReportView, ShowsItemsWithCheckBoxesAndReportsChanges) {
  // The column titles come from a registered menu, so this has to be done before ColumnLabels
  // looks up 209.
  platform::ui::registerMenu(209, {platform::ui::MenuItem{0, "Columns", {platform::ui::MenuItem{1, "标志", {}}}}});
  FlagsView view;
  view.StateIconsAvailable(true);
  ASSERT_TRUE(view.ColumnLabels(209, {120}));
  Flag blanks("Blanks"), signs("Signs");
  view.InsertItems({&blanks, &signs});
  view.SelectStateIcon(1);
  EXPECT_EQ(view.GetListCtrl().headerItem()->text(0), "标志");
  EXPECT_EQ(view.GetListCtrl().topLevelItem(0)->text(0), "Blanks");
  // The view hands back the very object that was inserted, and null for row 2, which is past the
  // last one.
  EXPECT_EQ(view.ReportViewItem(1), &signs);
  EXPECT_EQ(view.ReportViewItem(2), nullptr);
  EXPECT_EQ(view.IsChecked(0), 0);
  EXPECT_NE(view.IsChecked(1), 0);
  // Ticks the box through the list itself, as a user would. The change made by SelectStateIcon
  // above is reported as well, so the hook hears of both, in order.
  view.GetListCtrl().topLevelItem(0)->setCheckState(0, Qt::Checked);
  EXPECT_EQ(view.changes, (std::vector<std::pair<int, bool>>{{1, true}, {0, true}}));
}

TEST(AnimateMDIChildIcon, CyclesTheIconsAndGivesTheOldOneBack) {
  QWidget window;
  QPixmap original(16, 16), red(16, 16), blue(16, 16);
  original.fill(Qt::white);
  red.fill(Qt::red);
  blue.fill(Qt::blue);
  window.setWindowIcon(QIcon(original));
  CAnimateMDIChildIcon animation;
  animation.Start(50);  // no window and no icons yet: nothing happens
  EXPECT_FALSE(animation.IsRunning());
  animation.SetWindow(&window);
  animation.AddIcon(QIcon(red));
  animation.AddIcon(QIcon(blue));
  animation.Start(50);
  EXPECT_TRUE(animation.IsRunning());
  // Starting shows the first icon. With two icons the first step goes to 1 and the second wraps
  // round to 0.
  EXPECT_EQ(animation.CurrentIcon(), 0);
  animation.Step();
  animation.Step();
  EXPECT_EQ(animation.CurrentIcon(), 0);
  animation.Stop();
  EXPECT_FALSE(animation.IsRunning());
  // Icons cannot be compared directly, so the test looks at a pixel: white is the original, red
  // and blue are the animation's. Stop must therefore put back the icon the window had before
  // Start.
  EXPECT_EQ(window.windowIcon().pixmap(16, 16).toImage().pixelColor(0, 0), QColor(Qt::white));
}

}  // namespace

// The customised file dialogs' rows of the HandTable: CNvxDialogCustomFile and its validating
// variant run modally under openbox, worked by clicks and keys where the focus is; each
// outcome read from the window, the disk or the profile.

#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/dialogs/NvxDialogCustomFile.h"
#include "Nvx/Dll/dialogs/NvxDialogCustomFileCV.h"
#include "platform/fs/DriveMap.h"
#include "platform/profile/LockedFile.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/registry/Registry.h"
#include "platform/ui/QtPromptPort.h"
#include "tools/testsupport/DisplayKeys.h"
#include "tools/testsupport/Hand.h"
#include "tools/testsupport/HandTable.h"
#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Drive C: on a folder of the row's own: "points" with four point files, "texts" with
// report.txt and report.log; a registry and the library's profile of the row's own.
class FileDesk {
 public:
  FileDesk() {
    NvxSetProfilePath(profile());
    for (const char* file : {"points/1.dat", "points/2.dat", "points/3.dat", "points/4.dat", "texts/report.txt",
                             "texts/report.log"})
      root.write(file, "x");
  }
  ~FileDesk() { NvxSetProfilePath(""); }
  std::string profile() const { return registry.windowsDir() + "/Nvx220.INI"; }
  void hideExtensions() {
    namespace reg = platform::registry;
    reg::writeDword(reg::Hive::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced",
                    "HideFileExt", 1);
  }

  testsupport::ScopedRegistry registry;
  testsupport::TempDir root;
  platform::fs::ScopedDrive drive{'C', root.path()};
};

// Runs the dialog modally with the hand's script once its folder is listed; a script that
// leaves it open ends it with Cancel (and fails).
int run(CNvxDialogCustomFile& dialog, const std::function<void()>& script) {
  QTimer::singleShot(0, [&] {
    hand::activate(&dialog);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.FileDialog()->listed(); }, 10000));
    dialog.FileDialog()->list()->doItemsLayout();
    script();
    if (dialog.isVisible()) {
      ADD_FAILURE() << "the hand left the dialog open";
      dialog.FileDialog()->reject();
    }
  });
  return dialog.DoModal();
}

QListWidgetItem* row(CNvxDialogCustomFile& dialog, const QString& text) {
  return dialog.FileDialog()->list()->findItems(text, Qt::MatchExactly).value(0);
}

void clickRow(CNvxDialogCustomFile& dialog, const QString& text) {
  QListWidget* list = dialog.FileDialog()->list();
  QListWidgetItem* item = row(dialog, text);
  ASSERT_NE(item, nullptr) << text.toStdString();
  hand::click(list, list->indexFromItem(item));
}

void validatingListTakesAClickAndReturn() {
  FileDesk desk;
  CNvxDialogCustomFileCV dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||");
  dialog.SetInitialFolder("C:\\points\\");
  const int result = run(dialog, [&] {
    QListWidget* list = dialog.FileDialog()->list();
    ASSERT_EQ(list->count(), 4);
    const QImage drawn = list->viewport()->grab().toImage();
    list->clear();
    EXPECT_NE(drawn, list->viewport()->grab().toImage()) << "the rows were never drawn";
    dialog.FileDialog()->listAgain();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->count() == 4; }, 10000));
    clickRow(dialog, QStringLiteral("3.dat"));
    EXPECT_EQ(dialog.FileNameEdit()->text(), QStringLiteral("3.dat"));
    hand::key(Qt::Key_Return);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(dialog.GetPathName(), "C:\\points\\3.dat");
}

// Another program rewrites a file of the folder every 50 ms: a click on the row beside the
// current one, then a second of the writer, and the row clicked is still the chosen one.
void aClickBesideThenASecondOfABusyWriter() {
  FileDesk desk;
  std::atomic<bool> writing{true};
  std::thread writer([&] {
    for (int round = 0; writing; ++round) {
      desk.root.write("points/busy.tmp", std::to_string(round));
      fs::rename(desk.root.path() + "/points/busy.tmp", desk.root.path() + "/points/busy.dat");
      if (round % 2 == 1) fs::remove(desk.root.path() + "/points/busy.dat");
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||");
  dialog.SetInitialFolder("C:\\points\\");
  const int result = run(dialog, [&] {
    clickRow(dialog, QStringLiteral("1.dat"));
    clickRow(dialog, QStringLiteral("2.dat"));
    QTest::qWait(1000);
    QListWidget* list = dialog.FileDialog()->list();
    ASSERT_NE(row(dialog, QStringLiteral("2.dat")), nullptr);
    EXPECT_EQ(list->selectedItems(), QList<QListWidgetItem*>{row(dialog, QStringLiteral("2.dat"))});
    EXPECT_EQ(list->currentItem(), row(dialog, QStringLiteral("2.dat")));
    EXPECT_EQ(dialog.FileNameEdit()->text(), QStringLiteral("2.dat"));
    hand::key(Qt::Key_Return);
  });
  writing = false;
  writer.join();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(dialog.GetPathName(), "C:\\points\\2.dat");
}

// Another program holds the profile's lock: one OK waits for it once, and its one Cancel
// answers for all of the dialog's profile changes.
void oneOkUnderAHeldProfileLockWaitsOnce() {
  FileDesk desk;
  std::promise<void> held, release;
  std::thread holder([&] {
    const platform::profile::ProfileLock lock(desk.profile());
    held.set_value();
    release.get_future().wait();
  });
  held.get_future().wait();
  int waits = 0;
  QTimer cancel;
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* progress = qobject_cast<QProgressDialog*>(window); progress && progress->isVisible() &&
                                                                   !progress->wasCanceled()) {
        ++waits;
        QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
      }
  });
  cancel.start(20);
  CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||");
  dialog.SetInitialFolder("C:\\points\\");
  const int result = run(dialog, [&] {
    clickRow(dialog, QStringLiteral("4.dat"));
    QTest::mouseClick(dialog.FileDialogOkButton(), Qt::LeftButton);
  });
  cancel.stop();
  release.set_value();
  holder.join();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(waits, 1) << "one OK, one wait for the lock";
  EXPECT_FALSE(fs::exists(desk.profile())) << "nothing of the cancelled changes";
}

// F2 on a row, a new name typed and Return: the file has it, and the name field reads it.
void f2LeavesTheNewNameInTheField() {
  FileDesk desk;
  CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||");
  dialog.SetInitialFolder("C:\\points\\");
  run(dialog, [&] {
    clickRow(dialog, QStringLiteral("1.dat"));
    hand::key(Qt::Key_F2);
    hand::key(Qt::Key_A, Qt::ControlModifier);
    hand::type(QStringLiteral("first.dat"));
    hand::key(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return row(dialog, QStringLiteral("first.dat")) != nullptr; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.FileNameEdit()->text() == QStringLiteral("first.dat"); }, 10000))
        << dialog.FileNameEdit()->text().toStdString();
    dialog.FileDialog()->reject();
  });
  EXPECT_TRUE(fs::exists(desk.root.path() + "/points/first.dat"));
}

// A save refused (a FIFO of that name) after a click on the save button: the focus is back in
// the name field, the name selected, so the next keys type a new one.
void aRefusalLeavesTheNameSelectedInItsField() {
  FileDesk desk;
  testsupport::makeFifo(desk.root.path() + "/points/pipe.dat");
  platform::prompt::ScriptedPrompt prompt;
  CNvxDialogCustomFile dialog(FALSE, "dat", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Points|*.dat||");
  dialog.SetInitialFolder("C:\\points\\");
  const int result = run(dialog, [&] {
    dialog.FileNameEdit()->setFocus();
    hand::type(QStringLiteral("pipe.dat"));
    QTest::mouseClick(dialog.FileDialogOkButton(), Qt::LeftButton);
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog.FileNameEdit());
    EXPECT_EQ(dialog.FileNameEdit()->selectedText(), QStringLiteral("pipe.dat"));
    hand::type(QStringLiteral("five"));
    hand::key(Qt::Key_Return);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(dialog.GetPathName(), "C:\\points\\five.dat");
  EXPECT_EQ(prompt.shown().size(), 1u);
}

// The dialog reads as the system's: Open, its one type as the program wrote it, greyed, and
// Look in there to be used.
void oneTypeGreysTheTypeBoxNotLookIn() {
  FileDesk desk;
  CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Tesk files (*.tesk)|*.tesk||");
  dialog.SetInitialFolder("C:\\points\\");
  run(dialog, [&] {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Open"));
    QComboBox* types = dialog.FileDialog()->typeBox();
    EXPECT_EQ(types->currentText(), QStringLiteral("Tesk files (*.tesk)"));
    EXPECT_FALSE(types->isEnabled());
    EXPECT_TRUE(dialog.FileDialog()->findChild<QComboBox*>(QStringLiteral("lookInCombo"))->isEnabled());
    dialog.FileDialog()->reject();
  });
}

// Extensions hidden: report.txt and report.log do not read alike, and each row opens its file.
void hiddenExtensionsTellReportTxtFromReportLog() {
  FileDesk desk;
  desk.hideExtensions();
  CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Texts|*.txt;*.log||");
  dialog.SetInitialFolder("C:\\texts\\");
  const int result = run(dialog, [&] {
    QListWidget* list = dialog.FileDialog()->list();
    ASSERT_EQ(list->count(), 2);
    EXPECT_NE(list->item(0)->text(), list->item(1)->text());
    clickRow(dialog, QStringLiteral("report.log"));
    hand::key(Qt::Key_Return);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(dialog.GetPathName(), "C:\\texts\\report.log");
}

// A name typed as soon as the dialog shows, without a click, and Return: both dialogs open
// with the keyboard in their name field, and the validating one's Return is its OK.
void aNameTypedAtOpenIsOpened() {
  FileDesk desk;
  const struct {
    const char* what;
    std::function<std::unique_ptr<CNvxDialogCustomFile>()> make;
  } dialogs[] = {
      {"plain", [] { return std::make_unique<CNvxDialogCustomFile>(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||"); }},
      {"CV", [] { return std::make_unique<CNvxDialogCustomFileCV>(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||"); }},
  };
  for (const auto& entry : dialogs) {
    const char* what = entry.what;
    std::unique_ptr<CNvxDialogCustomFile> dialog = entry.make();
    dialog->SetInitialFolder("C:\\points\\");
    const int result = run(*dialog, [&] {
      hand::type(QStringLiteral("2.dat"));
      EXPECT_EQ(dialog->FileNameEdit()->text(), QStringLiteral("2.dat")) << what;
      hand::key(Qt::Key_Return);
    });
    EXPECT_EQ(result, 1) << what;
    EXPECT_EQ(dialog->GetPathName(), "C:\\points\\2.dat") << what;
  }
}

// Delete on rows chosen in a long list (a range from a clicked row by Shift+Page Down, or
// every row by Ctrl+A), answered No by a key on the question or a click on its No: no file
// goes, and the list stays as the user left it: its rows, the rows chosen, the current row,
// where it was scrolled to and the name field.
void noOnDeleteLeavesTheListAsItWas() {
  FileDesk desk;
  platform::ui::QtPromptPort boxes;
  const auto escape = [](QMessageBox&) { return testsupport::pressOnDisplay(Qt::Key_Escape); };
  const auto enter = [](QMessageBox&) { return testsupport::pressOnDisplay(Qt::Key_Return); };
  const auto clickNo = [](QMessageBox& box) {
    QAbstractButton* no = box.button(QMessageBox::No);
    return no != nullptr && testsupport::clickOnDisplay(no, no->rect().center());
  };
  struct Case {
    const char* how;
    int files;
    bool everyRow;  // Ctrl+A, else Shift+Page Down from a row clicked
    std::function<bool(QMessageBox&)> answer;
  };
  const Case cases[] = {
      {"a range, Escape", 300, false, escape},
      {"a range, Return (the question's default)", 300, false, enter},
      {"a range, a click on No", 300, false, clickNo},
      {"every row of 5,000, Escape", 5000, true, escape},
  };
  for (const Case& c : cases) {
    const std::string folder = "long" + std::to_string(c.files);
    if (!fs::exists(desk.root.path() + "/" + folder))
      for (int n = 0; n < c.files; ++n) desk.root.write(folder + "/p" + std::to_string(n) + ".dat", "x");
    CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT, "Points|*.dat||");
    dialog.AllowMultiSelect(-1);
    dialog.SetInitialFolder(("C:\\" + folder + "\\").c_str());
    bool asked = false;
    QTimer onTheQuestion;
    QObject::connect(&onTheQuestion, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeWindow());
      if (box == nullptr || !box->isVisible() || asked) return;
      asked = true;
      EXPECT_TRUE(c.answer(*box)) << c.how << ": the display did not take the answer";
    });
    run(dialog, [&] {
      QListWidget* list = dialog.FileDialog()->list();
      ASSERT_TRUE(QTest::qWaitFor([&] { return list->count() == c.files; }, 60000)) << c.how;
      QListWidgetItem* first = row(dialog, QStringLiteral("p20.dat"));
      ASSERT_NE(first, nullptr);
      list->scrollToItem(first, QAbstractItemView::PositionAtTop);
      ASSERT_TRUE(testsupport::clickOnDisplay(list->viewport(), list->visualItemRect(first).center()));
      ASSERT_TRUE(QTest::qWaitFor([&] { return list->currentItem() == first; }, 5000)) << c.how;
      if (c.everyRow) ASSERT_TRUE(testsupport::pressOnDisplay(Qt::Key_A, Qt::ControlModifier));
      else ASSERT_TRUE(testsupport::pressOnDisplay(Qt::Key_PageDown, Qt::ShiftModifier));
      ASSERT_TRUE(QTest::qWaitFor([&] { return list->selectedItems().size() > 1; }, 10000)) << c.how;
      // The name field names the rows chosen once the choice is heard.
      ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.FileNameEdit()->text().startsWith(QLatin1Char('"')); }, 10000))
          << c.how;
      const QList<QListWidgetItem*> chosen = list->selectedItems();
      QListWidgetItem* current = list->currentItem();
      const int scrolled = list->verticalScrollBar()->value();
      const int across = list->horizontalScrollBar()->value();
      const QString field = dialog.FileNameEdit()->text();
      ASSERT_GT(scrolled + across, 0) << c.how << ": the list was never scrolled";
      onTheQuestion.start(50);
      ASSERT_TRUE(testsupport::pressOnDisplay(Qt::Key_Delete));
      ASSERT_TRUE(QTest::qWaitFor([&] { return asked && QApplication::activeModalWidget() == &dialog; }, 30000))
          << c.how << ": the question never came or never ended";
      onTheQuestion.stop();
      // Whatever the answer set going has run before the list is looked at.
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
      ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.FileDialog()->listed(); }, 10000)) << c.how;
      EXPECT_EQ(list->count(), c.files) << c.how;
      EXPECT_EQ(list->selectedItems().size(), chosen.size()) << c.how << ": the rows chosen";
      EXPECT_TRUE(list->selectedItems() == chosen) << c.how << ": the rows chosen";
      EXPECT_EQ(list->currentItem(), current) << c.how << ": the current row";
      EXPECT_EQ(list->verticalScrollBar()->value(), scrolled) << c.how << ": scrolled to";
      EXPECT_EQ(list->horizontalScrollBar()->value(), across) << c.how << ": scrolled across";
      EXPECT_EQ(dialog.FileNameEdit()->text(), field) << c.how << ": the name field";
      dialog.FileDialog()->reject();
    });
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(desk.root.path() + "/" + folder)) kept += entry.is_regular_file();
    EXPECT_EQ(kept, c.files) << c.how << ": files deleted";
  }
}

std::vector<hand::Row> customFileRows() {
  return {
      {"ValidatingListTakesAClickAndReturn", "CNvxDialogCustomFileCV's list", "a click on a file, Return",
       "the rows drawn, the file clicked chosen and opened", validatingListTakesAClickAndReturn},
      {"AClickBesideThenASecondOfABusyWriter", "CNvxDialogCustomFile's list over a folder rewritten every 50 ms",
       "a click on a row, a click on the row beside it, a second of the writer, Return",
       "the row clicked last stays chosen and current, and is opened", aClickBesideThenASecondOfABusyWriter},
      {"OneOkUnderAHeldProfileLockWaitsOnce", "CNvxDialogCustomFile's OK while another program holds the profile",
       "OK, then Cancel in the wait", "one wait, one Cancel; the profile unchanged", oneOkUnderAHeldProfileLockWaitsOnce},
      {"F2LeavesTheNewNameInTheField", "CNvxDialogCustomFile's list", "F2, a new name typed, Return",
       "the file renamed, the name field reading the new name", f2LeavesTheNewNameInTheField},
      {"ARefusalLeavesTheNameSelectedInItsField", "CNvxDialogCustomFile saving over a FIFO",
       "the name typed, a click on Save, a new name typed", "the focus and the selected name back in the field",
       aRefusalLeavesTheNameSelectedInItsField},
      {"OneTypeGreysTheTypeBoxNotLookIn", "CNvxDialogCustomFile with one file type", "the dialog opened",
       "caption Open, the type as written, the type box greyed, Look in not", oneTypeGreysTheTypeBoxNotLookIn},
      {"ANameTypedAtOpenIsOpened", "CNvxDialogCustomFile and CNvxDialogCustomFileCV just opened",
       "a name typed without a click, Return", "the name in the field; that file opened", aNameTypedAtOpenIsOpened},
      {"HiddenExtensionsTellReportTxtFromReportLog", "CNvxDialogCustomFile with extensions hidden",
       "a click on report.log, Return", "two rows that read apart; report.log opened",
       hiddenExtensionsTellReportTxtFromReportLog},
      {"NoOnDeleteLeavesTheListAsItWas", "CNvxDialogCustomFile's list of 300 or 5,000 files, scrolled, rows chosen",
       "a click, Shift+Page Down or Ctrl+A, Delete, then Escape, Return or a click on No in the question",
       "no file deleted; the rows, the rows chosen, the current row, the scroll and the name field as before",
       noOnDeleteLeavesTheListAsItWas},
  };
}

HAND_TABLE_ROWS(CustomFileDialogs, customFileRows);

}  // namespace

// CNvxDialogCustomFileCV: the name field must not be empty, a click on the disabled OK
// explains why, more names than allowed are refused, and a validating child dialog with an
// empty field keeps OK off; in both customised dialogs a name typed at open and Return open it.
#include "Nvx/Dll/dialogs/NvxDialogCustomFileCV.h"

#include "DialogHostFixture.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/dialogs/NvxDialogCV.h"
#include "platform/fs/DriveMap.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QImage>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

using namespace nvxtest;

// Qt's file dialog keeps its state in the user's QtProject settings: not these tests'.
testsupport::TempDir g_qtSettingsHome;
const bool g_qtSettingsMoved = [] { return ::setenv("XDG_CONFIG_HOME", g_qtSettingsHome.path().c_str(), 1) == 0; }();

// A validating child dialog whose field 1101 must not be empty and starts empty.
class EmptyFieldChild : public CNvxDialogCV {
  DECLARE_DYNCREATE(EmptyFieldChild)
 public:
  EmptyFieldChild() { AutoDelete(FALSE); }
  bool OnInitDialog() override {
    CNvxDialogCV::OnInitDialog();
    field.Attach(1101, *this);
    return true;
  }
  RequiredField field;
};
IMPLEMENT_DYNCREATE(EmptyFieldChild, CNvxDialogCV)

int runWith(CNvxDialogCustomFile& dialog, const std::function<void()>& script) {
  QTimer::singleShot(0, [&] {
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();
    script();
    if (dialog.isVisible()) {
      ADD_FAILURE() << "the script left the dialog open";
      dialog.EndDialog(2);
    }
  });
  return dialog.DoModal();
}

class DialogCustomFileCVTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g_qtSettingsMoved);
    NvxSetProfilePath(registry.windowsDir() + "/Nvx220.INI");
    std::filesystem::create_directories(root.path() + "/points");
    for (const char* file : {"points/1.dat", "points/2.dat", "points/3.dat", "points/4.dat"}) root.write(file, "x");
  }
  void TearDown() override { NvxSetProfilePath(""); }

  testsupport::ScopedRegistry registry;
  testsupport::TempDir root;
  platform::fs::ScopedDrive drive{'C', root.path()};
};

TEST_F(DialogCustomFileCVTest, EmptyNameDisablesOkAndAClickExplainsIt) {
  CNvxDialogCustomFileCV dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||");
  dialog.SetInitialFolder("C:\\points\\");
  const int result = runWith(dialog, [&] {
    QPushButton* ok = dialog.FileDialogOkButton();
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_TRUE(dialog.Tooltip().IsTooltipVisible());
    EXPECT_EQ(" Field must not be empty ", dialog.Tooltip().DisplayText());
    dialog.FileNameEdit()->setText("1.dat");
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(dialog.GetPathName(), "C:\\points\\1.dat");
}

TEST_F(DialogCustomFileCVTest, MoreNamesThanAllowedAreRefused) {
  struct Case {
    const char* names;
    bool accepted;
  };
  for (const Case& c : {Case{"\"1.dat\" \"2.dat\" \"3.dat\" \"4.dat\"", false}, Case{"\"1.dat\" \"2.dat\" \"3.dat\"", true}}) {
    CNvxDialogCustomFileCV dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||");
    dialog.AllowMultiSelect(3);
    dialog.SetInitialFolder("C:\\points\\");
    const int result = runWith(dialog, [&] {
      dialog.FileNameEdit()->setText(c.names);
      dialog.FileDialogOkButton()->click();
      EXPECT_EQ(dialog.isVisible(), !c.accepted) << c.names;
      if (!c.accepted) {
        EXPECT_TRUE(dialog.Tooltip().IsTooltipVisible());
        EXPECT_EQ(" Maximum number of selected files is 3 ", dialog.Tooltip().DisplayText());
        dialog.FileDialog()->reject();
      }
    });
    EXPECT_EQ(result, c.accepted ? 1 : 2) << c.names;
  }
}

TEST_F(DialogCustomFileCVTest, ChildDialogWithAnEmptyFieldKeepsOkOff) {
  CNvxDialogCustomFileCV dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||");
  dialog.AddChildDialog(RUNTIME_CLASS(EmptyFieldChild), dialogHostModule(), kChildTemplate, TRUE);
  dialog.SetInitialFolder("C:\\points\\");
  runWith(dialog, [&] {
    auto* child = dynamic_cast<EmptyFieldChild*>(dialog.CurrentChildDialog());
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->isVisible());
    dialog.FileNameEdit()->setText("1.dat");
    EXPECT_FALSE(dialog.FileDialogOkButton()->isEnabled()) << "the child's empty field keeps OK off";
    child->field.edit()->setText("S1");
    EXPECT_TRUE(dialog.FileDialogOkButton()->isEnabled());
    dialog.FileDialog()->reject();
  });
}

// The validating dialog hooks every control of the file dialog: the list still shows the
// folder's files as the plain dialog's does, a click chooses one and Return opens it.
TEST_F(DialogCustomFileCVTest, TheListShowsTheFilesAClickChoosesOneAndReturnOpensIt) {
  // The rows of the list the dialog shows that draw something (a name, an icon) where they lie.
  const auto rowsDrawn = [](CNvxDialogCustomFile& dialog) {
    QListWidget* list = dialog.FileDialog()->list();
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.FileDialog()->listed() && list->count() == 4; }, 5000));
    QTest::qWait(100);  // the list's delayed layout and its paint events served
    const QImage picture = list->grab().toImage();
    const QPoint origin = list->viewport()->mapTo(list, QPoint(0, 0));
    int drawn = 0;
    for (int r = 0; r < list->count(); ++r) {
      const QRect rect = list->visualItemRect(list->item(r)).translated(origin).intersected(picture.rect());
      QSet<QRgb> colours;
      for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) colours.insert(picture.pixel(x, y));
      drawn += colours.size() > 2 ? 1 : 0;
    }
    return drawn;
  };
  {
    CNvxDialogCustomFile plain(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||");
    plain.SetInitialFolder("C:\\points\\");
    runWith(plain, [&] {
      EXPECT_EQ(rowsDrawn(plain), 4) << "the plain dialog's rows, as the measure reads them";
      plain.FileDialog()->reject();
    });
  }
  CNvxDialogCustomFileCV dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||");
  dialog.SetInitialFolder("C:\\points\\");
  const int result = runWith(dialog, [&] {
    EXPECT_EQ(rowsDrawn(dialog), 4) << "the list draws no rows";
    QListWidget* list = dialog.FileDialog()->list();
    QListWidgetItem* row = list->findItems(QStringLiteral("2.dat"), Qt::MatchExactly).value(0);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
    EXPECT_TRUE(row->isSelected());
    EXPECT_EQ(dialog.FileNameEdit()->text(), QStringLiteral("2.dat"));
    ASSERT_EQ(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Return);
    if (dialog.isVisible()) {
      ADD_FAILURE() << "Return opened nothing";
      dialog.FileDialog()->reject();
    }
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(dialog.GetPathName(), "C:\\points\\2.dat");
}

// Both customised dialogs open with the keyboard in the name field: a name typed at once
// and Return open that file (the CV's OK, enabled by the typing, is still the default).
TEST_F(DialogCustomFileCVTest, ANameTypedAtOpenAndReturnOpenIt) {
  const struct {
    const char* what;
    std::function<std::unique_ptr<CNvxDialogCustomFile>()> make;
  } rows[] = {
      {"plain", [] { return std::make_unique<CNvxDialogCustomFile>(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||"); }},
      {"CV", [] { return std::make_unique<CNvxDialogCustomFileCV>(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||"); }},
  };
  for (const auto& row : rows) {
    std::unique_ptr<CNvxDialogCustomFile> dialog = row.make();
    dialog->SetInitialFolder("C:\\points\\");
    const int result = runWith(*dialog, [&] {
      QApplication::processEvents();
      QWidget* focus = QApplication::focusWidget();
      ASSERT_NE(focus, nullptr) << row.what;
      EXPECT_EQ(focus, dialog->FileNameEdit()) << row.what << ": the keyboard is in " << focus->metaObject()->className();
      QTest::keyClicks(focus, "2.dat");
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      if (dialog->isVisible()) {
        ADD_FAILURE() << row.what << ": Return opened nothing; the field reads "
                      << dialog->FileNameEdit()->text().toStdString();
        dialog->FileDialog()->reject();
      }
    });
    EXPECT_EQ(result, 1) << row.what;
    EXPECT_EQ(dialog->GetPathName(), "C:\\points\\2.dat") << row.what;
  }
}

// A path typed with folder parts in either customised dialog, then Return: a file is opened
// from the folder the parts lead to (the specification its name, the folder where it lies),
// a folder is walked into and the dialog stays.
TEST_F(DialogCustomFileCVTest, ATypedPathAndReturnOpenItsFileOrWalkIntoItsFolder) {
  std::filesystem::create_directories(root.path() + "/data/sub");
  root.write("data/other/a.txt", "other");
  root.write("huge2/h.txt", "huge");
  const struct {
    const char* typed;
    const char* pathName;  // GetPathName after Return; nullptr: the dialog stays
    const char* folder;    // the folder shown then, below the drive's folder, where it stays
  } cases[] = {{"..\\other\\a.txt", "C:\\data\\other\\a.txt", nullptr},
               {"C:\\huge2\\", nullptr, "huge2"},
               {"..\\..\\huge2", nullptr, "huge2"}};
  for (const bool cv : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(cv ? "CV: " : "plain: ") + c.typed);
      std::unique_ptr<CNvxDialogCustomFile> dialog =
          cv ? std::make_unique<CNvxDialogCustomFileCV>(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Texts|*.txt||")
             : std::make_unique<CNvxDialogCustomFile>(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Texts|*.txt||");
      dialog->SetInitialFolder("C:\\data\\sub\\");
      std::filesystem::path shownFolder;
      const int result = runWith(*dialog, [&] {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_EQ(focus, dialog->FileNameEdit());
        QTest::keyClicks(focus, c.typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        shownFolder = dialog->FileDialog()->folder();
        if (dialog->isVisible()) dialog->FileDialog()->reject();
      });
      if (c.pathName != nullptr) {
        EXPECT_EQ(result, 1);
        EXPECT_EQ(dialog->GetPathName(), c.pathName);
        EXPECT_EQ(dialog->SelectedPaths(), std::vector{std::filesystem::path(root.path()) / "data/other/a.txt"});
      } else {
        EXPECT_EQ(result, 2);
        EXPECT_EQ(shownFolder, std::filesystem::path(root.path()) / c.folder);
        EXPECT_TRUE(dialog->SelectedPaths().empty());
      }
    }
  }
}

}  // namespace

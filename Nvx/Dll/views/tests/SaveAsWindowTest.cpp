// The save-as window (offscreen, on the fixture drive C:): the select-filename dialog with
// "Include header" and "Lines to save:" below the file types, what the user chooses there
// carried into the file, the file-type list fixed on request, Cancel writing nothing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FolderTreeFixture.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/views/NvxListView.h"
#include "platform/fs/OpenFiles.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/ModalScript.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <fstream>
#include <optional>
#include <sstream>

namespace {

// Runs the save-as dialog as a user would and compares the files it leaves behind, byte for byte.
// Save opens the modal dialog through the view and hands it to a script, which fills in the
// controls and sends OK or Cancel as commands. The view then writes its rows in the chosen format.
// The folder shown as C:\Data lies under the fixture's temporary directory, where the tests look
// for the result. The last test opens the dialog directly and reads the answer from the info
// structure it was given.
std::string fileBytes(const std::string& path) {
  // Binary mode keeps the \r\n line ends visible to the comparison. A file that cannot be opened
  // gives an empty string, which then fails against the expected text.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Five points, rows 1 and 3 selected, check boxes shown, none checked.
class SaveAsWindowTest : public FolderTreeFixture {
 protected:
  void SetUp() override {
    NvxSetProfilePath(registry.windowsDir() + "/Nvx220.INI");
    view.ShowCheckboxes(TRUE);
    ASSERT_TRUE(view.Create("list", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 1));
    view.OnInitialUpdate();
    CNvxListViewListCtrl& list = view.GetListCtrl();
    list.InsertColumn(0, "Point", LVCFMT_LEFT, 120);
    list.InsertColumn(1, "Code", LVCFMT_LEFT, 80);
    for (UINT row = 0; row < 5; ++row) {
      ASSERT_TRUE(view.InsertItem(row, "P" + std::to_string(row), 0, static_cast<UINT>(-1)));
      // Odd rows get MAST and even rows BAUM, so the selected rows 1 and 3 both read MAST.
      view.SetItem(row, 1, row % 2 ? "MAST" : "BAUM", 0);
    }
    view.SetItemSelection(std::vector<UINT>{1, 3}, FALSE);
    std::string folder;
    // The dialog takes its start folder in the converted form and not as a plain path.
    ASSERT_TRUE(NvxShellHelper::ConvertPathToFolderPath("C:\\Data", folder));
    view.SetSaveAsDefaultFolder(folder.c_str());
  }
  void TearDown() override { NvxSetProfilePath(""); }

  // The added controls belong to a child dialog and not to the save-as dialog itself, so they are
  // looked up there. Without a child the answer is null, which the callers test for.
  static QWidget* ChildItem(CNvxListViewSaveAsDlgCV& dialog, UINT id) {
    CDialog* child = dialog.ChildDialog(0, FALSE);
    return child ? child->GetDlgItem(static_cast<int>(id)) : nullptr;
  }
  // A null combo box gives an empty list, so a failed lookup shows up as a plain mismatch.
  static QStringList Entries(QComboBox* combo) {
    QStringList entries;
    for (int i = 0; combo && i < combo->count(); ++i) entries << combo->itemText(i);
    return entries;
  }
  // Runs the view's save-as with the script acting on the window.
  void Save(long types, const std::function<void(CNvxListViewSaveAsDlgCV&)>& script) {
    // The second function blocks in the modal dialog while the first one works on it. The script
    // therefore has to do its checks on the dialog before it returns.
    EXPECT_TRUE(testsupport::whileModal<QDialog>(
        [&](QDialog& open) {
          auto* dialog = dynamic_cast<CNvxListViewSaveAsDlgCV*>(&open);
          ASSERT_NE(nullptr, dialog);
          script(*dialog);
          // A script may leave the dialog open, as after a refused OK. It is closed here, since
          // SaveAs would otherwise not return.
          if (open.isVisible()) open.reject();
        },
        [&] { view.SaveAs(types); }));
  }
  // Takes Latin-1 text; the test with the Chinese name sets the field itself for that reason.
  static void Name(CNvxListViewSaveAsDlgCV& dialog, const char* name) {
    auto* field = qobject_cast<QLineEdit*>(dialog.GetDlgItem(CNvxSelectFilenameDlgCV::IDC_FILENAME));
    ASSERT_NE(nullptr, field);
    field->setText(QString::fromLatin1(name));
  }
  // SendMessage returns after the command has been handled, so a script can ask right afterwards
  // whether the dialog is still visible.
  static void Ok(CNvxListViewSaveAsDlgCV& dialog) {
    platform::ui::SendMessage(platform::ui::windowHandle(&dialog), WM_COMMAND, IDOK, 0);
  }

  // Comes before the view, so the temporary settings exist before the view is built and last until
  // it is gone.
  testsupport::ScopedRegistry registry;
  CNvxListView view;
};

TEST_F(SaveAsWindowTest, TheChoicesBelowTheTypesGoIntoTheFile) {
  // The types are a bit mask: 7 is 1 + 2 + 4 and offers all three formats. The other tests pass 1
  // for the comma format and 2 for the tab format.
  Save(7L, [&](CNvxListViewSaveAsDlgCV& dialog) {
    auto* types = qobject_cast<QComboBox*>(dialog.GetDlgItem(CNvxSelectFilenameDlgCV::IDC_TYPE));
    ASSERT_NE(nullptr, types);
    EXPECT_EQ(3, types->count());
    EXPECT_EQ(QString("CSV (Comma delimited *.csv)"), types->itemText(0));
    auto* header = qobject_cast<QAbstractButton*>(ChildItem(dialog, CNvxListViewSaveAsDlgCV::IDC_INCLUDE_HEADER));
    auto* what = qobject_cast<QComboBox*>(ChildItem(dialog, CNvxListViewSaveAsDlgCV::IDC_SAVE_WHAT));
    QWidget* label = ChildItem(dialog, CNvxListViewSaveAsDlgCV::IDC_SAVE_WHAT_LABEL);
    ASSERT_NE(nullptr, header);
    ASSERT_NE(nullptr, what);
    ASSERT_NE(nullptr, label);
    EXPECT_EQ(QString("Include header"), header->text());
    EXPECT_FALSE(header->isChecked());
    // The entries follow the state of the rows: two are selected, so "Selected" is offered, while
    // the check boxes are shown but none is set.
    EXPECT_EQ((QStringList{"ALL", "Selected"}), Entries(what)) << "nothing is checked";
    EXPECT_TRUE(what->isEnabled());
    EXPECT_EQ(26239u, dialog.GetHelpID());
    // "Lines to save:" keeps its right edge on the file-type list's.
    EXPECT_EQ(types->mapTo(&dialog, QPoint(types->width(), 0)).x(), what->mapTo(&dialog, QPoint(what->width(), 0)).x());
    EXPECT_LT(label->x(), what->x()) << "the label stays left of its list";
    // geometry is relative to the parent widget, so it can be compared with the parent's own rect
    // directly.
    EXPECT_TRUE(what->parentWidget()->rect().contains(what->geometry())) << "the list's field stands whole in its row";
    header->setChecked(true);
    // Index 1 is "Selected", which limits the file to rows 1 and 3; the header box set above adds
    // the line with the column titles.
    what->setCurrentIndex(1);
    Name(dialog, "points.csv");
    Ok(dialog);
  });
  EXPECT_EQ("Point,Code\r\nP1,MAST\r\nP3,MAST\r\n", fileBytes(dir.path() + "/home/Data/points.csv"));
}

TEST_F(SaveAsWindowTest, WithoutSelectedOrCheckedRowsOnlyAllIsOfferedDisabled) {
  // Clears the selection made in SetUp, which leaves "ALL" as the one possible choice and the list
  // disabled.
  view.SelectAllItems(FALSE, FALSE, TRUE);
  Save(7L, [&](CNvxListViewSaveAsDlgCV& dialog) {
    auto* what = qobject_cast<QComboBox*>(ChildItem(dialog, CNvxListViewSaveAsDlgCV::IDC_SAVE_WHAT));
    ASSERT_NE(nullptr, what);
    EXPECT_EQ((QStringList{"ALL"}), Entries(what));
    EXPECT_FALSE(what->isEnabled());
    Name(dialog, "all.csv");
    Ok(dialog);
  });
  // All five rows and no title line, since the header box is off unless the user sets it.
  EXPECT_EQ("P0,BAUM\r\nP1,MAST\r\nP2,BAUM\r\nP3,MAST\r\nP4,BAUM\r\n", fileBytes(dir.path() + "/home/Data/all.csv"));
}

TEST_F(SaveAsWindowTest, AChineseNameIsSavedUnderItsOwnName) {
  view.SelectAllItems(FALSE, FALSE, TRUE);
  // Type 2 writes tabs between the cells, and the name typed without an extension gets .txt.
  Save(2L, [&](CNvxListViewSaveAsDlgCV& dialog) {
    auto* field = qobject_cast<QLineEdit*>(dialog.GetDlgItem(CNvxSelectFilenameDlgCV::IDC_FILENAME));
    ASSERT_NE(nullptr, field);
    field->setText(QString::fromUtf8("测量点"));
    Ok(dialog);
  });
  EXPECT_EQ("P0\tBAUM\r\nP1\tMAST\r\nP2\tBAUM\r\nP3\tMAST\r\nP4\tBAUM\r\n",
            fileBytes(dir.path() + "/home/Data/测量点.txt"));
}

TEST_F(SaveAsWindowTest, AnExistingFileIsReplacedOnlyAfterConfirmation) {
  const std::string target = dir.path() + "/home/Data/old.csv";
  // The temporary stream is closed at the end of this statement, so the old content is on disk
  // before the dialog opens.
  std::ofstream(target, std::ios::binary) << "kept";
  platform::prompt::ScriptedPrompt prompt;
  // Answers the question to replace the file. With Cancel the dialog stays open and the old bytes
  // remain; Save then closes the dialog.
  prompt.queue(platform::prompt::Answer::Cancel);
  Save(1L, [&](CNvxListViewSaveAsDlgCV& dialog) {
    Name(dialog, "old.csv");
    Ok(dialog);
    EXPECT_TRUE(dialog.isVisible()) << "not confirmed: the dialog stays";
  });
  EXPECT_EQ(1u, prompt.shown().size());
  EXPECT_EQ("kept", fileBytes(target));
  // The same prompt object serves the second run, this time agreeing, and the old content gives
  // way to the full list.
  prompt.queue(platform::prompt::Answer::Ok);
  Save(1L, [&](CNvxListViewSaveAsDlgCV& dialog) {
    Name(dialog, "old.csv");
    Ok(dialog);
  });
  EXPECT_EQ("P0,BAUM\r\nP1,MAST\r\nP2,BAUM\r\nP3,MAST\r\nP4,BAUM\r\n", fileBytes(target)) << "\"ALL\" unless chosen";
}

// A file open in this program or in another program of the suite is refused before any
// question to replace it, with the path as the dialog shows paths, and the dialog stays.
TEST_F(SaveAsWindowTest, AFileOpenHereOrElsewhereIsRefusedBeforeAnyReplaceQuestion) {
  for (const bool here : {true, false}) {
    SCOPED_TRACE(here ? "open in this program" : "open in another program");
    const std::string target = dir.path() + "/home/Data/held.csv";
    std::ofstream(target, std::ios::binary) << "kept";
    // One of the two is filled in each pass and holds the file until the pass ends, so the file is
    // in use for the whole time the dialog is open.
    std::optional<platform::fs::OpenFile> openHere;
    std::optional<platform::fs::testing::HeldByAnotherProgram> openThere;
    if (here)
      openHere.emplace(target);
    else
      openThere.emplace(target);
    platform::prompt::ScriptedPrompt prompt;
    bool stayed = false;
    CString said;
    Save(1L, [&](CNvxListViewSaveAsDlgCV& dialog) {
      Name(dialog, "held.csv");
      unsigned long error = 0;
      // Runs the check once directly to get hold of its message; the OK below then takes the usual
      // way through the command.
      dialog.ValidateAllDlgCtrls(0, IDOK, error, said);
      Ok(dialog);
      // Has to be read inside the script, because Save closes a dialog that is still open once the
      // script is done.
      stayed = dialog.isVisible();
    });
    EXPECT_TRUE(stayed) << "the dialog keeps the user";
    EXPECT_TRUE(prompt.shown().empty()) << "no question to replace it";
    // The file was opened under its path on disk, but the message names it by the drive path the
    // user knows.
    EXPECT_THAT(said, ::testing::HasSubstr("C:\\Data\\held.csv"));
    EXPECT_THAT(said, ::testing::HasSubstr(here ? "open in this program" : "open in another program"));
    EXPECT_EQ("kept", fileBytes(target));
  }
}

TEST_F(SaveAsWindowTest, CancelWritesNothing) {
  Save(7L, [&](CNvxListViewSaveAsDlgCV& dialog) {
    // A valid name is entered first, so that the missing file is due to Cancel and not to an empty
    // field.
    Name(dialog, "never.csv");
    platform::ui::SendMessage(platform::ui::windowHandle(&dialog), WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/home/Data/never.csv"));
}

TEST_F(SaveAsWindowTest, AFixedFileTypeListSavesBlankDelimited) {
  CNvxListViewSaveAsDlgCV::SAVE_AS_INFO info;
  info.pListCtrl = &view.GetListCtrl();
  // Starts with a value other than IDOK, so a dialog that did not run cannot pass for a confirmed
  // one.
  int answer = -1;
  EXPECT_TRUE(testsupport::whileModal<QDialog>(
      [&](QDialog& open) {
        auto* dialog = dynamic_cast<CNvxListViewSaveAsDlgCV*>(&open);
        ASSERT_NE(nullptr, dialog);
        auto* types = qobject_cast<QComboBox*>(dialog->GetDlgItem(CNvxSelectFilenameDlgCV::IDC_TYPE));
        ASSERT_NE(nullptr, types);
        // The third entry, index 2, stands for type bit 4, the value found in nFileType
        // afterwards. The disabled list leaves the user no other choice.
        EXPECT_EQ(2, types->currentIndex());
        EXPECT_FALSE(types->isEnabled());
        Name(*dialog, "fixed");
        Ok(*dialog);
        if (open.isVisible()) open.reject();
      },
      [&] {
        CNvxListViewSaveAsDlgCV dialog(&info);
        std::string folder;
        NvxShellHelper::ConvertPathToFolderPath("C:\\Data", folder);
        dialog.SetInitialFolder(folder.c_str());
        // Set before DoModal, as is the folder, so the dialog opens with its type already fixed.
        dialog.DisableFileTypeCombo(TRUE);
        answer = dialog.DoModal();
      }));
  EXPECT_EQ(IDOK, answer);
  EXPECT_EQ(4u, info.nFileType);
  // The name comes back as a full drive path, with the extension of the fixed type added to the
  // typed "fixed".
  EXPECT_EQ("C:\\Data\\fixed.prn", info.strFileName);
}

}  // namespace

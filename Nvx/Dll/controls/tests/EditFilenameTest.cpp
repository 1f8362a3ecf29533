// The file-name edit: its cleaning of typed paths and its checks on fixture files (form,
// removable drives, existence, program and library headers, bare names).

#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/controls/NvxEditFilename.h"
#include "Nvx/Dll/dialogs/NvxDialogBrowseCV.h"
#include "Nvx/Dll/shell/NvxFolderContentView.h"
#include "Nvx/Dll/shell/NvxSelectFilenameDlgCV.h"
#include "Nvx/Dll/shell/NvxShellHelper.h"
#include "platform/fs/DriveMap.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/ControlMap.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/TestSupport.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The using-declarations make these members callable from the tests without overriding any of
// them, so what runs is the control's own code. The inherited constructors keep the type,
// existence and file-count arguments.
class ExposedFilenameEdit : public CNvxEditFilename {
 public:
  using CNvxEditFilename::CNvxEditFilename;
  using CNvxEditFilename::InternalValidate;
  using CNvxEditFilename::OnButtonClicked;
  using CNvxEditFilename::TrimString;
  using CNvxEditFilename::SetWindowText;
  using CNvxEditFilename::WindowText;
};

// Expected texts are loaded by id from the library's own resources, so the tests compare which
// string is used and do not depend on its wording.
CString LibraryText(UINT id) {
  CString text;
  NvxLoadString(NvxGetNvxResourceHandle(), id, text);
  return text;
}

// The folder of a real shared object: the library these tests link.
std::string SharedObjectPath() {
  // dladdr maps the address of a library function back to the module that contains it, which finds
  // the file wherever the build put it. It returns 0 on failure, hence the check against 0.
  Dl_info info{};
  EXPECT_NE(0, ::dladdr(reinterpret_cast<void*>(&NvxLoadString), &info));
  return info.dli_fname ? info.dli_fname : "";
}

// Members are built in declaration order and destroyed in reverse. The two folders must therefore
// stay above the drives, which take their paths and are unmapped before the folders go away.
class EditFilenameChecks : public testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(dir.file("job.tesk")) << "x";
    std::filesystem::create_directory(dir.file("data"));
    // A genuine shared object gives the header checks a real header to read, while job.tesk, which
    // holds a single "x", stands for a file without one.
    std::filesystem::copy_file(SharedObjectPath(), dir.file("shapes.dll"));
    std::filesystem::copy_file(SharedObjectPath(), dir.file("shapes.exe"));
  }

  testsupport::TempDir dir;
  testsupport::TempDir media;
  platform::fs::ScopedDrive fixed{'T', dir.path()};
  // The third argument marks R: as removable. Nothing is put in its folder, so R:\job.tesk does
  // not exist; the cases on R: use eExistenceAny so that the drive kind alone decides.
  platform::fs::ScopedDrive removable{'R', media.path(), true};
};

// One row of the check table. The name becomes part of the generated test's name, so it must be
// unique and made of letters, digits or underscores.
struct CheckCase {
  const char* name;
  CNvxEditFilename::eType type;
  CNvxEditFilename::eExistence existence;
  const char* text;
  BOOL onlyNamePart;
  BOOL allowRemovable;
  CNvxInputControl::eState state;
  UINT message;  // 0: none
};

// The fixture derives from plain testing::Test so that TEST_F can use it too; WithParamInterface
// adds the parameter for the table-driven test.
class EditFilenameCheckTest : public EditFilenameChecks, public testing::WithParamInterface<CheckCase> {};

TEST_P(EditFilenameCheckTest, StateAndMessage) {
  const CheckCase& c = GetParam();
  ExposedFilenameEdit edit(c.type, c.existence, 1);
  edit.SetOnlyNamePart(c.onlyNamePart);
  edit.SetAllowRemovableDrives(c.allowRemovable);
  // Starting with a non-empty text shows that a valid result clears the message. With an empty
  // start, a check that left the message alone would pass as well.
  CString message = "stale";
  EXPECT_EQ(edit.InternalValidate(c.text, &message), c.state);
  EXPECT_EQ(message, c.message ? LibraryText(c.message) : CString());
}

using E = CNvxEditFilename;
using S = CNvxInputControl::eState;
// Rows differ in few fields so that a failure points at one rule. T:\shapes.dll, for example, is
// refused as a program with 26085 but accepted as a library and as an executable, while the text
// file job.tesk is refused as a library with 26086 and as an executable with 26084. A missing path
// gives 26083 for files and directories alike, and an unwanted existing one gives 26088.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, EditFilenameCheckTest,
    testing::Values(
        CheckCase{"MissingFileMustExist", E::eTypeFile, E::eExistenceMust, "T:\\absent.tesk", FALSE, TRUE,
                  S::eStateInvalid, 26083},
        CheckCase{"ExistingFileMustExist", E::eTypeFile, E::eExistenceMust, "T:\\job.tesk", FALSE, TRUE,
                  S::eStateValid, 0},
        CheckCase{"ExistingFileMustNotExist", E::eTypeFile, E::eExistenceMustNot, "T:\\job.tesk", FALSE, TRUE,
                  S::eStateInvalid, 26088},
        CheckCase{"MissingDirectoryMustExist", E::eTypeDirectory, E::eExistenceMust, "T:\\absent", FALSE, TRUE,
                  S::eStateInvalid, 26083},
        CheckCase{"ExistingDirectoryMustNotExist", E::eTypeDirectory, E::eExistenceMustNot, "T:\\data", FALSE, TRUE,
                  S::eStateInvalid, 26088},
        CheckCase{"RemovableRefused", E::eTypeFile, E::eExistenceAny, "R:\\job.tesk", FALSE, FALSE,
                  S::eStateInvalid, 26081},
        CheckCase{"RemovableAllowed", E::eTypeFile, E::eExistenceAny, "R:\\job.tesk", FALSE, TRUE, S::eStateValid,
                  0},
        CheckCase{"BadCharacterInPath", E::eTypeFile, E::eExistenceAny, "T:\\a|b.tesk", FALSE, TRUE,
                  S::eStateInvalid, 26080},
        CheckCase{"BackslashInBareName", E::eTypeFile, E::eExistenceAny, "data\\job.tesk", TRUE, TRUE,
                  S::eStateInvalid, 26087},
        CheckCase{"BareName", E::eTypeFile, E::eExistenceAny, "job.tesk", TRUE, TRUE, S::eStateValid, 0},
        CheckCase{"SharedObjectAsProgram", E::eTypeProgram, E::eExistenceMust, "T:\\shapes.dll", FALSE, TRUE,
                  S::eStateInvalid, 26085},
        CheckCase{"SharedObjectAsLibrary", E::eTypeDll, E::eExistenceMust, "T:\\shapes.dll", FALSE, TRUE,
                  S::eStateValid, 0},
        CheckCase{"SharedObjectAsExecutable", E::eTypeExecutable, E::eExistenceMust, "T:\\shapes.dll", FALSE, TRUE,
                  S::eStateValid, 0},
        CheckCase{"TextFileAsLibrary", E::eTypeDll, E::eExistenceMust, "T:\\job.tesk", FALSE, TRUE,
                  S::eStateInvalid, 26086},
        CheckCase{"TextFileAsExecutable", E::eTypeExecutable, E::eExistenceMust, "T:\\job.tesk", FALSE, TRUE,
                  S::eStateInvalid, 26084}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// With up to three files allowed, the text is split at its quotes and the names are checked
// separately, so one missing file makes the whole text invalid.
TEST_F(EditFilenameChecks, QuotedNamesAreCheckedEachWhenSeveralAreAllowed) {
  ExposedFilenameEdit edit(E::eTypeFile, E::eExistenceMust, 3);
  CString message;
  EXPECT_EQ(edit.InternalValidate("\"T:\\job.tesk\" \"T:\\job.tesk\"", &message), S::eStateValid);
  // The first name exists and the second does not, so a check that stopped after the first name
  // would wrongly pass here.
  EXPECT_EQ(edit.InternalValidate("\"T:\\job.tesk\" \"T:\\absent.tesk\"", &message), S::eStateInvalid);
  EXPECT_EQ(message, LibraryText(26083));
  // A pair of quotes with nothing between them counts as empty input, not as a file with an empty
  // name. Whether that is acceptable then depends on SetEmptyAllowed.
  EXPECT_EQ(edit.InternalValidate("\"\"", &message), S::eStateEmpty);
  edit.SetEmptyAllowed(TRUE);
  EXPECT_EQ(edit.InternalValidate("\"\"", &message), S::eStateValid);
}

// One row of the cleaning table: the typed text, the two settings that affect cleaning, and the
// text expected afterwards. Non-ASCII text is given as GBK bytes.
struct TrimCase {
  const char* name;
  const char* typed;
  int maxFiles;
  BOOL onlyNamePart;
  const char* cleaned;
};

class EditFilenameTrimTest : public testing::TestWithParam<TrimCase> {};

TEST_P(EditFilenameTrimTest, Cleaning) {
  const TrimCase& c = GetParam();
  ExposedFilenameEdit edit(E::eTypeFile, E::eExistenceAny, c.maxFiles);
  edit.SetOnlyNamePart(c.onlyNamePart);
  // TrimString changes its argument in place, so it gets a copy of the row's text.
  CString text = c.typed;
  edit.TrimString(text, TRUE);
  EXPECT_EQ(text, c.cleaned);
}

// In GBK the second byte of a character can be 0x5C, the code of the backslash, so the end of the
// text must be judged by characters and not by bytes. "C:\" followed by 81 5C stays whole, because
// its last byte belongs to the character; with one more backslash after it, just that last one is
// dropped. A drive root keeps its separator, since "C:" without it means the current folder of the
// drive.
INSTANTIATE_TEST_SUITE_P(
    Typed, EditFilenameTrimTest,
    testing::Values(TrimCase{"SlashBecomesBackslash", "C:/data/job.tesk", 1, FALSE, "C:\\data\\job.tesk"},
                    TrimCase{"TrailingSeparatorDropped", "C:\\data\\", 1, FALSE, "C:\\data"},
                    TrimCase{"TrailingSlashDropped", "C:\\data/", 1, FALSE, "C:\\data"},
                    TrimCase{"DriveRootKeepsItsSeparator", "C:\\", 1, FALSE, "C:\\"},
                    TrimCase{"DriveRootTypedWithSlash", "C:/", 1, FALSE, "C:\\"},
                    TrimCase{"BareNameKeepsSeparator", "data\\", 1, TRUE, "data\\"},
                    TrimCase{"QuotedNamesKeepSeparator", "\"C:\\a\" \"C:\\b\\\"", 3, FALSE, "\"C:\\a\" \"C:\\b\\\""},
                    TrimCase{"ChineseFolder", "C:\\\xB2\xE2\xC1\xBF\\", 1, FALSE, "C:\\\xB2\xE2\xC1\xBF"},
                    // 乗 (0x81 0x5C) ends in no separator.
                    TrimCase{"FolderEndingInACharactersSecondByte", "C:\\\xB1\xED\x81\x5C", 1, FALSE,
                             "C:\\\xB1\xED\x81\x5C"},
                    TrimCase{"SeparatorAfterACharactersSecondByte", "C:\\\x81\x5C\\", 1, FALSE, "C:\\\x81\x5C"}),
    [](const testing::TestParamInfo<TrimCase>& info) { return std::string(info.param.name); });

// A refused value leaves the earlier one in place: types 7 and -1 keep eTypeDll, and a file count
// of 0 keeps 4. The last step shows that a good type is still taken after the refusals.
TEST(EditFilenameAttributesTest, OutOfRangeValuesAreIgnored) {
  CNvxEditFilename edit(E::eTypeDll, E::eExistenceAny, 4);
  edit.SetType(7);
  EXPECT_EQ(edit.GetType(), E::eTypeDll);
  edit.SetType(-1);
  EXPECT_EQ(edit.GetType(), E::eTypeDll);
  edit.SetMaxFiles(0);
  EXPECT_EQ(edit.GetMaxFiles(), 4);
  edit.SetType(E::eTypeDirectory);
  EXPECT_EQ(edit.GetType(), E::eTypeDirectory);
}

// One row of the browse table: the edit's type and existence rule, and the string ids they should
// select.
struct BrowseTextCase {
  E::eType type;
  E::eExistence existence;
  UINT caption;
  UINT filter;  // 0: none
};

// The caption depends on both type and existence, the filter on the type alone: a file edit goes
// from caption 26060 to 26061 for eExistenceMustNot but keeps filter 26096. Directories have no
// filter.
TEST(EditFilenameBrowseTest, CaptionAndFilterByTypeAndExistence) {
  const BrowseTextCase cases[] = {
      {E::eTypeFile, E::eExistenceAny, 26060, 26096},      {E::eTypeFile, E::eExistenceMustNot, 26061, 26096},
      {E::eTypeExecutable, E::eExistenceMust, 26054, 26093}, {E::eTypeExecutable, E::eExistenceMustNot, 26055, 26093},
      {E::eTypeProgram, E::eExistenceAny, 26056, 26094},   {E::eTypeProgram, E::eExistenceMustNot, 26057, 26094},
      {E::eTypeDll, E::eExistenceAny, 26058, 26095},       {E::eTypeDll, E::eExistenceMustNot, 26059, 26095},
      {E::eTypeDirectory, E::eExistenceAny, 26052, 0},     {E::eTypeDirectory, E::eExistenceMustNot, 26053, 0},
  };
  for (const BrowseTextCase& c : cases) {
    CNvxEditFilename edit(c.type, c.existence, 1);
    // The caption id is streamed into the failure text because it is different in every row and so
    // identifies the one that failed.
    EXPECT_EQ(edit.BrowseCaption(), LibraryText(c.caption)) << c.caption;
    EXPECT_EQ(edit.BrowseFilter(), c.filter ? LibraryText(c.filter) : CString()) << c.caption;
  }
  // A caption or filter set by the caller takes precedence over the texts chosen from type and
  // existence.
  CNvxEditFilename own(E::eTypeFile, E::eExistenceAny, 1);
  own.SetBrowseDlgCaption("Tesk");
  own.SetBrowseDlgFilter("Tesk (*.tesk)|*.tesk||");
  EXPECT_EQ(own.BrowseCaption(), "Tesk");
  EXPECT_EQ(own.BrowseFilter(), "Tesk (*.tesk)|*.tesk||");
}

// The browse button on fixture folders: T: holds Data with two point files.
class EditFilenameBrowseDialogs : public testing::Test {
 protected:
  // The order matters: the profile path must be set before the folder is written, or the entry
  // would land in another profile, and the drive must map to existing folders before T:\Data is
  // converted.
  void SetUp() override {
    std::filesystem::create_directories(dir.path() + "/home/Data");
    for (const char* file : {"a.tesk", "b.tesk"}) std::ofstream(dir.path() + "/home/Data/" + file) << "x";
    NvxSetProfilePath(registry.windowsDir() + "/Nvx220.INI");
    std::string folder;
    // The profile holds the last folder in the converted form that the shell helper produces, not
    // as a plain path.
    ASSERT_TRUE(NvxShellHelper::ConvertPathToFolderPath("T:\\Data", folder));
    CNvxProfileEntries::WriteNvxProfileString(kSection, "Last Folder", folder);
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 300, 34}, &host, 1001));
    host.show();
  }
  // The profile path is set through a free function and outlasts the fixture, so it is reset
  // before the temporary folders are removed.
  void TearDown() override { NvxSetProfilePath(""); }

  // The profile section under which the browse dialog keeps its last folder. The tests write to it
  // and also check that the dialog uses the same name.
  static constexpr const char* kSection = "CNvxEditFilename::CNvxSelectFilenameDlgCV";
  // The temporary folder comes first because the environment and drive members below build their
  // paths from it. HOME and the XDG folders point inside it, which keeps the user's own settings
  // and files out of the dialogs. The host is declared before the edit, so the edit is destroyed
  // before its parent.
  testsupport::TempDir dir;
  testsupport::ScopedEnv home{"HOME", dir.path() + "/home"};
  testsupport::ScopedEnv configHome{"XDG_CONFIG_HOME", dir.path() + "/config"};
  testsupport::ScopedEnv dataHome{"XDG_DATA_HOME", dir.path() + "/data"};
  platform::fs::ScopedDrive drive{'T', dir.path() + "/home"};
  testsupport::ScopedRegistry registry;
  QWidget host;
  ExposedFilenameEdit edit{E::eTypeFile, E::eExistenceAny, 3};
};

TEST_F(EditFilenameBrowseDialogs, TwoChosenFilesAreWrittenQuotedAndTheCurrentFolderStays) {
  // A file dialog may change the working folder of the process while browsing, so it is noted here
  // and compared after the dialog has closed.
  const std::filesystem::path before = std::filesystem::current_path();
  // This text names a folder that does not exist, and a different one from the saved folder, so
  // opening at T:\Data can come from the profile entry alone.
  edit.SetWindowText("T:\\Data\\elsewhere\\x.tesk");
  // OnButtonClicked does not return while its modal dialog is open. The first function therefore
  // works on the open dialog, and the second one starts it.
  ASSERT_TRUE(testsupport::whileModal<QDialog>(
      [](QDialog& open) {
        // The cast to a reference throws when the dialog has another class, so a wrong dialog
        // cannot go unnoticed.
        auto& dialog = dynamic_cast<CNvxSelectFilenameDlgCV&>(open);
        EXPECT_EQ(dialog.m_aStyles.strSection, kSection);
        EXPECT_EQ(dialog.windowTitle(), "Select File");
        EXPECT_EQ(platform::ui::ControlMap::textOf(dialog.GetDlgItem(IDOK)), "OK");
        EXPECT_EQ(dialog.m_aStyles.wMaxFiles, 3);
        EXPECT_TRUE(dialog.m_aStyles.bOpen);
        EXPECT_EQ(dialog.GetTree()->GetFilePath(), "T:\\Data") << "the first folder is the saved one";
        auto* name = qobject_cast<QLineEdit*>(dialog.GetDlgItem(CNvxSelectFilenameDlgCV::IDC_FILENAME));
        // The names are typed without a folder; the edit should get them back with the dialog's
        // folder in front, each in its own quotes.
        name->setText("\"a.tesk\" \"b.tesk\"");
        QTest::mouseClick(dialog.GetDlgItem(IDOK), Qt::LeftButton);
      },
      [&] { edit.OnButtonClicked(); }));
  EXPECT_EQ(edit.WindowText(), "\"T:\\Data\\a.tesk\" \"T:\\Data\\b.tesk\"");
  EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST_F(EditFilenameBrowseDialogs, NewFileEditOpensASaveDialogAndCancelKeepsTheText) {
  // With eExistenceMustNot the same button asks for a new name, so the dialog must open in save
  // mode.
  edit.SetExistence(E::eExistenceMustNot);
  edit.SetWindowText("T:\\Data\\keep.tesk");
  ASSERT_TRUE(testsupport::whileModal<QDialog>(
      [](QDialog& open) {
        auto& dialog = dynamic_cast<CNvxSelectFilenameDlgCV&>(open);
        EXPECT_FALSE(dialog.m_aStyles.bOpen);
        EXPECT_TRUE(dialog.m_aStyles.bNoReadOnlyReturn);
        EXPECT_EQ(dialog.windowTitle(), "Enter name for new File");
        dialog.reject();
      },
      [&] { edit.OnButtonClicked(); }));
  EXPECT_EQ(edit.WindowText(), "T:\\Data\\keep.tesk");
}

// A Chinese folder through the file-name edit's own browse dialogs: the file clicked in the
// real content list, and the folder the directory edit opens at, come back as the GBK
// paths that name them.
TEST_F(EditFilenameBrowseDialogs, AChineseFolderGivesBackTheClickedFileAndTheFolderAsGbk) {
  // Both names are kept in two encodings: UTF-8 for the file system and Qt, GBK for the CString
  // texts of the edit. The first character, for example, is E6 B5 8B in UTF-8 and B2 E2 in GBK.
  const std::string surveyUtf8 = "\xe6\xb5\x8b\xe9\x87\x8f";  // 测量
  const CString survey = "\xb2\xe2\xc1\xbf";
  const std::string pointsUtf8 = "\xe7\x82\xb9\xe4\xbd\x8d.tesk";  // 点位.tesk
  const CString points = "\xb5\xe3\xce\xbb.tesk";
  std::filesystem::create_directories(dir.path() + "/home/" + surveyUtf8);
  std::ofstream(dir.path() + "/home/" + surveyUtf8 + "/" + pointsUtf8) << "x";
  std::string folder;
  ASSERT_TRUE(NvxShellHelper::ConvertPathToFolderPath(("T:\\" + surveyUtf8).c_str(), folder));
  // Replaces the entry written by SetUp, so the dialog opens in the Chinese folder.
  CNvxProfileEntries::WriteNvxProfileString(kSection, "Last Folder", folder);
  // With a single file allowed the path comes back without quotes, unlike in the test with three.
  edit.SetMaxFiles(1);
  ASSERT_TRUE(testsupport::whileModal<QDialog>(
      [&](QDialog& open) {
        auto& dialog = dynamic_cast<CNvxSelectFilenameDlgCV&>(open);
        auto* view = dynamic_cast<CNvxFolderContentView*>(dialog.GetDlgItem(CNvxSelectFilenameDlgCV::IDC_CONTENT));
        ASSERT_NE(view, nullptr);
        QAbstractItemView* list = view->GetListCtrl().CurrentView();
        // Finds the row by its exact display text and stops at the first hit, so the test does not
        // depend on the sort order of the list.
        const QModelIndexList found = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole,
                                                           QString::fromStdString(pointsUtf8), 1, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        // Item views take mouse events on their viewport, and visualRect is given in viewport
        // coordinates, so the click has to go there.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(found.first()).center());
        QTest::mouseClick(dialog.GetDlgItem(IDOK), Qt::LeftButton);
        // If OK did not close the dialog, it is cancelled here; otherwise the modal loop would go
        // on and the test would hang instead of failing.
        if (dialog.isVisible()) dialog.reject();
      },
      [&] { edit.OnButtonClicked(); }));
  EXPECT_EQ(edit.WindowText(), "T:\\" + survey + "\\" + points);

  // The same edit now browses for a directory, which brings up a different dialog class from the
  // same button.
  edit.SetType(E::eTypeDirectory);
  edit.SetExistence(E::eExistenceMust);
  edit.SetWindowText("T:\\" + survey);
  ASSERT_TRUE(testsupport::whileModal<QDialog>(
      [&](QDialog& open) {
        auto* dialog = dynamic_cast<CNvxDialogBrowseCV*>(&open);
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->GetDlgItem(IDOK), Qt::LeftButton);
        if (dialog->isVisible()) dialog->reject();
      },
      [&] { edit.OnButtonClicked(); }));
  EXPECT_EQ(edit.WindowText(), "T:\\" + survey) << "the tree opened at the Chinese folder";
}

TEST_F(EditFilenameBrowseDialogs, DirectoryEditOpensChooseLocationAtItsText) {
  edit.SetType(E::eTypeDirectory);
  edit.SetExistence(E::eExistenceMust);
  // The trailing backslash is typed on purpose: both the dialog's start path and the text written
  // back are expected without it.
  edit.SetWindowText("T:\\Data\\");
  ASSERT_TRUE(testsupport::whileModal<QDialog>(
      [](QDialog& open) {
        auto* dialog = dynamic_cast<CNvxDialogBrowseCV*>(&open);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Scegliere la Directory");
        // isVisibleTo tells whether the control itself is hidden inside the dialog, whatever the
        // state of the dialog's own window.
        EXPECT_FALSE(dialog->GetDlgItem(CNvxDialogBrowseCV::IDC_NAME)->isVisibleTo(dialog));
        EXPECT_FALSE(dialog->GetDlgItem(CNvxDialogBrowseCV::IDC_LOCATION)->isVisibleTo(dialog));
        EXPECT_EQ(dialog->GetInitialPath(), "T:\\Data");
        QTest::mouseClick(dialog->GetDlgItem(IDOK), Qt::LeftButton);
      },
      [&] { edit.OnButtonClicked(); }));
  EXPECT_EQ(edit.WindowText(), "T:\\Data");
}

}  // namespace

// The file-name dialog on fixture folders, with a recording content list in place of the
// folder content view: its texts, types, browsing commands, saved state and the
// validation chain with its prompts and results.

#include <gtest/gtest.h>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>

#include "FolderTreeFixture.h"
#include "SelectFilenameRun.h"
#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/shell/NvxFolderContentModel.h"
#include "Nvx/Dll/shell/NvxFolderContentView.h"
#include "Nvx/Dll/shell/NvxShellFailures.h"
#include "Nvx/Dll/shell/NvxSelectFilenameDlgCV.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/registry/AppProfile.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Menu.h"
#include "tools/testsupport/ModalScript.h"

#include <QComboBox>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QAction>
#include <QAbstractItemView>

#include <algorithm>

namespace {

// A content list that records what the dialog tells it and reports the selection the
// test sets.
class RecordingContent : public QListWidget, public INvxSelectFilenameContent {
 public:
  // The recorder is the widget itself, so what the dialog places and shows is the same object that
  // the test reads through content.
  QWidget* GetContentWidget() override { return this; }
  void SetInifileSection(const CString& s) override { section = s; }
  // Keeps the windows that want to hear of selection changes; Select sends to them later.
  void AddItemNotification(HWND window) override { notify.push_back(window); }
  void SetOptions(const NVX_SELECT_FILENAME_STYLES&, BOOL multiple) override { multipleSelection = multiple; }
  // Records the first path only, which the tests expect in drive-letter form such as C:\Data.
  void SetFolder(const CString& path, const CString&, BOOL, BOOL) override { folder = path; }
  void SetFilter(const std::vector<NvxShellHelper::FILTER>& patterns) override { filter = patterns; }
  void Refresh() override { ++refreshes; }
  std::vector<ITEM> GetSelectedItems() override { return selected; }
  // Only notes the name. It leaves selected alone and notifies nobody, so a highlight asked for by
  // the dialog never looks like a choice made by the user.
  void SelectItem(const CString& name) override { highlighted = name; }

  // Plays the user's selection. The items are stored before the message goes out, because the
  // message carries no data and the dialog has to fetch them through GetSelectedItems while
  // handling it. SendMessage returns after the handling, so a test can read the name field at
  // once.
  void Select(std::vector<ITEM> items) {
    selected = std::move(items);
    for (HWND window : notify) platform::ui::SendMessage(window, WM_NVX_FOLDER_CONTENT_SELECTIONCHANGED, 0, 0);
  }

  CString section, folder, highlighted;
  std::vector<HWND> notify;
  // Neither TRUE nor FALSE, so a check against either one also proves that the dialog called
  // SetOptions.
  BOOL multipleSelection = -1;
  // Starts with a dummy pattern because an empty list is a real value here: it is what the dialog
  // sends for *.*.
  std::vector<NvxShellHelper::FILTER> filter{{"unset", "unset"}};
  int refreshes = 0;
  std::vector<ITEM> selected;
};

// A dialog whose read-only paths are the test's: the tests run as root, whom access never
// refuses a write.
class ReadOnlyPathsDialog : public CNvxSelectFilenameDlgCV {
 public:
  // Compared as whole strings, so a path has to be spelt as the dialog asks for it: C:\Data
  // without a closing backslash, or C:\Data\b.txt.
  std::vector<CString> readOnly;

 protected:
  BOOL HasReadOnlyAttribute(const CString& path) override {
    return std::find(readOnly.begin(), readOnly.end(), path) != readOnly.end() ? TRUE : FALSE;
  }
};

// Runs the dialog on the fixture's folder tree, in which dir/home/Data is C:\Data. Make builds a
// dialog with a recording list, Run executes a script while the dialog is up, and the small
// helpers reach its controls by id. A script has to end the dialog itself, by reject or by an
// accepted OK.
class SelectFilenameDialogTest : public FolderTreeFixture {
 protected:
  void SetUp() override {
    // The dialog saves its size, last folder and file type in the profile. Pointing it into the
    // test's own registry folder lets a test seed these values and read them back.
    NvxSetProfilePath(registry.windowsDir() + "/Nvx220.INI");
    for (const char* file : {"Data/a.txt", "Data/b.txt", "Data/c.txt", "Data/d.txt", "Data/report.dat"})
      std::ofstream(dir.path() + "/home/" + file) << "x";
  }
  void TearDown() override { NvxSetProfilePath(""); }

  // Turns a drive-letter path into the form that the folder tree, the history and the Last Folder
  // entry use. A path that cannot be converted fails the test.
  static std::string FolderPath(const char* path) {
    std::string folder;
    EXPECT_TRUE(NvxShellHelper::ConvertPathToFolderPath(path, folder));
    return folder;
  }
  // A dialog (of class Dialog) whose content list is recorded into content.
  template <class Dialog = CNvxSelectFilenameDlgCV>
  std::unique_ptr<Dialog> Make(BOOL open, const char* folder = "C:\\Data") {
    // The caller owns the dialog and may change its styles and filter until Run starts it. With a
    // null folder strFolder is left alone, for tests that set it themselves.
    auto dialog = std::make_unique<Dialog>();
    dialog->m_aStyles.bOpen = open;
    if (folder) dialog->m_aStyles.strFolder = FolderPath(folder);
    // The factory stores the new list in content, so content stays null until the dialog asks for
    // its list, and always means the list made last. The parent widget owns the list: content must
    // not be used once its dialog is gone.
    dialog->SetContentFactory([this](QWidget* parent) {
      content = new RecordingContent;
      content->setParent(parent);
      return content;
    });
    return dialog;
  }
  int Run(CNvxSelectFilenameDlgCV& dialog, const std::function<void(CNvxSelectFilenameDlgCV&)>& script) {
    return RunSelectFilename(dialog, script);
  }
  static QString Text(CNvxSelectFilenameDlgCV& dialog, int id) { return platform::ui::ControlMap::textOf(dialog.GetDlgItem(id)); }
  static QLineEdit* NameField(CNvxSelectFilenameDlgCV& dialog) {
    return qobject_cast<QLineEdit*>(dialog.GetDlgItem(CNvxSelectFilenameDlgCV::IDC_FILENAME));
  }
  static QComboBox* TypeList(CNvxSelectFilenameDlgCV& dialog) {
    return qobject_cast<QComboBox*>(dialog.GetDlgItem(CNvxSelectFilenameDlgCV::IDC_TYPE));
  }
  // Sends the command straight to the dialog's window, and returns when it has been carried out,
  // so the next line can check its effect.
  static void Command(CNvxSelectFilenameDlgCV& dialog, UINT id) {
    platform::ui::SendMessage(platform::ui::windowHandle(&dialog), WM_COMMAND, id, 0);
  }
  static CString LibraryText(UINT id) {
    CString text;
    NvxLoadString(NvxGetNvxResourceHandle(), id, text);
    return text;
  }
  // Validates as OK does; the blamed control's id (0: accepted) and its text.
  static int Validate(CNvxSelectFilenameDlgCV& dialog, CString& message) {
    unsigned long error = 0;
    // Validation also builds the results: GetFilename and GetFilenames can be read right after it,
    // with the dialog still open. It may ask the replace question too, so a test that names an
    // existing file when saving needs an answer queued.
    CWnd* blamed = dialog.ValidateAllDlgCtrls(0, IDOK, error, message);
    return blamed ? platform::ui::GetDlgCtrlID(blamed->GetSafeHwnd()) : 0;
  }

  testsupport::ScopedRegistry registry;
  RecordingContent* content = nullptr;
};

using ITEM = INvxSelectFilenameContent::ITEM;

TEST_F(SelectFilenameDialogTest, OpenAndSaveDialogTexts) {
  // The expected title and OK text are Italian while the labels are English; the test pins the
  // texts just as the dialog shows them.
  auto open = Make(TRUE);
  Run(*open, [&](CNvxSelectFilenameDlgCV& d) {
    EXPECT_EQ(d.windowTitle(), "Apri");
    EXPECT_EQ(Text(d, IDOK), "Apri");
    EXPECT_EQ(Text(d, CNvxSelectFilenameDlgCV::IDC_LOOKIN_LABEL), "Look in:");
    EXPECT_EQ(Text(d, CNvxSelectFilenameDlgCV::IDC_TYPE_LABEL), "Files of type:");
    ASSERT_EQ(TypeList(d)->count(), 1);
    EXPECT_EQ(TypeList(d)->itemText(0), "All Files (*.*)");
    EXPECT_FALSE(TypeList(d)->isEnabled()) << "one type: the list is read-only";
    EXPECT_EQ(content->multipleSelection, FALSE);
    // The folder went in as a tree path, and both the list and the path line get it as a
    // drive-letter path.
    EXPECT_EQ(content->folder, "C:\\Data");
    EXPECT_EQ(Text(d, CNvxSelectFilenameDlgCV::IDC_PATH), "C:\\Data");
    EXPECT_EQ(content->section, "CNvxSelectFilenameDlgCV");
    d.reject();
  });
  auto save = Make(FALSE);
  Run(*save, [&](CNvxSelectFilenameDlgCV& d) {
    EXPECT_EQ(d.windowTitle(), "Salva con nome");
    EXPECT_EQ(Text(d, IDOK), "Salva");
    EXPECT_EQ(Text(d, CNvxSelectFilenameDlgCV::IDC_LOOKIN_LABEL), "Save In:");
    d.reject();
  });
}

TEST_F(SelectFilenameDialogTest, BackAfterThreeFoldersShowsTheSecond) {
  auto dialog = Make(TRUE, "C:\\Data");
  Run(*dialog, [&](CNvxSelectFilenameDlgCV& d) {
    EXPECT_FALSE(d.IsCommandEnabled(CNvxSelectFilenameDlgCV::ID_GO_BACK));
    // Each move through the tree adds to the history, which after these two holds Data, Sub and
    // Deep, with the current folder last.
    ASSERT_TRUE(d.GetTree()->SetFolderPath(FolderPath("C:\\Data\\Sub")));
    ASSERT_TRUE(d.GetTree()->SetFolderPath(FolderPath("C:\\Data\\Sub\\Deep")));
    EXPECT_TRUE(d.IsCommandEnabled(CNvxSelectFilenameDlgCV::ID_GO_BACK));
    Command(d, CNvxSelectFilenameDlgCV::ID_GO_BACK);
    EXPECT_EQ(d.GetTree()->GetFilePath(), "C:\\Data\\Sub");
    // Going back drops the folder that was left instead of adding one: three entries become two.
    // The next step leaves one entry, and with nothing before it the command goes off.
    EXPECT_EQ(d.History(), (std::vector<CString>{FolderPath("C:\\Data"), FolderPath("C:\\Data\\Sub")}));
    Command(d, CNvxSelectFilenameDlgCV::ID_GO_BACK);
    EXPECT_EQ(d.GetTree()->GetFilePath(), "C:\\Data");
    EXPECT_FALSE(d.IsCommandEnabled(CNvxSelectFilenameDlgCV::ID_GO_BACK));
    d.reject();
  });
}

TEST_F(SelectFilenameDialogTest, UpOneLevelSelectsTheParentAndMarksTheFolderLeft) {
  auto dialog = Make(TRUE, "C:\\Data\\Sub");
  Run(*dialog, [&](CNvxSelectFilenameDlgCV& d) {
    EXPECT_TRUE(d.IsCommandEnabled(CNvxSelectFilenameDlgCV::ID_UP_ONE_LEVEL));
    Command(d, CNvxSelectFilenameDlgCV::ID_UP_ONE_LEVEL);
    EXPECT_EQ(d.GetTree()->GetFilePath(), "C:\\Data");
    // The folder just left is highlighted in its parent's list, by its plain name and not its
    // path.
    EXPECT_EQ(content->highlighted, "Sub");
    d.reject();
  });
}

TEST_F(SelectFilenameDialogTest, NewFolderTwiceNumbersTheSecondAndIsOffInMyComputer) {
  auto dialog = Make(FALSE, "C:\\Empty");
  Run(*dialog, [&](CNvxSelectFilenameDlgCV& d) {
    EXPECT_TRUE(d.IsCommandEnabled(CNvxSelectFilenameDlgCV::ID_CREATE_FOLDER));
    Command(d, CNvxSelectFilenameDlgCV::ID_CREATE_FOLDER);
    // The first folder was made on disk by the command before, so its name is taken and the second
    // one gets the number (2).
    Command(d, CNvxSelectFilenameDlgCV::ID_CREATE_FOLDER);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/home/Empty/Nuova Cartella"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/home/Empty/Nuova Cartella (2)"));
    // My Computer is a place in the tree without a directory behind it, so no folder can be made
    // there.
    ASSERT_TRUE(d.GetTree()->SetFolderPath("\\::{MyComputer}"));
    EXPECT_FALSE(d.IsCommandEnabled(CNvxSelectFilenameDlgCV::ID_CREATE_FOLDER));
    d.reject();
  });
}

TEST_F(SelectFilenameDialogTest, ListSelectionFillsTheFieldAndTooManyFilesAreRefused) {
  auto dialog = Make(TRUE);
  // A limit above one file is what turns on multiple selection in the list; the dialog of the
  // first test, with the limit untouched, gets FALSE.
  dialog->m_aStyles.wMaxFiles = 3;
  Run(*dialog, [&](CNvxSelectFilenameDlgCV& d) {
    EXPECT_EQ(content->multipleSelection, TRUE);
    content->Select({ITEM{FALSE, "a.txt", "a.txt"}});
    EXPECT_EQ(NameField(d)->text(), "a.txt");
    // Five items, one of them a folder. The folder is left out of the field and of the count, so
    // the message speaks of 4 files against 3 allowed. Several names are quoted and each is
    // followed by a blank, while a single name stands bare.
    content->Select({ITEM{FALSE, "a.txt", "a.txt"}, ITEM{TRUE, "Sub", "Sub"}, ITEM{FALSE, "b.txt", "b.txt"},
                     ITEM{FALSE, "c.txt", "c.txt"}, ITEM{FALSE, "d.txt", "d.txt"}});
    EXPECT_EQ(NameField(d)->text(), "\"a.txt\" \"b.txt\" \"c.txt\" \"d.txt\" ");
    CString message;
    EXPECT_EQ(Validate(d, message), CNvxSelectFilenameDlgCV::IDC_FILENAME);
    EXPECT_EQ(message, "Too many files (4) selected. 3 files are allowed.");
    std::vector<CString> names;
    // A refusal leaves no results behind, not even the first three names.
    EXPECT_EQ(d.GetFilenames(names), 0u);
    content->Select({ITEM{FALSE, "a.txt", "a.txt"}, ITEM{FALSE, "b.txt", "b.txt"}});
    EXPECT_EQ(Validate(d, message), 0);
    EXPECT_EQ(d.GetFilenames(names), 2u);
    EXPECT_EQ(names, (std::vector<CString>{"C:\\Data\\a.txt", "C:\\Data\\b.txt"}));
    d.reject();
  });
  std::vector<CString> names;
  EXPECT_EQ(dialog->GetFilenames(names), 0u) << "Cancel empties the results";
  EXPECT_EQ(dialog->GetFilename(), "");
}

TEST_F(SelectFilenameDialogTest, TypedWildcardFiltersAndKeepsTheDialogOpen) {
  auto dialog = Make(TRUE);
  Run(*dialog, [&](CNvxSelectFilenameDlgCV& d) {
    // A wildcard is no file name: OK hands it to the list as a filter and the dialog stays. The
    // pattern is split at the dot, *.txt into the name * and the extension txt.
    NameField(d)->setText("*.txt");
    QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    ASSERT_EQ(content->filter.size(), 1u);
    EXPECT_EQ(content->filter[0].strName, "*");
    EXPECT_EQ(content->filter[0].strExt, "txt");
    // Everything is shown for *.*, and the list is told so by an empty set of patterns. The
    // earlier *.txt pattern was still recorded, so the empty set proves a new call.
    NameField(d)->setText("*.*");
    QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
    EXPECT_TRUE(content->filter.empty());
    EXPECT_EQ(d.GetCurrentFilter(), 0u);
    d.reject();
  });
}

TEST_F(SelectFilenameDialogTest, SaveValidationTable) {
  // A row gives the typed name and the folder, then the control blamed (0 for accepted), its
  // message and the file name that results. A refused row expects an empty name.
  struct Case {
    const char* name;
    const char* typed;
    const char* folder;
    int blamed;
    const char* message;
    const char* result;
  };
  const std::string tooLong(261 - std::string("C:\\Data\\").size() + 1, 'x');
  // The existing report.dat is replaced: the question is answered OK (Enter would keep it).
  platform::prompt::ScriptedPrompt prompt;
  prompt.queue(platform::prompt::Answer::Ok);
  // With the filter *.txt, report becomes report.txt, while report.dat keeps the extension it came
  // with. The folder is blamed for My Computer, and the name field for a separator or an open
  // quote in the name.
  const Case cases[] = {
      {"DefaultExtensionAdded", "report", "C:\\Data", 0, "", "C:\\Data\\report.txt"},
      {"OwnExtensionKept", "report.dat", "C:\\Data", 0, "", "C:\\Data\\report.dat"},
      {"MyComputerRefused", "report", "\\::{MyComputer}", CNvxSelectFilenameDlgCV::IDC_FOLDER,
       "You cannot save in the folder you specified. Please choose another location.", ""},
      {"SeparatorInName", "sub\\report", "C:\\Data", CNvxSelectFilenameDlgCV::IDC_FILENAME,
       "Filename 'sub\\report' contains invalid characters.", ""},
      {"UnclosedQuote", "\"report", "C:\\Data", CNvxSelectFilenameDlgCV::IDC_FILENAME, "Invalid Filename(s)", ""},
  };
  for (const Case& c : cases) {
    auto dialog = Make(FALSE, nullptr);
    // A row whose folder starts with a backslash already holds a tree path; the others are
    // drive-letter paths and have to be converted.
    dialog->m_aStyles.strFolder = c.folder[0] == '\\' ? CString(c.folder) : FolderPath(c.folder);
    dialog->SetFilter("Text (*.txt)|*.txt||");
    Run(*dialog, [&](CNvxSelectFilenameDlgCV& d) {
      NameField(d)->setText(c.typed);
      CString message;
      EXPECT_EQ(Validate(d, message), c.blamed) << c.name;
      EXPECT_EQ(message, c.message) << c.name;
      EXPECT_EQ(d.GetFilename(), c.result) << c.name;
      d.reject();
    });
  }
  // Stands outside the table because its message repeats the long name, which is built at run
  // time.
  auto dialog = Make(FALSE);
  Run(*dialog, [&](CNvxSelectFilenameDlgCV& d) {
    NameField(d)->setText(QString::fromStdString(tooLong));
    CString message;
    EXPECT_EQ(Validate(d, message), CNvxSelectFilenameDlgCV::IDC_FILENAME);
    EXPECT_EQ(message, "Path + Filename exceeds maximum of 260 characters (" + tooLong + ").");
    d.reject();
  });
}

TEST_F(SelectFilenameDialogTest, ExistingNameAsksAndCancelKeepsTheDialog) {
  platform::prompt::ScriptedPrompt prompt;
  // Answers are taken in the order queued: the first click on OK meets Cancel, the second meets
  // Ok. That second click closes the dialog, so this script needs no reject.
  prompt.queue(platform::prompt::Answer::Cancel);
  prompt.queue(platform::prompt::Answer::Ok);
  auto dialog = Make(FALSE);
  const int result = Run(*dialog, [&](CNvxSelectFilenameDlgCV& d) {
    NameField(d)->setText("report.dat");
    QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
    EXPECT_TRUE(d.isVisible()) << "Cancel in the prompt keeps the dialog";
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(prompt.shown()[0].text, "'C:\\Data\\report.dat' already exists.\nDo you want to replace it?");
    EXPECT_EQ(prompt.shown()[0].buttons(), platform::prompt::Buttons::OkCancel);
    QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog->GetFilename(), "C:\\Data\\report.dat");
  EXPECT_EQ(dialog->GetFilepath(), "C:\\Data");
  // An accepted dialog has written its folder to the profile in the tree's form, ready to open the
  // next dialog there.
  EXPECT_EQ(CNvxProfileEntries::ReadNvxProfileString("CNvxSelectFilenameDlgCV", "Last Folder", ""),
            FolderPath("C:\\Data"));
}

// Nobody to ask (a host without a prompt port): the replace question takes Cancel, so the
// dialog never hands out the name of a file it would have had to ask about.
class UnansweredQuestion : public SelectFilenameDialogTest {
 protected:
  // As a fixture member the null port is in place before the test body runs and stays until the
  // body is done.
  platform::prompt::ScopedPort nobody{nullptr};
};

TEST_F(UnansweredQuestion, ASaveOverAnExistingFileNobodyAnswersKeepsTheDialogOpen) {
  auto dialog = Make(FALSE);
  const int result = Run(*dialog, [&](CNvxSelectFilenameDlgCV& d) {
    NameField(d)->setText("report.dat");
    QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
    EXPECT_TRUE(d.isVisible()) << "an unanswered replace question keeps the dialog";
    d.reject();
  });
  EXPECT_EQ(result, IDCANCEL);
}

TEST_F(SelectFilenameDialogTest, DereferencedLinkGivesItsTarget) {
  // The link and its target lie in the same folder, so only the file name can tell whether the
  // link was followed: report.dat, not link.dat.
  std::filesystem::create_symlink(dir.path() + "/home/Data/report.dat", dir.path() + "/home/Data/link.dat");
  auto dialog = Make(TRUE);
  dialog->m_aStyles.bDereferenceLinks = TRUE;
  Run(*dialog, [&](CNvxSelectFilenameDlgCV& d) {
    NameField(d)->setText("link.dat");
    CString message;
    EXPECT_EQ(Validate(d, message), 0) << message;
    EXPECT_EQ(d.GetFilename(), "C:\\Data\\report.dat");
    d.reject();
  });
}

TEST_F(SelectFilenameDialogTest, FileTypeIsKeptByItsText) {
  // Pairs of shown text and pattern divided by bars, with a double bar at the end. Reports is the
  // third pair here, index 2.
  const char* filter = "Jobs (*.frt)|*.frt|Codes (*.cde)|*.cde|Reports (*.crf)|*.crf||";
  auto first = Make(TRUE);
  first->SetFilter(filter);
  Run(*first, [&](CNvxSelectFilenameDlgCV& d) {
    NameField(d)->setText("typed");
    TypeList(d)->setFocus();
    // Real key presses, so the change takes the path of a user's choice: twice down goes from
    // index 0 to 2. The dialog then has to refilter the list and empty the typed name.
    QTest::keyClick(TypeList(d), Qt::Key_Down);
    QTest::keyClick(TypeList(d), Qt::Key_Down);
    EXPECT_EQ(d.GetCurrentFilter(), 2u);
    EXPECT_EQ(NameField(d)->text(), "") << "another type empties the name";
    ASSERT_EQ(content->filter.size(), 1u);
    EXPECT_EQ(content->filter[0].strExt, "crf");
    // The chosen type is remembered even though the dialog is cancelled.
    d.reject();
  });
  auto second = Make(TRUE);
  // Reports now comes first and there are only two types. A remembered index of 2 would fit
  // nothing here, while the remembered text leads to index 0.
  second->SetFilter("Reports (*.crf)|*.crf|Jobs (*.frt)|*.frt||");
  Run(*second, [&](CNvxSelectFilenameDlgCV& d) {
    EXPECT_EQ(d.GetCurrentFilter(), 0u) << "found by its text, not its index";
    EXPECT_EQ(TypeList(d)->currentText(), "Reports (*.crf)");
    d.reject();
  });
}

TEST_F(SelectFilenameDialogTest, SelectedFolderTurnsOkIntoOpenAndOkEntersIt) {
  auto dialog = Make(FALSE);
  Run(*dialog, [&](CNvxSelectFilenameDlgCV& d) {
    // The text on OK follows the keyboard focus, and focus changes take effect only in the active
    // window.
    QApplication::setActiveWindow(&d);
    content->setFocus();
    content->Select({ITEM{TRUE, "Sub", "Sub"}});
    EXPECT_EQ(Text(d, IDOK), "Apri");
    // With a folder selected in the focused list, OK opens that folder instead of returning a
    // name, so the dialog stays and the tree moves to Sub.
    QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.GetTree()->GetFilePath(), "C:\\Data\\Sub");
    NameField(d)->setFocus();
    EXPECT_EQ(Text(d, IDOK), "Salva") << "the name field brings the normal text back";
    d.reject();
  });
}

TEST_F(SelectFilenameDialogTest, LargerSavedSizeReturnsCentredSmallerOneNot) {
  QRect initial;
  auto first = Make(TRUE);
  Run(*first, [&](CNvxSelectFilenameDlgCV& d) {
    // The size without any saved one is the yardstick for the rest. Closing saves it, also on
    // Cancel, as the two profile checks below show.
    initial = d.geometry();
    d.reject();
  });
  const char* section = "CNvxSelectFilenameDlgCV";
  EXPECT_EQ(static_cast<int>(CNvxProfileEntries::ReadNvxProfileInt(section, "Window Width", 0)), initial.width());
  EXPECT_EQ(static_cast<int>(CNvxProfileEntries::ReadNvxProfileInt(section, "Window Height", 0)), initial.height());
  struct Case {
    int dw, dh;
    bool grows;
  };
  // Differences from the first size. A side never comes back smaller than it began, and one larger
  // side is enough for centring: with 60 and -30 the width grows by 60, the height stays, and the
  // dialog is centred.
  for (const Case c : {Case{120, 80, true}, Case{-40, -30, false}, Case{60, -30, true}}) {
    // Written anew for each case, since the dialog closed before it has saved its own size.
    CNvxProfileEntries::WriteNvxProfileInt(section, "Window Width", initial.width() + c.dw);
    CNvxProfileEntries::WriteNvxProfileInt(section, "Window Height", initial.height() + c.dh);
    auto again = Make(TRUE);
    Run(*again, [&](CNvxSelectFilenameDlgCV& d) {
      EXPECT_EQ(d.width(), initial.width() + std::max(c.dw, 0)) << c.dw;
      EXPECT_EQ(d.height(), initial.height() + std::max(c.dh, 0)) << c.dh;
      const QRect screen = QApplication::primaryScreen()->geometry();
      // The frame's corner is compared, but the centring counts the size without the frame: on a
      // screen 1000 wide, a dialog 600 wide starts at 200.
      const bool centred = d.frameGeometry().left() == screen.left() + (screen.width() - d.width()) / 2 &&
                           d.frameGeometry().top() == screen.top() + (screen.height() - d.height()) / 2;
      EXPECT_EQ(centred, c.grows) << c.dw;
      d.reject();
    });
  }
}

TEST_F(SelectFilenameDialogTest, WideChildDialogWidensTheDialogAndMovesOkRight) {
  QRect dialogBefore, okBefore, pathBefore;
  auto plain = Make(TRUE);
  Run(*plain, [&](CNvxSelectFilenameDlgCV& d) {
    dialogBefore = d.geometry();
    okBefore = d.GetDlgItem(IDOK)->geometry();
    pathBefore = d.GetDlgItem(CNvxSelectFilenameDlgCV::IDC_PATH)->geometry();
    d.reject();
  });
  auto dialog = Make(TRUE);
  dialog->AddChildDialog(NvxGetNvxResourceHandle(), 26250, TRUE);  // 403 dialog units wide
  Run(*dialog, [&](CNvxSelectFilenameDlgCV& d) {
    // The same growth has to show in three places: the dialog is wider by it, OK moves right by
    // it, and the path line stretches by it. Measuring against a plain dialog keeps the check free
    // of fixed pixel sizes.
    const int grown = d.geometry().width() - dialogBefore.width();
    EXPECT_GT(grown, 0);
    EXPECT_EQ(d.GetDlgItem(IDOK)->geometry().left(), okBefore.left() + grown);
    EXPECT_EQ(d.GetDlgItem(CNvxSelectFilenameDlgCV::IDC_PATH)->geometry().width(), pathBefore.width() + grown);
    d.reject();
  });
}

TEST_F(SelectFilenameDialogTest, EmbeddedItHasNoOkCancelOrGripAndWideFields) {
  auto host = Make(TRUE);
  // The dialog is placed inside another one of its own class, created through its runtime class.
  host->AddChildDialog(RUNTIME_CLASS(CNvxSelectFilenameDlgCV), NvxGetNvxResourceHandle(),
                       CNvxSelectFilenameDlgCV::IDD_DEFAULT, TRUE);
  Run(*host, [&](CNvxSelectFilenameDlgCV& d) {
    auto* embedded = dynamic_cast<CNvxSelectFilenameDlgCV*>(d.ChildDialog(0, FALSE));
    ASSERT_NE(embedded, nullptr);
    EXPECT_EQ(embedded->GetDlgItem(IDOK), nullptr);
    EXPECT_EQ(embedded->GetDlgItem(IDCANCEL), nullptr);
    // With OK and Cancel gone the name and type fields can use their room, so they end where the
    // path line ends.
    const int right = embedded->GetDlgItem(CNvxSelectFilenameDlgCV::IDC_PATH)->geometry().right();
    EXPECT_EQ(embedded->GetDlgItem(CNvxSelectFilenameDlgCV::IDC_FILENAME)->geometry().right(), right);
    EXPECT_EQ(embedded->GetDlgItem(CNvxSelectFilenameDlgCV::IDC_TYPE)->geometry().right(), right);
    int grips = 0;
    // The size grip is recognised by its diagonal resize cursor. Only direct children are
    // searched; otherwise the host's count below would take in widgets of the embedded dialog.
    for (QWidget* child : embedded->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      grips += child->cursor().shape() == Qt::SizeFDiagCursor;
    EXPECT_EQ(grips, 0);
    int hostGrips = 0;
    for (QWidget* child : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      hostGrips += child->cursor().shape() == Qt::SizeFDiagCursor;
    EXPECT_EQ(hostGrips, 1) << "the top-level dialog has its grip";
    d.reject();
  });
}

TEST_F(SelectFilenameDialogTest, ToolbarTakesThePlaceholderCornerAndFollowsTheCommands) {
  auto dialog = Make(TRUE, "C:\\Data");
  Run(*dialog, [&](CNvxSelectFilenameDlgCV& d) {
    CNvxSelectFilenameToolbar* toolbar = d.GetToolbar();
    ASSERT_NE(toolbar, nullptr);
    QToolBar* bar = toolbar->GetToolBarCtrl();
    ASSERT_NE(bar, nullptr);
    // The toolbar answers to the placeholder's id, so a lookup by that id finds the real bar.
    EXPECT_EQ(d.GetDlgItem(CNvxSelectFilenameDlgCV::IDC_TOOLBAR), bar);
    EXPECT_EQ(bar->size(), bar->sizeHint()) << "its own size, not the placeholder's";
    // The ids stand in the order of the tips beside them: back, up, new folder, view menu.
    const std::vector<UINT> ids{56122, 56123, 56124, 56125};
    const QStringList tips{"Go To Last Folder Visited", "Up One Level", "Create New Folder", "View Menu"};
    for (std::size_t i = 0; i < ids.size(); ++i) {
      ASSERT_NE(toolbar->ButtonOf(ids[i]), nullptr);
      EXPECT_EQ(toolbar->ButtonOf(ids[i])->toolTip(), tips[static_cast<int>(i)]);
    }
    EXPECT_FALSE(toolbar->ButtonOf(56122)->isEnabled()) << "one folder visited";
    EXPECT_TRUE(toolbar->ButtonOf(56123)->isEnabled());
    // A toolbar that already has its bar must refuse Create and keep the old bar, which the dialog
    // is still showing.
    EXPECT_FALSE(toolbar->Create(&d, 4711, QRect(0, 0, 10, 10))) << "a second toolbar is refused";
    EXPECT_EQ(toolbar->GetToolBarCtrl(), bar);
    // Going up counts as a visit: the history grows from one folder to two, and that switches the
    // back button on. Triggering back then returns to C:\Data.
    toolbar->ButtonOf(56123)->trigger();
    EXPECT_EQ(d.GetTree()->GetFilePath(), "C:\\");
    EXPECT_TRUE(toolbar->ButtonOf(56122)->isEnabled());
    toolbar->ButtonOf(56122)->trigger();
    EXPECT_EQ(d.GetTree()->GetFilePath(), "C:\\Data");
    d.reject();
  });
}

TEST(SelectFilenameToolbarTest, NoDialogOrNoPlaceholderExchangesNothing) {
  CNvxSelectFilenameToolbar toolbar;
  // The cast gives the null its dialog type. A missing dialog has to be refused, just like a
  // dialog without the placeholder.
  EXPECT_FALSE(toolbar.ExchangeDlgItem(static_cast<platform::ui::Dialog*>(nullptr), 26601));
  platform::ui::Dialog dialog;
  EXPECT_FALSE(toolbar.ExchangeDlgItem(&dialog, 26601));
  EXPECT_EQ(toolbar.GetToolBarCtrl(), nullptr);
}

TEST_F(SelectFilenameDialogTest, FolderContentViewIsTheDefaultListFilteredByTheType) {
  // Built directly and not through Make, so no content factory is set and the dialog creates its
  // own list.
  CNvxSelectFilenameDlgCV dialog;
  dialog.m_aStyles.strFolder = FolderPath("C:\\Data");
  dialog.SetFilter("Text (*.txt)|*.txt|All files (*.*)|*.*||");
  Run(dialog, [&](CNvxSelectFilenameDlgCV& d) {
    auto* view = dynamic_cast<CNvxFolderContentView*>(d.GetContent());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetInifileSection(), "CNvxSelectFilenameDlgCV");
    EXPECT_FALSE(view->GetShowRecycleBin());
    EXPECT_TRUE(view->GetAddSelectToContextMenu());
    std::vector<std::string> names;
    for (const CNvxFolderContentView::ITEM_DATA& item : view->Items()) names.push_back(item.strParseName);
    std::sort(names.begin(), names.end());
    // The *.txt filter drops report.dat but leaves the folder Sub. Sorting goes by bytes, so the
    // capital S comes before the small letters.
    EXPECT_EQ(names, (std::vector<std::string>{"Sub", "a.txt", "b.txt", "c.txt", "d.txt"}));
    // The view's window was made: its list is shown and fills the view.
    EXPECT_TRUE(view->GetListCtrl().isVisible());
    EXPECT_EQ(view->GetListCtrl().size(), view->size());
    EXPECT_EQ(platform::ui::GetDlgCtrlID(platform::ui::windowHandle(view)), CNvxSelectFilenameDlgCV::IDC_CONTENT);
    d.reject();
  });
}

TEST_F(SelectFilenameDialogTest, ViewMenuChangesTheStyleOfTheList) {
  CNvxSelectFilenameDlgCV dialog;
  dialog.m_aStyles.strFolder = FolderPath("C:\\Data");
  QStringList offered;
  // Stands in for the popup menu, which would otherwise wait for a user: it notes the texts
  // offered and returns the entry to be chosen.
  platform::ui::setMenuTracker([&](QMenu& menu, const QPoint&) -> QAction* {
    QAction* chosen = nullptr;
    for (QAction* action : menu.actions()) {
      offered << action->text();
      if (action->text().contains("List")) chosen = action;
    }
    return chosen;
  });
  Run(dialog, [&](CNvxSelectFilenameDlgCV& d) {
    auto* view = dynamic_cast<CNvxFolderContentView*>(d.GetContent());
    ASSERT_NE(view, nullptr);
    // Begins in another style, so that eList at the end can only come from the menu.
    view->SetViewType(CNvxFolderContentView::eDetails);
    d.GetToolbar()->ButtonOf(CNvxSelectFilenameDlgCV::ID_VIEW_MENU)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(offered.size(), 4) << offered.join(", ").toStdString();
    EXPECT_EQ(view->GetViewType(), CNvxFolderContentView::eList);
    d.reject();
  });
  // The tracker refers to the local offered, so it has to be taken out before the test returns.
  platform::ui::setMenuTracker({});
}

// With bNoReadOnlyReturn a read-only folder is refused at the folder combo (26274) and an
// existing read-only file at the name field (26275), and the results are emptied; names
// that do not exist pass, and without the option nothing is refused.
TEST_F(SelectFilenameDialogTest, ReadOnlyFoldersAndFilesAreRefusedWhenAsked) {
  struct Case {
    const char* name;
    BOOL open;
    BOOL noReadOnlyReturn;
    std::vector<CString> readOnly;
    const char* typed;
    int blamed;
    const char* message;
    const char* result;
  };
  // The last two rows are the ones that pass despite a match. With the option off, both the folder
  // and the file are listed as read-only and a.txt is still returned; new.dat is listed too, but
  // it does not exist yet and there is nothing to protect.
  const Case cases[] = {
      {"ReadOnlyFolder", TRUE, TRUE, {"C:\\Data"}, "a.txt", CNvxSelectFilenameDlgCV::IDC_FOLDER,
       "Directory is read only, please choose another one (C:\\Data).", ""},
      {"ReadOnlyFile", TRUE, TRUE, {"C:\\Data\\b.txt"}, "b.txt", CNvxSelectFilenameDlgCV::IDC_FILENAME,
       "File is read only, please choose another one (C:\\Data\\b.txt).", ""},
      {"OtherFileWritable", TRUE, TRUE, {"C:\\Data\\b.txt"}, "a.txt", 0, "", "C:\\Data\\a.txt"},
      {"OptionOff", TRUE, FALSE, {"C:\\Data", "C:\\Data\\a.txt"}, "a.txt", 0, "", "C:\\Data\\a.txt"},
      {"MissingNamePasses", FALSE, TRUE, {"C:\\Data\\new.dat"}, "new.dat", 0, "", "C:\\Data\\new.dat"},
  };
  for (const Case& c : cases) {
    auto dialog = Make<ReadOnlyPathsDialog>(c.open);
    dialog->m_aStyles.bNoReadOnlyReturn = c.noReadOnlyReturn;
    // The list is filled before the dialog runs, because HasReadOnlyAttribute consults it during
    // validation.
    dialog->readOnly = c.readOnly;
    Run(*dialog, [&](CNvxSelectFilenameDlgCV& d) {
      NameField(d)->setText(c.typed);
      CString message;
      EXPECT_EQ(Validate(d, message), c.blamed) << c.name;
      EXPECT_EQ(message, c.message) << c.name;
      EXPECT_EQ(d.GetFilename(), c.result) << c.name;
      d.reject();
    });
  }
}

// The program's main window lends the dialog its icon; a main window without an icon of
// its own leaves the dialog's.
TEST_F(SelectFilenameDialogTest, TheMainWindowsIconIsTheDialogsIcon) {
  // The program object names the profile and the application: both are put back after.
  const std::string profileName = platform::registry::profileName();
  const QString applicationName = QCoreApplication::applicationName();
  QPixmap blue(32, 32);
  blue.fill(Qt::blue);
  // Brings an icon to a fixed size and pixel format, so that one pixel can be compared with a
  // plain colour value.
  const auto picture = [](const QIcon& icon) {
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
  };
  {
    // The inner block ends this program object before the second one is made, so the two main
    // windows do not meet.
    platform::ui::Application app("NvxSelectFilenameIconTest");
    auto* frame = new platform::ui::MainFrame(0, false);
    frame->setWindowIcon(QIcon(blue));
    app.SetMainWnd(frame);
    auto dialog = Make(TRUE);
    Run(*dialog, [&](CNvxSelectFilenameDlgCV& d) {
      // Qt sets this attribute when a widget is given an icon of its own. Without one, windowIcon
      // can still return an inherited icon, so the attribute tells the two apart.
      EXPECT_TRUE(d.testAttribute(Qt::WA_SetWindowIcon));
      const QImage shown = picture(d.windowIcon());
      ASSERT_FALSE(shown.isNull());
      EXPECT_EQ(shown.pixel(8, 8), qRgba(0, 0, 255, 255));
      d.reject();
    });
  }
  {
    platform::ui::Application app("NvxSelectFilenameIconTest");
    app.SetMainWnd(new platform::ui::MainFrame(0, false));
    auto dialog = Make(TRUE);
    Run(*dialog, [&](CNvxSelectFilenameDlgCV& d) {
      EXPECT_FALSE(d.testAttribute(Qt::WA_SetWindowIcon)) << "no icon of the main window's own";
      d.reject();
    });
  }
  platform::registry::setProfileName(profileName);
  QCoreApplication::setApplicationName(applicationName);
}

// Once the dialog runs it hooks every window of its controls, the list's included: the list
// still paints there and a double click on a folder still enters it.
TEST_F(SelectFilenameDialogTest, TheHookedListStillTakesADoubleClickOnAFolder) {
  CNvxSelectFilenameDlgCV dialog;
  // The dialog lives on the stack, so it must not delete itself when it closes.
  dialog.AutoDelete(FALSE);
  dialog.m_aStyles.bOpen = TRUE;
  dialog.m_aStyles.strFolder = FolderPath("C:\\Data");
  // Runs without a modal loop, so the test has to pump events itself to let the list paint and the
  // clicks take effect.
  ASSERT_TRUE(dialog.Create(nullptr, static_cast<QWidget*>(nullptr)));
  dialog.show();
  QApplication::processEvents();
  auto* view = dynamic_cast<CNvxFolderContentView*>(dialog.GetContent());
  ASSERT_NE(view, nullptr);
  QAbstractItemView* list = view->GetListCtrl().CurrentView();
  ASSERT_TRUE(platform::ui::GetWindowProc(platform::ui::windowHandle(list->viewport())) !=
              &platform::ui::WidgetWindowProc)
      << "the list's viewport is hooked";
  // The row is looked up by name because its position depends on how the list is sorted.
  int row = -1;
  for (int item = 0; item < view->GetListCtrl().GetItemCount(); ++item)
    if (view->GetScreenItemData(item).strParseName == "Sub") row = item;
  ASSERT_GE(row, 0);
  view->GetListCtrl().SetItemState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  const QPoint at = list->visualRect(view->GetModel().index(row, 0)).center();
  // The click goes to the viewport, the window that was hooked and that receives the mouse in an
  // item view.
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QApplication::processEvents();
  EXPECT_EQ(Text(dialog, CNvxSelectFilenameDlgCV::IDC_PATH), "C:\\Data\\Sub");
}

// Files selected in the list and deleted there (Delete, Yes) leave the file-name field, so
// OK never names a file that went; a name the user typed stays unless it named one of them.
TEST_F(SelectFilenameDialogTest, DeletedFilesLeaveTheFileNameField) {
  struct Case {
    const char* what;
    std::vector<const char*> selected;
    const char* typed;  // typed over the selection's names; "" types nothing
    const char* fieldAfter;
    const char* result;  // the file OK gives; "" when OK is not let through
  };
  // In the last row a.txt and b.txt are deleted, so the field shrinks from three quoted names to
  // the quoted d.txt with its blank, and OK gives C:\Data\d.txt. In the row before it the typed
  // b.txt is itself deleted, which leaves the field empty.
  const Case cases[] = {
      {"the selected files", {"a.txt", "b.txt", "c.txt"}, "", "", ""},
      {"a typed name of a file kept", {"a.txt", "b.txt"}, "report.dat", "report.dat", "C:\\Data\\report.dat"},
      {"a typed name of a file deleted", {"a.txt", "b.txt"}, "b.txt", "", ""},
      {"a name typed beside the selected", {"a.txt", "b.txt"}, "\"a.txt\" \"b.txt\" \"d.txt\"", "\"d.txt\" ",
       "C:\\Data\\d.txt"},
  };
  platform::prompt::ScriptedPrompt prompt;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before has deleted some of these files, so they are all made again.
    for (const char* file : {"a.txt", "b.txt", "c.txt", "d.txt"}) std::ofstream(dir.path() + "/home/Data/" + file) << "x";
    CNvxSelectFilenameDlgCV dialog;
    dialog.m_aStyles.bOpen = TRUE;
    dialog.m_aStyles.wMaxFiles = 10;
    dialog.m_aStyles.strFolder = FolderPath("C:\\Data");
    Run(dialog, [&](CNvxSelectFilenameDlgCV& d) {
      d.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
      auto* view = dynamic_cast<CNvxFolderContentView*>(d.GetContent());
      ASSERT_NE(view, nullptr);
      QAbstractItemView* list = view->GetListCtrl().CurrentView();
      // The first click selects one file alone; the later ones hold Ctrl, which adds to the
      // selection instead of replacing it.
      Qt::KeyboardModifiers modifiers = Qt::NoModifier;
      for (const char* name : c.selected) {
        const QModelIndexList found =
            list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, QString(name), 1, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << name << " is listed";
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualRect(found.first()).center());
        modifiers = Qt::ControlModifier;
      }
      ASSERT_TRUE(NameField(d)->text().startsWith("\"a.txt\" \"b.txt\""));
      if (*c.typed) {
        NameField(d)->setFocus();
        // Selecting the whole text first makes the typed name replace the selection's names rather
        // than join them.
        NameField(d)->selectAll();
        QTest::keyClicks(NameField(d), c.typed);
      }
      // Delete has to reach the list. In the name field it would only edit text, and no file would
      // go.
      list->setFocus();
      ASSERT_EQ(QApplication::focusWidget(), list);
      // Queued just before the key press, since the deletion asks and takes its answer at once.
      prompt.queue(platform::prompt::Answer::Yes);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
      for (const char* name : c.selected) EXPECT_FALSE(Exists(std::string("home/Data/") + name)) << name << " went";
      EXPECT_EQ(NameField(d)->text().toStdString(), c.fieldAfter);
      QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
      // This text would show that OK still tried the name of a deleted file.
      EXPECT_FALSE(QString::fromStdString(d.Tooltip().DisplayText()).contains("File must exist"))
          << d.Tooltip().DisplayText();
      // Where OK was not let through the dialog is still open and has to be ended here, or Run
      // would not return.
      if (d.isVisible()) d.reject();
    });
    EXPECT_EQ(dialog.GetFilename(), c.result);
  }
}


// The real list of the folder: a row found by its name as the list shows it, and clicked.
QAbstractItemView* ContentList(CNvxSelectFilenameDlgCV& dialog) {
  // Null when the dialog has another kind of list, such as the recording one.
  auto* view = dynamic_cast<CNvxFolderContentView*>(dialog.GetContent());
  return view ? view->GetListCtrl().CurrentView() : nullptr;
}

bool ClickRow(QAbstractItemView* list, const QString& shown) {
  // Searches from the first row for one exact match of the shown text, which may differ from the
  // name's bytes on disk.
  const QModelIndexList found =
      list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, shown, 1, Qt::MatchExactly);
  if (found.isEmpty()) return false;
  // A row out of sight has a rectangle outside the viewport, and a click there would miss it.
  list->scrollTo(found.first());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(found.first()).center());
  return true;
}

// The dialog active, its real list with a.txt clicked (the field reads it); nullptr where not.
QAbstractItemView* ListWithAChosen(CNvxSelectFilenameDlgCV& dialog) {
  dialog.activateWindow();
  if (!QTest::qWaitForWindowActive(&dialog)) return nullptr;
  QAbstractItemView* list = ContentList(dialog);
  if (list == nullptr || !ClickRow(list, "a.txt")) return nullptr;
  auto* field = qobject_cast<QLineEdit*>(dialog.GetDlgItem(CNvxSelectFilenameDlgCV::IDC_FILENAME));
  // The field is checked as well, so that callers start from a known a.txt: an empty field later
  // on then means that it was emptied.
  return field && field->text() == "a.txt" ? list : nullptr;
}

// F2 on a selected file: the field reads the name it took (also one the filter does not
// list); a name that would leave the folder is refused saying why, and the field keeps the name.
TEST_F(SelectFilenameDialogTest, F2GivesTheFieldTheNewNameOrSaysWhyItIsRefused) {
  struct Case {
    const char* typed;
    const char* fieldAfter;
    const char* fileAfter;  // below home/Data
    bool refused;
  };
  // The *.txt filter hides renamed.dat from the list, yet the field must still follow the file.
  // The name x\y.txt holds a separator, so nothing is renamed and a.txt stays in the field and on
  // disk.
  const Case cases[] = {
      {"renamed.txt", "renamed.txt", "renamed.txt", false},
      {"renamed.dat", "renamed.dat", "renamed.dat", false},
      {"x\\y.txt", "a.txt", "a.txt", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Clears what an earlier case left behind; a leftover file would stand in the way of the
    // rename. Removing a file that is not there is no error.
    std::filesystem::remove(dir.path() + "/home/Data/renamed.txt");
    std::filesystem::remove(dir.path() + "/home/Data/renamed.dat");
    std::ofstream(dir.path() + "/home/Data/a.txt") << "x";
    platform::prompt::ScriptedPrompt prompt;
    CNvxSelectFilenameDlgCV dialog;
    dialog.m_aStyles.bOpen = TRUE;
    dialog.m_aStyles.strFolder = FolderPath("C:\\Data");
    dialog.SetFilter("Texts (*.txt)|*.txt||");
    Run(dialog, [&](CNvxSelectFilenameDlgCV& d) {
      QAbstractItemView* list = ListWithAChosen(d);
      ASSERT_NE(list, nullptr);
      QTest::keyClick(list, Qt::Key_F2);
      // F2 opens an editor in the list, and the editor takes the focus. Were the focus still on
      // the list, the keys below would not reach the new name.
      QWidget* editor = QApplication::focusWidget();
      ASSERT_NE(editor, list);
      // Selects the whole name, extension included, so that the typed text replaces all of it.
      QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(editor, c.typed);
      QTest::keyClick(editor, Qt::Key_Return);
      EXPECT_EQ(NameField(d)->text().toStdString(), c.fieldAfter);
      d.reject();
    });
    EXPECT_TRUE(Exists(std::string("home/Data/") + c.fileAfter));
    if (c.refused) {
      // Just one message is shown, and only for the refused name; the accepted renames pass
      // without a word.
      ASSERT_EQ(prompt.shownIds(), std::vector<unsigned>{IDS_NVX_SHELL_NOT_RENAMED});
      EXPECT_EQ(prompt.shown().at(0).text,
                NvxShellFilledText(IDS_NVX_SHELL_NOT_RENAMED, {"C:\\Data\\a.txt", NvxShellText(IDS_NVX_SHELL_NOT_A_PLAIN_NAME)}));
      // The refusal is the dialog's own.
      EXPECT_EQ(prompt.shown().at(0).caption, dialog.windowTitle().toStdString());
      EXPECT_EQ(prompt.shown().at(0).icon, platform::prompt::Icon::Warning);
    } else {
      EXPECT_TRUE(prompt.shown().empty());
    }
  }
}

// The UTF-8 row of a GBK twin pair has no GBK text: the field empties and OK greys, and the
// user reads why, the file named by its drive path.
TEST_F(SelectFilenameDialogTest, ARowWithoutGbkTextEmptiesTheFieldSayingWhy) {
  const std::string utf8Twin = "\xE6\xB5\x8B\xE9\x87\x8F.txt";  // 测量.txt
  // Two files whose names both read 测量.txt, one in UTF-8 bytes and one in GBK bytes. GBK text made
  // from the UTF-8 name would be the bytes of the other file.
  std::ofstream(dir.path() + "/home/Data/" + utf8Twin) << "utf-8";
  std::ofstream(dir.path() + "/home/Data/\xB2\xE2\xC1\xBF.txt") << "gbk";
  CNvxSelectFilenameDlgCV dialog;
  dialog.m_aStyles.bOpen = TRUE;
  dialog.m_aStyles.strFolder = FolderPath("C:\\Data");
  Run(dialog, [&](CNvxSelectFilenameDlgCV& d) {
    QAbstractItemView* list = ListWithAChosen(d);
    ASSERT_NE(list, nullptr);
    // Finds the right twin only if the list shows the two differently or puts this one first; the
    // empty field below confirms which row was hit.
    ASSERT_TRUE(ClickRow(list, QString::fromStdString(utf8Twin)));
    EXPECT_EQ(NameField(d)->text(), "");
    EXPECT_FALSE(d.GetDlgItem(IDOK)->isEnabled());
    const std::string said = d.Tooltip().DisplayText();
    EXPECT_NE(said.find("C:\\Data\\"), std::string::npos) << said;
    EXPECT_NE(said.find("GBK"), std::string::npos) << said;
    d.reject();
  });
}

// A name GBK cannot hold, beside a decoy named with the '?' GBK puts for it: the reason the
// user reads names the file clicked as the list shows it, never the decoy, and leaves OK and
// Cancel in sight (a click on them reaches them, not the text over them).
TEST_F(SelectFilenameDialogTest, ARowWithoutGbkTextIsNamedAsTheListShowsItNotAsItsDecoy) {
  struct Case {
    const char* name;
    const char* shown;
    const char* decoy;
  };
  // In the first row neither byte is valid UTF-8, so each is shown as U+FFFD, and the decoy has
  // two question marks. In the second row the four bytes of the emoji are a single character
  // outside GBK, so the decoy has one.
  const Case cases[] = {
      {"\xFF\x80.tesk", "\xEF\xBF\xBD\xEF\xBF\xBD.tesk", "??.tesk"},
      {"a\xF0\x9F\x93\x8D.tesk", "a\xF0\x9F\x93\x8D.tesk", "a?.tesk"},  // a📍.tesk
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decoy);
    std::ofstream(dir.path() + "/home/Data/" + c.name) << "picked";
    std::ofstream(dir.path() + "/home/Data/" + c.decoy) << "decoy";
    CNvxSelectFilenameDlgCV dialog;
    dialog.m_aStyles.bOpen = TRUE;
    dialog.m_aStyles.strFolder = FolderPath("C:\\Data");
    Run(dialog, [&](CNvxSelectFilenameDlgCV& d) {
      QAbstractItemView* list = ListWithAChosen(d);
      ASSERT_NE(list, nullptr);
      ASSERT_TRUE(ClickRow(list, QString::fromStdString(c.shown)));
      EXPECT_EQ(NameField(d)->text(), "");
      // Reads the text as drawn, since the point is what the user sees: the path with the shown
      // name in it, and not the path of the decoy.
      const QString said = d.Tooltip().DrawnText();
      EXPECT_TRUE(said.contains(QString::fromStdString(std::string("C:\\Data\\") + c.shown))) << said.toStdString();
      EXPECT_FALSE(said.contains(QString::fromStdString(std::string("C:\\Data\\") + c.decoy))) << said.toStdString();
      const CRect shown = d.Tooltip().ShownRect();
      // Built from the corner and the size, because QRect takes its right and bottom edges as the
      // last pixel inside while CRect puts them one past it.
      const QRect tip(shown.left, shown.top, shown.Width(), shown.Height());
      for (const int id : {IDOK, IDCANCEL}) {
        QWidget* button = d.GetDlgItem(id);
        // The button's place is turned into screen coordinates to compare it with the tooltip. An
        // overlap would mean that the text takes clicks meant for the button.
        EXPECT_FALSE(tip.intersects(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()))) << "button " << id;
      }
      d.reject();
    });
  }
}

}  // namespace

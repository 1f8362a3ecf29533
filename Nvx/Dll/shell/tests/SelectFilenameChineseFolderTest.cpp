// The file-name dialog with its real folder content view and folder tree on folders with
// Chinese names (and a Chinese desktop folder): what the user clicks in the list is the
// file the dialog hands back, as GBK text that names it.

#include <gtest/gtest.h>
#include <QTest>

#include "FolderTreeFixture.h"
#include "SelectFilenameRun.h"
#include "Nvx/Dll/NvxPaths.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/shell/NvxFolderContentView.h"
#include "Nvx/Dll/shell/NvxSelectFilenameDlgCV.h"
#include "Nvx/Dll/shell/NvxShellHelper.h"
#include "platform/fs/FileFromText.h"
#include "platform/registry/AppProfile.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/ControlMap.h"
#include "platform/ui/ProgramLook.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/SpecialFiles.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

const std::string kSurveyUtf8 = "\xe6\xb5\x8b\xe9\x87\x8f";      // 测量
const CString kSurvey = "\xb2\xe2\xc1\xbf";
const std::string kDesktopUtf8 = "\xe6\xa1\x8c\xe9\x9d\xa2";     // 桌面
const CString kDesktop = "\xd7\xc0\xc3\xe6";
const std::string kPointsUtf8 = "\xe7\x82\xb9\xe4\xbd\x8d.tesk";  // 点位.tesk
const CString kPoints = "\xb5\xe3\xce\xbb.tesk";
const std::string kSubUtf8 = "\xe5\xad\x90\xe7\x9b\xae\xe5\xbd\x95";  // 子目录
const CString kSub = "\xd7\xd3\xc4\xbf\xc2\xbc";
const std::string kReportUtf8 = "\xe6\x8a\xa5\xe5\x91\x8a";     // 报告
const CString kReport = "\xb1\xa8\xb8\xe6";

class SelectFilenameChineseFolderTest : public FolderTreeFixture {
 protected:
  void SetUp() override {
    NvxSetProfilePath(registry.windowsDir() + "/Nvx220.INI");
    // A Chinese desktop: the XDG desktop folder is ~/桌面.
    std::filesystem::create_directories(dir.path() + "/config");
    std::ofstream(dir.path() + "/config/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/" << kDesktopUtf8 << "\"\n";
    for (const std::string& file : {kSurveyUtf8 + "/job.tesk", kSurveyUtf8 + "/" + kPointsUtf8,
                                    kSurveyUtf8 + "/" + kSubUtf8 + "/deep.tesk", kDesktopUtf8 + "/job.tesk",
                                    kSurveyUtf8 + "/bad\xff\xfe/inside.tesk"}) {
      std::filesystem::create_directories(std::filesystem::path(dir.path() + "/home/" + file).parent_path());
      std::ofstream(dir.path() + "/home/" + file) << file;
    }
  }
  void TearDown() override { NvxSetProfilePath(""); }

  // The folder-tree path of a drive-letter path of the name space (UTF-8).
  static std::string FolderPath(const std::string& path) {
    std::string folder;
    EXPECT_TRUE(NvxShellHelper::ConvertPathToFolderPath(path.c_str(), folder));
    return folder;
  }
  int Run(CNvxSelectFilenameDlgCV& dialog, const std::function<void(CNvxSelectFilenameDlgCV&)>& script) {
    return RunSelectFilename(dialog, script);
  }
  // Runs the dialog the way a user picks a file: the path line shows shownFolder, a click on
  // the entry shown as shown puts that name in the field, and OK ends the dialog; the result.
  int ClickAndOk(CNvxSelectFilenameDlgCV& dialog, const QString& shownFolder, const QString& shown) {
    return Run(dialog, [&](CNvxSelectFilenameDlgCV& d) {
      EXPECT_EQ(PathLine(d), shownFolder);
      Click(d, shown);
      EXPECT_EQ(NameField(d)->text(), shown);
      QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
      if (d.isVisible()) {
        ADD_FAILURE() << "OK was refused";
        d.reject();
      }
    });
  }
  static QAbstractItemView* List(CNvxSelectFilenameDlgCV& dialog) {
    auto* view = dynamic_cast<CNvxFolderContentView*>(dialog.GetDlgItem(CNvxSelectFilenameDlgCV::IDC_CONTENT));
    return view ? view->GetListCtrl().CurrentView() : nullptr;
  }
  // The entry's rectangle in the list as the user sees it; empty when it is not listed.
  static QRect Entry(CNvxSelectFilenameDlgCV& dialog, const QString& name) {
    QAbstractItemView* list = List(dialog);
    if (!list) return {};
    const QModelIndexList found =
        list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
    return found.isEmpty() ? QRect() : list->visualRect(found.first());
  }
  static void Click(CNvxSelectFilenameDlgCV& dialog, const QString& name) {
    const QRect rect = Entry(dialog, name);
    ASSERT_FALSE(rect.isEmpty()) << name.toStdString() << " is listed";
    QTest::mouseClick(List(dialog)->viewport(), Qt::LeftButton, {}, rect.center());
  }
  static void DoubleClick(CNvxSelectFilenameDlgCV& dialog, const QString& name) {
    const QRect rect = Entry(dialog, name);
    ASSERT_FALSE(rect.isEmpty()) << name.toStdString() << " is listed";
    QWidget* viewport = List(dialog)->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, rect.center());
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(rect.center()), QPointF(viewport->mapToGlobal(rect.center())),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &twice);
  }
  static QString PathLine(CNvxSelectFilenameDlgCV& dialog) {
    return platform::ui::ControlMap::textOf(dialog.GetDlgItem(CNvxSelectFilenameDlgCV::IDC_PATH));
  }
  static QLineEdit* NameField(CNvxSelectFilenameDlgCV& dialog) {
    return qobject_cast<QLineEdit*>(dialog.GetDlgItem(CNvxSelectFilenameDlgCV::IDC_FILENAME));
  }

  testsupport::ScopedRegistry registry;
};

TEST_F(SelectFilenameChineseFolderTest, ClickingAFileAndOkGivesThatFile) {
  struct Case {
    const char* what;
    CString folder;  // the dialog's first folder; "" opens the Desktop
    std::string shownFolder;
    std::string file;
    CString expectedFolder;
    CString expectedFile;
  };
  const Case cases[] = {
      {"a file in a Chinese folder", "C:\\" + kSurvey, "C:\\" + kSurveyUtf8, "job.tesk", "C:\\" + kSurvey,
       "C:\\" + kSurvey + "\\job.tesk"},
      {"a Chinese file in a Chinese folder", "C:\\" + kSurvey, "C:\\" + kSurveyUtf8, kPointsUtf8, "C:\\" + kSurvey,
       "C:\\" + kSurvey + "\\" + kPoints},
      {"a file on a Chinese desktop", "", "C:\\" + kDesktopUtf8, "job.tesk", "C:\\" + kDesktop,
       "C:\\" + kDesktop + "\\job.tesk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CNvxSelectFilenameDlgCV dialog;
    dialog.m_aStyles.bFileMustExist = TRUE;
    if (!c.folder.empty()) dialog.m_aStyles.strFolder = FolderPath(c.shownFolder);
    // Without a first folder and a last one the dialog opens at the Desktop.
    CNvxProfileEntries::WriteNvxProfileString("CNvxSelectFilenameDlgCV", "Last Folder", "");
    const int result = ClickAndOk(dialog, QString::fromStdString(c.shownFolder), QString::fromStdString(c.file));
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetFilepath(), c.expectedFolder);
    EXPECT_EQ(dialog.GetFilename(), c.expectedFile);
    std::string bytes;
    EXPECT_TRUE(NvxReadWholeFile(dialog.GetFilename(), bytes, 1000)) << "the result names the file";
    if (!c.folder.empty())
      EXPECT_EQ(CNvxProfileEntries::ReadNvxProfileString("CNvxSelectFilenameDlgCV", "Last Folder", ""),
                FolderPath(c.shownFolder))
          << "the last folder is the tree's own path and opens the next dialog there";
  }
}

TEST_F(SelectFilenameChineseFolderTest, ASavedChineseLastFolderOpensTheNextDialogThere) {
  CNvxProfileEntries::WriteNvxProfileString("CNvxSelectFilenameDlgCV", "Last Folder",
                                            FolderPath("C:\\" + kSurveyUtf8 + "\\" + kSubUtf8));
  CNvxSelectFilenameDlgCV dialog;
  Run(dialog, [&](CNvxSelectFilenameDlgCV& d) {
    EXPECT_EQ(PathLine(d), QString::fromStdString("C:\\" + kSurveyUtf8 + "\\" + kSubUtf8));
    EXPECT_FALSE(Entry(d, "deep.tesk").isEmpty());
    d.reject();
  });
}

TEST_F(SelectFilenameChineseFolderTest, ADoubleClickedChineseSubfolderOpensAndItsFileComesBack) {
  CNvxSelectFilenameDlgCV dialog;
  dialog.m_aStyles.strFolder = FolderPath("C:\\" + kSurveyUtf8);
  const int result = Run(dialog, [&](CNvxSelectFilenameDlgCV& d) {
    DoubleClick(d, QString::fromStdString(kSubUtf8));
    EXPECT_EQ(PathLine(d), QString::fromStdString("C:\\" + kSurveyUtf8 + "\\" + kSubUtf8));
    Click(d, "deep.tesk");
    QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
    if (d.isVisible()) d.reject();
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.GetFilename(), "C:\\" + kSurvey + "\\" + kSub + "\\deep.tesk");
}

TEST_F(SelectFilenameChineseFolderTest, ATypedChineseNameIsSavedInTheChineseFolder) {
  CNvxSelectFilenameDlgCV dialog;
  dialog.m_aStyles.bOpen = FALSE;
  dialog.m_aStyles.strFolder = FolderPath("C:\\" + kSurveyUtf8);
  dialog.SetFilter("Text (*.txt)|*.txt||");
  const int result = Run(dialog, [&](CNvxSelectFilenameDlgCV& d) {
    NameField(d)->setText(QString::fromStdString(kReportUtf8));
    QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
    if (d.isVisible()) d.reject();
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.GetFilename(), "C:\\" + kSurvey + "\\" + kReport + ".txt");
  EXPECT_EQ(platform::fs::pathOfGbkText(dialog.GetFilename()).native(),
            dir.path() + "/home/" + kSurveyUtf8 + "/" + kReportUtf8 + ".txt");
}

// A folder whose name is no UTF-8 (so no GBK either) has no path the caller could take: OK
// is refused at the folder, never answered with another folder's name.
TEST_F(SelectFilenameChineseFolderTest, AFolderWhoseNameIsNoTextIsRefused) {
  CNvxSelectFilenameDlgCV dialog;
  dialog.m_aStyles.strFolder = FolderPath("C:\\" + kSurveyUtf8);
  const int result = Run(dialog, [&](CNvxSelectFilenameDlgCV& d) {
    CNvxTreeCtrlFolders* folders = d.GetTree();
    ASSERT_NE(folders, nullptr);
    std::vector<std::string> parts;
    folders->GetFolderPath(parts);
    parts.push_back("bad\xff\xfe");
    ASSERT_TRUE(folders->SetFolderPath(parts));
    Click(d, "inside.tesk");
    unsigned long error = 0;
    CString message;
    CWnd* blamed = d.ValidateAllDlgCtrls(0, IDOK, error, message);
    ASSERT_NE(blamed, nullptr);
    EXPECT_EQ(platform::ui::GetDlgCtrlID(blamed->GetSafeHwnd()), CNvxSelectFilenameDlgCV::IDC_FOLDER);
    EXPECT_EQ(message, "You cannot open files in the folder you specified. Please choose another location.");
    d.reject();
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(dialog.GetFilename(), "");
}

// Files a program of code page 936 named hold GBK bytes on disk: clicking one puts its name
// in the field as it reads, and OK gives the GBK text that opens that very file, also for a
// name ending in 乗 (0x81 0x5C) and in a folder so named.
TEST_F(SelectFilenameChineseFolderTest, AFileNamedInGbkBytesIsTheFileTheDialogGives) {
  const std::string survey = dir.path() + "/home/" + kSurveyUtf8;
  const std::string gbkFolder = "\xb2\xe2\x81\x5c";  // 测乗
  std::filesystem::create_directories(survey + "/" + gbkFolder);
  struct Case {
    const char* what;
    std::string folder;  // under the Chinese folder, in the disk's bytes
    QString shownFolder;
    std::string name;  // on disk, in GBK bytes
    QString shown;
    CString expected;
  };
  const Case cases[] = {
      {"a GBK name", "", QStringLiteral("C:\\测量"), "gbk\xd6\xd0.tesk", QStringLiteral("gbk中.tesk"),
       "C:\\" + kSurvey + "\\gbk\xd6\xd0.tesk"},
      {"a GBK name ending in 0x5C", "", QStringLiteral("C:\\测量"), "\xb5\xe3\x81\x5c", QStringLiteral("点乗"),
       "C:\\" + kSurvey + "\\\xb5\xe3\x81\x5c"},
      {"a GBK name in a GBK folder ending in 0x5C", gbkFolder, QStringLiteral("C:\\测量\\测乗"), "\xb1\xed.tesk",
       QStringLiteral("表.tesk"), "C:\\" + kSurvey + "\\" + gbkFolder + "\\\xb1\xed.tesk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string native = survey + (c.folder.empty() ? "" : "/" + c.folder) + "/" + c.name;
    const std::string bytes = std::string("the file named ") + c.what;
    std::ofstream(native) << bytes;
    CNvxSelectFilenameDlgCV dialog;
    dialog.m_aStyles.bFileMustExist = TRUE;
    dialog.m_aStyles.strFolder =
        FolderPath("C:\\" + kSurveyUtf8 + (c.folder.empty() ? "" : "\\" + c.folder));
    const int result = ClickAndOk(dialog, c.shownFolder, c.shown);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetFilename(), c.expected);
    EXPECT_EQ(platform::fs::pathOfGbkText(dialog.GetFilename()).native(), native);
    std::string read;
    EXPECT_TRUE(NvxReadWholeFile(dialog.GetFilename(), read, 1000));
    EXPECT_EQ(read, bytes) << "the result opens the GBK-named file";
  }
}

// Two files that read "中.tesk": one in GBK bytes beside its twin spelt in UTF-8. GBK text
// names the file of its own bytes: the text of the UTF-8 one would open the GBK one, so
// clicking it leaves the field empty; the GBK one is taken, and OK gives the text that opens it.
TEST_F(SelectFilenameChineseFolderTest, AGbkNameBesideItsUtf8TwinNeverGivesTheTwinsText) {
  const std::string folder = dir.path() + "/home/" + kSurveyUtf8;
  const std::string gbk = "\xd6\xd0.tesk";
  const std::string utf8 = "\xe4\xb8\xad.tesk";
  std::ofstream(folder + "/" + gbk) << "GBK";
  std::ofstream(folder + "/" + utf8) << "UTF-8";
  const auto clickOn = [](CNvxSelectFilenameDlgCV& d, const std::string& bytes) {
    auto* view = dynamic_cast<CNvxFolderContentView*>(d.GetDlgItem(CNvxSelectFilenameDlgCV::IDC_CONTENT));
    ASSERT_NE(view, nullptr);
    for (int row = 0; row < view->GetListCtrl().GetItemCount(); ++row) {
      if (view->GetScreenItemData(row).strDisplayName != bytes) continue;
      QAbstractItemView* list = List(d);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
      return;
    }
    ADD_FAILURE() << "not listed";
  };
  CNvxSelectFilenameDlgCV dialog;
  dialog.m_aStyles.strFolder = FolderPath("C:\\" + kSurveyUtf8);
  const int result = Run(dialog, [&](CNvxSelectFilenameDlgCV& d) {
    clickOn(d, gbk);
    EXPECT_EQ(NameField(d)->text(), QStringLiteral("中.tesk"));
    clickOn(d, utf8);
    EXPECT_EQ(NameField(d)->text(), "") << "no GBK text names the UTF-8 twin";
    clickOn(d, gbk);
    QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
    if (d.isVisible()) {
      ADD_FAILURE() << "OK was refused";
      d.reject();
    }
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.GetFilename(), "C:\\" + kSurvey + "\\\xd6\xd0.tesk");
  EXPECT_EQ(platform::fs::pathOfGbkText(dialog.GetFilename()).native(), folder + "/" + gbk);
}

// A file whose name is neither UTF-8 nor GBK, and files that are none (a FIFO, a socket): clicking
// the unnamed one after another empties the field (it held the other's name, which Enter
// then returned), and the open dialog refuses the others by what they are.
TEST_F(SelectFilenameChineseFolderTest, ASelectionThatCannotBeAResultIsNeverReturned) {
  const std::string folder = dir.path() + "/home/" + kSurveyUtf8;
  testsupport::makeFifo(folder + "/fifo.tesk");
  testsupport::makeSocketFile(folder + "/socket.tesk");
  std::ofstream(folder + "/no\xff.tesk") << "neither UTF-8 nor GBK";
  CNvxSelectFilenameDlgCV dialog;
  dialog.m_aStyles.strFolder = FolderPath("C:\\" + kSurveyUtf8);
  const int result = Run(dialog, [&](CNvxSelectFilenameDlgCV& d) {
    Click(d, "fifo.tesk");
    EXPECT_EQ(NameField(d)->text(), "fifo.tesk");
    Click(d, QStringLiteral("no\uFFFD.tesk"));  // listed as it reads
    EXPECT_EQ(NameField(d)->text(), "") << "the field holds no name but the highlighted file's";
    QTest::keyClick(List(d), Qt::Key_Return);
    ASSERT_TRUE(d.isVisible()) << "Enter returned nothing";
    for (const char* special : {"fifo.tesk", "socket.tesk"}) {
      Click(d, special);
      unsigned long error = 0;
      CString message;
      CWnd* blamed = d.ValidateAllDlgCtrls(0, IDOK, error, message);
      ASSERT_NE(blamed, nullptr) << special;
      EXPECT_EQ(platform::ui::GetDlgCtrlID(blamed->GetSafeHwnd()), CNvxSelectFilenameDlgCV::IDC_FILENAME) << special;
      EXPECT_NE(message.find(std::string(special) + "' is a "), CString::npos) << message;
      QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
      ASSERT_TRUE(d.isVisible()) << special << " was taken for a file";
    }
    d.reject();
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(dialog.GetFilename(), "");
}

// In a Chinese program a FIFO clicked is refused in Chinese, naming what it is instead of a file.
TEST_F(SelectFilenameChineseFolderTest, AFifoIsRefusedInTheProgramsLanguage) {
  const std::string folder = dir.path() + "/home/" + kSurveyUtf8;
  testsupport::makeFifo(folder + "/fifo.tesk");
  platform::ui::SetProgramLanguage(platform::ui::ResourceLanguage::Chinese);
  CNvxSelectFilenameDlgCV dialog;
  dialog.m_aStyles.strFolder = FolderPath("C:\\" + kSurveyUtf8);
  CString message;
  const int result = Run(dialog, [&](CNvxSelectFilenameDlgCV& d) {
    Click(d, "fifo.tesk");
    unsigned long error = 0;
    EXPECT_NE(d.ValidateAllDlgCtrls(0, IDOK, error, message), nullptr);
    QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
    EXPECT_TRUE(d.isVisible()) << "the FIFO was taken for a file";
    d.reject();
  });
  platform::ui::SetProgramLanguage(platform::ui::ResourceLanguage::English);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(platform::text::fromGbk(message), QStringLiteral("“C:\\测量\\fifo.tesk”是FIFO（命名管道），不是文件。"));
}

}  // namespace

namespace {

// Without child dialogs the child-dialog area takes no room: "Files of type" and Cancel
// end near the bottom of the dialog, with the template's margin under them.
TEST_F(SelectFilenameChineseFolderTest, WithoutChildDialogsNoBandIsLeftUnderTheFileTypes) {
  CNvxSelectFilenameDlgCV dialog;
  dialog.m_aStyles.strFolder = FolderPath("C:\\" + kSurveyUtf8);
  Run(dialog, [&](CNvxSelectFilenameDlgCV& d) {
    QWidget* types = d.GetDlgItem(CNvxSelectFilenameDlgCV::IDC_TYPE);
    QWidget* cancel = d.GetDlgItem(IDCANCEL);
    ASSERT_NE(types, nullptr);
    ASSERT_NE(cancel, nullptr);
    const int below = d.height() - std::max(types->geometry().bottom(), cancel->geometry().bottom());
    EXPECT_LE(below, 16) << "pixels under the last row";
    EXPECT_GE(below, 0);
    d.reject();
  });
}

}  // namespace

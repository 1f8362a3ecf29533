// Nvx220: the class library's file dialog in a Chinese program, a name typed into Save As
// that GBK text cannot carry, refused in the box that names it; the library's folder move
// onto another file system, refusing a folder that holds a FIFO in the message it gives its
// host (English, as every message of the library).

#include "tests/what-the-user-reads/ShownTextRow.h"

#include "Nvx/Dll/NvxPaths.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/dialogs/NvxDialogCustomFile.h"
#include "platform/ui/ProgramLook.h"
#include "platform/fs/FileFromText.h"
#include "platform/text/Codepage.h"
#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <filesystem>
#include <fstream>

namespace userreads {
namespace {

// Lets the dialog's reader thread list the folder (a bound on the rounds, not a measure of speed).
bool listed(CNvxDialogCustomFile& dialog) {
  for (int round = 0; round < 2000 && !dialog.FileDialog()->listed(); ++round) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QThread::msleep(5);
  }
  return dialog.FileDialog()->listed();
}

// Save As in the file's folder, its name typed as an input method gives it, Return; the
// refusal leaves the dialog open and the user gives up with Escape.
std::string typedIntoSaveAs(const std::string& file, const std::string&) {
  testsupport::TempDir profile;
  NvxSetProfilePath(profile.file("Nvx220.INI"));
  platform::ui::SetProgramLanguage(platform::ui::ResourceLanguage::Chinese);
  std::string failure;
  {
    CNvxDialogCustomFile dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Tesk|*.tesk||");
    dialog.SetInitialFolder("C:\\");
    QTimer::singleShot(0, [&] {
      if (!listed(dialog)) failure = "the dialog listed nothing";
      dialog.FileDialog()->setFolder(std::filesystem::path(file).parent_path());
      if (!listed(dialog)) failure = "the dialog did not list the folder";
      QLineEdit* edit = dialog.FileNameEdit();
      QApplication::setActiveWindow(&dialog);
      edit->setFocus();
      for (const QChar c : QStringLiteral("a")) QTest::keyClick(edit, c.toLatin1());
      QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString::fromUtf8("\xF0\x9F\x93\x8D"), Qt::NoModifier);
      QTest::keyClicks(edit, QStringLiteral(".tesk"));
      QTest::keyClick(edit, Qt::Key_Return);
      if (dialog.isVisible()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      if (dialog.isVisible()) dialog.EndDialog(2);
    });
    if (dialog.DoModal() != 2) failure = "the name was taken";
  }
  platform::ui::SetProgramLanguage(platform::ui::ResourceLanguage::English);
  NvxSetProfilePath("");
  return failure;
}

// The folder, holding a file and a FIFO, moved by its host's GBK text into a file system of
// its own beside it: the message the library gives back, read by the host as GBK text.
std::string folderMovedAcross(const std::string& folder, const std::string&) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/a.tesk", std::ios::binary) << "a";
  testsupport::makeFifo(folder + "/管道");
  const std::filesystem::path parent = std::filesystem::path(folder).parent_path();
  testsupport::SmallTmpfs other((parent / "外").string(), "size=64k");
  if (!other.mounted()) return "no tmpfs of our own: " + other.why();
  const platform::fs::TextOfFile from = platform::fs::gbkDrivePath(folder);
  const platform::fs::TextOfFile into = platform::fs::gbkDrivePath(parent / "外");
  if (!from || !into) return "no GBK text of the folders: " + from.refusal + into.refusal;
  DWORD error = 0;
  CString message;
  if (NvxDirectoryMove(*from.text, *into.text + "\\moved", &error, &message) != 0) return "the folder was moved";
  return platform::text::gbkToUtf8(message);
}

}  // namespace

std::vector<Row> rowsUnderTest() {
  return {Row{.program = "Nvx220 in a Chinese program",
              .place = "the box of Save As refusing a typed name GBK cannot carry",
              .fileName = "a📍.tesk",
              .reason = "中文编码（GBK）写不出的字符",
              .run = typedIntoSaveAs},
          Row{.program = "Nvx220",
              .place = "the message of a folder move onto another file system refusing a FIFO",
              .language = Language::English,
              .fileName = "源",
              .reason = "管道: not a file, folder or link",
              .run = folderMovedAcross}};
}

}  // namespace userreads

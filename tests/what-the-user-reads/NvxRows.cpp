// Nvx220: the class library's file dialog in a Chinese program, a name typed into Save As
// that GBK text cannot carry, refused in the box that names it.

#include "tests/what-the-user-reads/ShownTextRow.h"

#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/dialogs/NvxDialogCustomFile.h"
#include "platform/ui/ProgramLook.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <filesystem>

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

}  // namespace

std::vector<Row> rowsUnderTest() {
  return {Row{.program = "Nvx220 in a Chinese program",
              .place = "the box of Save As refusing a typed name GBK cannot carry",
              .fileName = "a📍.tesk",
              .reason = "中文编码（GBK）写不出的字符",
              .run = typedIntoSaveAs}};
}

}  // namespace userreads

#pragma once
// A program's print to a file, run as the user runs it and checked as every print-to-file
// journey checks it (from its print command, or from the Print button of its print preview):
// the print dialog's "print to file" printer, the file named in the
// program's own PDF dialog (its question whether to replace a file answered Yes through the
// scripted prompt), onto a new file, an existing one, a FIFO or a folder typed as the name, a
// file the program or another program of the suite has open (platform/fs OpenFile), a FIFO or
// folder put there after the choice, or a new or existing file on a file system that is full
// (a small tmpfs of the test's own). A FIFO, folder or open file is refused before any
// replace question with the reason the user reads and stays as it was, nothing is left beside
// the file, no wait on a FIFO holds the window (FifoRescue), and a print that runs replaces
// the file only when whole: while the pages are printed (the window's events served) the file
// holds its old bytes; a print the disk cannot take says so and keeps the old file (or leaves
// no file); where no tmpfs can be mounted, the writes into its folder fail as on a full disk
// (NoSpaceLeft). A printed file is read whole: its trailer, its cross-reference
// table and its pages as pdfinfo reads them.

#include "platform/fs/OpenFiles.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/FileDialogTexts.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/ProgramLook.h"
#include "tools/testsupport/DialogSteps.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/NoSpaceLeft.h"
#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/SpecialFiles.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace testsupport {

struct PrintTargetCase {
  const char* name;
  enum class Stands { Nothing, Fifo, Folder, File, OpenHere, OpenElsewhere } before;  // when the name is typed
  enum class Appears { Nothing, Fifo, Folder } after;        // once the dialog took the name
  bool printed;
  const char* reason;         // in what a Chinese program shows; "" nothing shown
  const char* englishReason;  // in what an English program shows
  bool onAFullFileSystem = false;  // the file's folder is a file system with no byte free
};

inline void PrintTo(const PrintTargetCase& c, std::ostream* out) { *out << c.name; }

// The cases, with the reasons a Chinese and an English program show.
inline const PrintTargetCase kPrintTargetCases[] = {
    {"ANewFile", PrintTargetCase::Stands::Nothing, PrintTargetCase::Appears::Nothing, true, "", ""},
    {"AnExistingFile", PrintTargetCase::Stands::File, PrintTargetCase::Appears::Nothing, true, "", ""},
    {"AFifo", PrintTargetCase::Stands::Fifo, PrintTargetCase::Appears::Nothing, false, "它是FIFO（命名管道），不是普通文件",
     "it is a FIFO, not a regular file"},
    {"AFolder", PrintTargetCase::Stands::Folder, PrintTargetCase::Appears::Nothing, false, "", ""},
    {"AFileOpenInThisProgram", PrintTargetCase::Stands::OpenHere, PrintTargetCase::Appears::Nothing, false,
     "此文件已在本程序中打开", "it is open in this program"},
    {"AFileOpenInAnotherProgram", PrintTargetCase::Stands::OpenElsewhere, PrintTargetCase::Appears::Nothing, false,
     "此文件已在另一个程序中打开", "it is open in another program"},
    {"AFifoAfterTheChoice", PrintTargetCase::Stands::Nothing, PrintTargetCase::Appears::Fifo, false,
     "它是FIFO（命名管道），不是普通文件", "it is a FIFO, not a regular file"},
    {"AFolderAfterTheChoice", PrintTargetCase::Stands::Nothing, PrintTargetCase::Appears::Folder, false,
     "它是文件夹，不是普通文件", "it is a folder, not a regular file"},
    {"AnExistingFileOnAFullFileSystem", PrintTargetCase::Stands::File, PrintTargetCase::Appears::Nothing, false,
     "设备上没有空间", "No space left on device", true},
    {"ANewFileOnAFullFileSystem", PrintTargetCase::Stands::Nothing, PrintTargetCase::Appears::Nothing, false,
     "设备上没有空间", "No space left on device", true},
};

// The pages of a whole PDF file as pdfinfo (poppler) reads them; -1 when it reads none.
inline int pdfPages(const std::string& pdf) {
  QProcess process;
  process.start(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf)});
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return -1;
  const QRegularExpressionMatch pages =
      QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
          .match(QString::fromUtf8(process.readAllStandardOutput()));
  return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

// A PDF file read whole: its header, its cross-reference table, the trailer's pointer to it
// and the end-of-file mark, and at least one page; what is wrong, "" when nothing is.
inline std::string pdfDefects(const std::string& pdf, const std::string& bytes) {
  std::string defects;
  if (bytes.rfind("%PDF-", 0) != 0) defects += "no PDF header; ";
  const std::size_t end = bytes.find_last_not_of("\r\n");
  if (end == std::string::npos || end < 4 || bytes.compare(end + 1 - 5, 5, "%%EOF") != 0) defects += "no %%EOF at its end; ";
  const std::size_t startxref = bytes.rfind("startxref");
  if (startxref == std::string::npos) {
    defects += "no startxref; ";
  } else {
    const std::size_t table = std::strtoull(bytes.c_str() + startxref + 9, nullptr, 10);
    if (table == 0 || bytes.compare(table, 4, "xref") != 0) defects += "startxref does not lead to its xref table; ";
  }
  if (pdfPages(pdf) < 1) defects += "pdfinfo reads no page; ";
  return defects;
}

inline std::string PrintTargetCaseName(const ::testing::TestParamInfo<PrintTargetCase>& info) { return info.param.name; }

class PrintTargetRun {
 public:
  using Stands = PrintTargetCase::Stands;
  using Appears = PrintTargetCase::Appears;

  // Puts what the case wants at target (an absolute file name).
  PrintTargetRun(const PrintTargetCase& c, std::string target) : case_(c), target_(std::move(target)) {
    if (c.onAFullFileSystem) {
      const std::filesystem::path given(target_);
      const std::string folder = (given.parent_path() / "满盘").string();
      disk_.emplace(folder, "size=64k");
      target_ = folder + "/" + given.filename().string();
    }
    if (c.before == Stands::Fifo) rescue_.emplace(makeFifo(target_), std::chrono::seconds(10));
    if (c.before == Stands::Folder) std::filesystem::create_directory(target_);
    if (c.before == Stands::File || heldOpen()) std::ofstream(target_, std::ios::binary) << kOldBytes;
    if (c.before == Stands::OpenHere) openHere_.emplace(target_);
    if (c.before == Stands::OpenElsewhere) openElsewhere_.emplace(target_);
    if (disk_ && disk_->mounted()) disk_->fill();
    if (disk_ && !disk_->mounted()) noSpace_.emplace(std::filesystem::path(target_).parent_path().string());
  }

  // Runs printCommand (the program's print, by key, button or command) with the dialogs
  // answered as the case says, and the question whether to replace an existing file answered
  // Yes through prompt.
  // fromPreview: printCommand opens the print preview (platform/ui PrintPreview.h), whose
  // Print button is pressed; a preview still open once that print is over (it was refused or
  // failed, and said so) is closed as the user closes it.
  void run(platform::prompt::ScriptedPrompt& prompt, const std::function<void()>& printCommand,
           bool fromPreview = false) {
    ModalScripts scripts;
    if (fromPreview)
      scripts.add([&scripts](QWidget& preview) {
        scripts.adopt(preview);
        printFromThePreview(preview);
      });
    scripts.add(printToAFile);
    scripts.add([this](QWidget& dialog) { nameTheFile(dialog); });
    if (case_.before == Stands::File) prompt.queue(platform::prompt::Answer::Yes);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      // A FIFO is never read here: only a print that runs is watched, once the file's dialog
      // is gone (its own event loop served events after the name was taken).
      if (case_.printed && named_) whilePrinting_.push_back(bytes());
    });
    watch.start(0);
    printCommand();
    watch.stop();
    EXPECT_EQ(scripts.pending(), 0u);
    EXPECT_EQ(scripts.unexpected(), 0) << (scripts.classes().empty() ? "" : scripts.classes().back());
  }

  // The print by frame's File Print command, its state brought up to date first as the menu
  // does, triggered without a settling wait after it (the print's run is what is watched);
  // then the outcome, with what prompt showed.
  void runFramePrint(platform::ui::MainFrame& frame, platform::prompt::ScriptedPrompt& prompt) {
    frame.UpdateCommandUi();
    QAction* printCommand = frame.CommandAction(platform::ui::ID_FILE_PRINT);
    ASSERT_TRUE(printCommand && printCommand->isEnabled());
    run(prompt, [&] { printCommand->trigger(); });
    expectOutcome(prompt);
  }

  // What prompt showed meanwhile: the question whether to replace the file where one stood,
  // and the reason the case expects; the file as the print left it, and whole (firstLine in
  // its text, read back by the caller).
  void expectOutcome(const platform::prompt::ScriptedPrompt& prompt) const {
    std::string shown;
    int questions = 0;
    for (const auto& message : prompt.shown()) {
      if (message.text == platform::ui::texts::replaceExisting(target_))
        ++questions;
      else
        shown += message.text + "\n";
    }
    EXPECT_EQ(questions, case_.before == Stands::File ? 1 : 0) << "the question whether to replace the file";
    expectOutcome(shown);
  }

  const std::string& target() const { return target_; }

  // The preview's Print pressed once the script is done, so that the scripts answer the
  // print's dialogs (the next windows); a preview left open after the print is closed.
  static void printFromThePreview(QWidget& preview) {
    QAction* print = preview.findChild<QAction*>(QStringLiteral("printAction"));
    ASSERT_NE(print, nullptr) << "no print preview: " << preview.metaObject()->className();
    QTimer::singleShot(0, &preview, [&preview, print] {
      print->trigger();
      if (preview.isVisible()) QMetaObject::invokeMethod(&preview, "reject");
    });
  }

 private:
  static constexpr const char* kOldBytes = "the old print";

  // The outcome, given the texts of the other messages shown, one a line.
  void expectOutcome(const std::string& shown) const {
    EXPECT_FALSE(rescue_ && rescue_->rescued()) << "the window waited on the FIFO";
    const char* reason = platform::ui::ProgramLanguage() == platform::ui::ResourceLanguage::Chinese
                             ? case_.reason
                             : case_.englishReason;
    if (*reason)
      EXPECT_NE(shown.find(reason), std::string::npos) << shown;
    else
      EXPECT_TRUE(shown.empty()) << shown;
    struct stat st {};
    if (case_.onAFullFileSystem) expectNothingLeftOnTheDisk();
    if (case_.onAFullFileSystem && case_.before == Stands::Nothing) {
      EXPECT_NE(::lstat(target_.c_str(), &st), 0) << "a cut file was left";
      return;
    }
    ASSERT_EQ(::lstat(target_.c_str(), &st), 0);
    if (case_.onAFullFileSystem) EXPECT_EQ(bytes(), kOldBytes) << "the old file was not kept";
    if (case_.before == Stands::Fifo || case_.after == Appears::Fifo) EXPECT_TRUE(S_ISFIFO(st.st_mode));
    if (case_.before == Stands::Folder || case_.after == Appears::Folder)
      EXPECT_TRUE(S_ISDIR(st.st_mode) && std::filesystem::is_empty(target_));
    if (heldOpen()) EXPECT_EQ(bytes(), kOldBytes) << "the open file was replaced";
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(target_).parent_path()))
      EXPECT_NE(entry.path().extension(), ".part") << "a replacement left beside: " << entry.path();
    if (!case_.printed) return;
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(pdfDefects(target_, bytes()), "") << "a whole PDF in place";
    ASSERT_FALSE(whilePrinting_.empty()) << "the print serves the window's events while it runs";
    for (const std::string& seen : whilePrinting_)
      EXPECT_EQ(seen, case_.before == Stands::File ? kOldBytes : "") << "the file is replaced only when whole";
  }


  void nameTheFile(QWidget& dialog) {
    typeFileName(dialog, QString::fromStdString(target_));
    if (case_.before == Stands::Fifo || case_.before == Stands::Folder || heldOpen()) {
      EXPECT_TRUE(dialog.isVisible()) << "the dialog keeps the user";
      QTest::keyClick(&dialog, Qt::Key_Escape);
      return;
    }
    QObject::connect(&dialog, &QObject::destroyed, [this] { named_ = true; });
    EXPECT_FALSE(dialog.isVisible());
    if (case_.after == Appears::Fifo) rescue_.emplace(makeFifo(target_), std::chrono::seconds(10));
    if (case_.after == Appears::Folder) std::filesystem::create_directory(target_);
  }

  // On the full file system only the file (if it stood there) and what filled it remain.
  void expectNothingLeftOnTheDisk() const {
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(target_).parent_path())) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name.rfind("filler", 0) == 0 || entry.path() == target_) << "left on the disk: " << name;
    }
  }

  bool heldOpen() const { return case_.before == Stands::OpenHere || case_.before == Stands::OpenElsewhere; }

  std::string bytes() const {
    QFile file(QString::fromStdString(target_));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
  }

  PrintTargetCase case_;
  std::optional<SmallTmpfs> disk_;
  std::optional<NoSpaceLeft> noSpace_;  // where disk_ could not be mounted
  std::string target_;
  std::optional<FifoRescue> rescue_;
  std::optional<platform::fs::OpenFile> openHere_;
  std::optional<platform::fs::testing::HeldByAnotherProgram> openElsewhere_;
  bool named_ = false;  // the file's dialog is gone: what follows is the print
  std::vector<std::string> whilePrinting_;
};

}  // namespace testsupport

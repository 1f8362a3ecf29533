#pragma once
// A program's print to a file, run as the user runs it and checked as every print-to-file
// journey checks it: the print dialog's "print to file" printer, the file named in the
// program's own PDF dialog (Qt's replace question answered Yes), onto a new file, an existing
// one, a FIFO or a folder typed as the name, a file the program or another program of the
// suite has open (platform/fs OpenFile), or a FIFO or folder put there after the choice.
// A FIFO, folder or open file is refused before any replace question with the reason the
// user reads and stays as it was, nothing is
// left beside the file, no wait on a FIFO holds the window (FifoRescue), and a print that
// runs replaces the file only when whole: while the pages are printed (the window's events
// served) the file holds its old bytes.

#include "platform/fs/OpenFiles.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "tools/testsupport/DialogSteps.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/SpecialFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <QTimer>
#include <chrono>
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
  const char* reason;  // in what the user is shown (the program's language); "" nothing shown
};

inline void PrintTo(const PrintTargetCase& c, std::ostream* out) { *out << c.name; }

// The cases, with the reasons a Chinese program shows.
inline const PrintTargetCase kPrintTargetCases[] = {
    {"ANewFile", PrintTargetCase::Stands::Nothing, PrintTargetCase::Appears::Nothing, true, ""},
    {"AnExistingFile", PrintTargetCase::Stands::File, PrintTargetCase::Appears::Nothing, true, ""},
    {"AFifo", PrintTargetCase::Stands::Fifo, PrintTargetCase::Appears::Nothing, false, "它是FIFO（命名管道），不是普通文件"},
    {"AFolder", PrintTargetCase::Stands::Folder, PrintTargetCase::Appears::Nothing, false, ""},
    {"AFileOpenInThisProgram", PrintTargetCase::Stands::OpenHere, PrintTargetCase::Appears::Nothing, false,
     "此文件已在本程序中打开"},
    {"AFileOpenInAnotherProgram", PrintTargetCase::Stands::OpenElsewhere, PrintTargetCase::Appears::Nothing, false,
     "此文件已在另一个程序中打开"},
    {"AFifoAfterTheChoice", PrintTargetCase::Stands::Nothing, PrintTargetCase::Appears::Fifo, false,
     "它是FIFO（命名管道），不是普通文件"},
    {"AFolderAfterTheChoice", PrintTargetCase::Stands::Nothing, PrintTargetCase::Appears::Folder, false,
     "它是文件夹，不是普通文件"},
};

inline std::string PrintTargetCaseName(const ::testing::TestParamInfo<PrintTargetCase>& info) { return info.param.name; }

class PrintTargetRun {
 public:
  using Stands = PrintTargetCase::Stands;
  using Appears = PrintTargetCase::Appears;

  // Puts what the case wants at target (an absolute file name).
  PrintTargetRun(const PrintTargetCase& c, std::string target) : case_(c), target_(std::move(target)) {
    if (c.before == Stands::Fifo) rescue_.emplace(makeFifo(target_), std::chrono::seconds(10));
    if (c.before == Stands::Folder) std::filesystem::create_directory(target_);
    if (c.before == Stands::File || heldOpen()) std::ofstream(target_, std::ios::binary) << kOldBytes;
    if (c.before == Stands::OpenHere) openHere_.emplace(target_);
    if (c.before == Stands::OpenElsewhere) openElsewhere_.emplace(target_);
  }

  // Runs printCommand (the program's print, by key, button or command) with the dialogs
  // answered as the case says.
  void run(const std::function<void()>& printCommand) {
    ModalScripts scripts;
    scripts.add(printToAFile);
    scripts.add([this](QWidget& dialog) { nameTheFile(dialog); });
    if (case_.before == Stands::File) scripts.add(replaceTheFile);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      // A FIFO is never read here: only a print that runs is watched.
      if (case_.printed && scripts.pending() == 0) whilePrinting_.push_back(bytes());
    });
    watch.start(0);
    printCommand();
    watch.stop();
    EXPECT_EQ(scripts.pending(), 0u);
    EXPECT_EQ(scripts.unexpected(), 0) << (scripts.classes().empty() ? "" : scripts.classes().back());
  }

  // What the user was shown meanwhile (the texts of the messages, one a line); the file as
  // the print left it, and whole (firstLine in its text, read back by the caller).
  void expectOutcome(const std::string& shown) const {
    EXPECT_FALSE(rescue_ && rescue_->rescued()) << "the window waited on the FIFO";
    if (*case_.reason)
      EXPECT_NE(shown.find(case_.reason), std::string::npos) << shown;
    else
      EXPECT_TRUE(shown.empty()) << shown;
    struct stat st {};
    ASSERT_EQ(::lstat(target_.c_str(), &st), 0);
    if (case_.before == Stands::Fifo || case_.after == Appears::Fifo) EXPECT_TRUE(S_ISFIFO(st.st_mode));
    if (case_.before == Stands::Folder || case_.after == Appears::Folder)
      EXPECT_TRUE(S_ISDIR(st.st_mode) && std::filesystem::is_empty(target_));
    if (heldOpen()) EXPECT_EQ(bytes(), kOldBytes) << "the open file was replaced";
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(target_).parent_path()))
      EXPECT_NE(entry.path().extension(), ".part") << "a replacement left beside: " << entry.path();
    if (!case_.printed) return;
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(bytes().rfind("%PDF", 0), 0u) << "a PDF in place";
    ASSERT_FALSE(whilePrinting_.empty()) << "the print serves the window's events while it runs";
    for (const std::string& seen : whilePrinting_)
      EXPECT_EQ(seen, case_.before == Stands::File ? kOldBytes : "") << "the file is replaced only when whole";
  }

  const std::string& target() const { return target_; }

 private:
  static constexpr const char* kOldBytes = "the old print";

  void nameTheFile(QWidget& dialog) {
    typeFileName(dialog, QString::fromStdString(target_), case_.before == Stands::File);
    if (case_.before == Stands::Fifo || case_.before == Stands::Folder || heldOpen()) {
      EXPECT_TRUE(dialog.isVisible()) << "the dialog keeps the user";
      QTest::keyClick(&dialog, Qt::Key_Escape);
      return;
    }
    if (case_.before == Stands::File) return;
    EXPECT_FALSE(dialog.isVisible());
    if (case_.after == Appears::Fifo) rescue_.emplace(makeFifo(target_), std::chrono::seconds(10));
    if (case_.after == Appears::Folder) std::filesystem::create_directory(target_);
  }

  bool heldOpen() const { return case_.before == Stands::OpenHere || case_.before == Stands::OpenElsewhere; }

  std::string bytes() const {
    QFile file(QString::fromStdString(target_));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
  }

  PrintTargetCase case_;
  std::string target_;
  std::optional<FifoRescue> rescue_;
  std::optional<platform::fs::OpenFile> openHere_;
  std::optional<platform::fs::testing::HeldByAnotherProgram> openElsewhere_;
  std::vector<std::string> whilePrinting_;
};

}  // namespace testsupport

// Dialog mode ends with OK only when the transfer made every file it was asked for: each
// driver's worker answers its run's outcome (done, partial, failed, cancelled), and a file
// skipped, refused or not written, a line that goes, a name the PC cannot take, a card without
// room or a code list the converter refuses leaves the dialog open, whatever driver and card.
// A folder of the instrument is never received into one named file (refused before anything
// is received); PC files whose card names fold to one get card names of their own in one run,
// with no question about the run's own copies; an empty PC file, which is not sent, fails
// nothing. What the boxes say names drive paths, and the dialog's tree keeps its roots. (The
// level's card takes no export in dialog mode; its uploads are in the drivers' card-copy table.)

#include "VexaFixture.h"

#include "AsciiDriverHarness.h"
#include "data-exchange/application/program/ServerDlg.h"
#include "data-exchange/application/startup/CommandLine.h"
#include "platform/fs/TempFolder.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "platform/ui/MessageBoxType.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>

namespace {

namespace fs = std::filesystem;

enum class Way {
  Whole,
  FullDisk,
  HeldFile,
  Fifo,
  LostLine,
  RefusedName,
  NoRoomOnTheCard,
  RefusedCodeList,
  CodeListOntoAFullDisk,
  FolderIntoANamedFile,
  TwinsToTheCard,
  EmptyFileToTheCard,
  EmptyFileInAFolderToTheCard,
};

struct Case {
  const char* name;
  Way way;
  const char* instrument;  // its name in ulm.ini
};

// The lines of an interchange code list of one layer and one code.
std::vector<std::string> interchangeCodeList(const std::string& code) {
  return {"HEADER 1,\"Kdr DLL, Version 2.12\",\",\",\";\",3;", "BLOCK,10,23,24;", "17,1,\"Layer\";",
          "BLOCK,14,209,28,29,30,23,187;", "21,1,\"" + code + "\",\"" + code + " code\",112,1,0;"};
}

class ServerDlgOutcome : public VexaTest, public ::testing::WithParamInterface<Case> {
 protected:
  CVEXACommandLineInfo commandLine(const char* mode, const std::vector<const char*>& flags, const std::string& file) {
    CVEXACommandLineInfo info;
    info.ParseParam(mode, true, false);
    for (const char* flag : flags) info.ParseParam(flag, true, false);
    info.ParseParam(file.c_str(), false, true);
    EXPECT_TRUE(info.CheckTarget()) << file;
    return info;
  }
  std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
  }
  // The bytes of every file below folder, sorted: what a folder holds, whatever its names.
  std::vector<std::string> contentsBelow(const std::string& folder) {
    std::vector<std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.is_regular_file()) contents.push_back(readFile(entry.path().string()));
    std::sort(contents.begin(), contents.end());
    return contents;
  }
  QStringList rootTexts(CServerDlg& dialog) {
    QStringList list;
    for (int i = 0; i < dialog.View()->Tree()->topLevelItemCount(); ++i)
      list << dialog.View()->Tree()->topLevelItem(i)->text(0);
    return list;
  }

  testsupport::TempDir card, internal;
  std::optional<simulator::testing::SimulatedInstrument> instrument_;
};

TEST_P(ServerDlgOutcome, TheDialogEndsWithOkOnlyWhenEveryFileIsMade) {
  const Case& c = GetParam();
  const bool level = std::string(c.instrument) == "Levra";
  nlohmann::json scenario = drivers::testing::newerScenario();
  const bool codeList = c.way == Way::RefusedCodeList || c.way == Way::CodeListOntoAFullDisk;
  const bool ascii = std::string(c.instrument) == "OstraB/D";
  if (!codeList && !ascii) scenario["fileService"] = {{"card", card.path()}, {"internal", internal.path()}};
  if (level) {
    scenario["personality"] = "level";
    scenario["wi13"] = "WI13+0000Levra 03";
  }
  card.write("DATA/A.TXT", std::string(300, 'a') + "\r\n");
  card.write("DATA/B.TXT", std::string(300, 'b') + "\r\n");
  fs::create_directories(card.file("Tesk"));
  if (c.way == Way::LostLine)
    scenario["fileService"]["faults"] = {{{"call", "FIL_Read"}, {"kind", "status"}, {"status", 3904}, {"after", 1}}};
  if (c.way == Way::RefusedName)
    scenario["fileService"]["extraEntries"] = {{{"folder", "A:\\DATA"}, {"name", "a\\b"}, {"ext", "TXT"}, {"size", 4}}};
  if (c.way == Way::NoRoomOnTheCard) scenario["fileService"]["cardSize"] = 700;
  if (c.way == Way::RefusedCodeList)
    scenario["codeLists"] = {{{"number", 1}, {"name", "ROADS"}, {"lines", {"no interchange data"}}}};
  if (c.way == Way::CodeListOntoAFullDisk || (ascii && c.way == Way::FolderIntoANamedFile))
    scenario["codeLists"] = {{{"number", 1}, {"name", "ROADS"}, {"lines", interchangeCodeList("ROAD")}},
                             {{"number", 2}, {"name", "RIVERS"}, {"lines", interchangeCodeList("RIVER")}}};
  instrument_.emplace(scenario, "COM3");
  ASSERT_TRUE(instrument_->started());
  EnumerateComPorts(nullptr, true);
  assignWithSettings("COM3", c.instrument, "38400");

  const std::string out = cFolder_ + "/out";
  fs::create_directories(out + "/DATA");
  std::optional<platform::fs::testing::HeldByAnotherProgram> held;
  if (c.way == Way::HeldFile) {
    std::ofstream(out + "/DATA/A.TXT", std::ios::binary) << "old";
    held.emplace(out + "/DATA/A.TXT");
    ASSERT_TRUE(held->holds());
  }
  if (c.way == Way::Fifo) ASSERT_EQ(::mkfifo((out + "/DATA/A.TXT").c_str(), 0600), 0);
  std::ofstream(cFolder_ + "/send.txt", std::ios::binary) << std::string(900, 's') << "\r\n";
  // A PC folder to send: names that differ in case only, "测量" in UTF-8 and in GBK bytes,
  // long names the card shortens, and an empty file.
  const std::string sent = cFolder_ + "/exp";
  std::vector<std::string> sentContents;
  const auto send = [&](const std::string& name, const std::string& bytes) {
    fs::create_directories(sent);
    std::ofstream(sent + "/" + name, std::ios::binary) << bytes;
    if (!bytes.empty()) sentContents.push_back(bytes);
  };
  if (c.way == Way::TwinsToTheCard) {
    send("Case.txt", "case a\r\n");
    send("case.txt", "case b\r\n");
    send("测量.txt", "utf-8 twin\r\n");
    send("\xB2\xE2\xC1\xBF.txt", "gbk twin\r\n");
    send("abcdefghij1.txt", "long 1\r\n");
    send("abcdefghij2.txt", "long 2\r\n");
  }
  if (c.way == Way::EmptyFileToTheCard || c.way == Way::EmptyFileInAFolderToTheCard) {
    send("a.txt", "not empty\r\n");
    send("empty.txt", "");
  }
  std::sort(sentContents.begin(), sentContents.end());

  const bool exportToCard = c.way == Way::NoRoomOnTheCard || c.way == Way::TwinsToTheCard ||
                            c.way == Way::EmptyFileToTheCard || c.way == Way::EmptyFileInAFolderToTheCard;
  CVEXACommandLineInfo info =
      c.way == Way::TwinsToTheCard || c.way == Way::EmptyFileInAFolderToTheCard ? commandLine("expdlg", {"pnts"}, sent)
      : c.way == Way::EmptyFileToTheCard ? commandLine("expdlg", {"pnts"}, sent + "/empty.txt")
      : exportToCard                     ? commandLine("expdlg", {"pnts"}, cFolder_ + "/send.txt")
      : codeList                         ? commandLine("impdlg", {"cdelst"}, cFolder_ + "/roads.crf")
      : c.way == Way::FolderIntoANamedFile ? commandLine("impdlg", {ascii ? "cdelst" : "pnts"}, out + "/data.txt")
                                           : commandLine("impdlg", {"pnts"}, out + "/");
  CServerDlg dialog(info);
  ASSERT_TRUE(dialog.Create(CServerDlg::IDD));
  dialog.show();
  QTreeWidgetItem* port = root(*dialog.View(), "COM3");
  ASSERT_NE(port, nullptr);
  port->setExpanded(true);
  QTreeWidgetItem* node = codeList       ? findBelow(port, "ROADS")
                          : ascii        ? findBelow(port, "Codelists")
                          : exportToCard ? findBelow(findBelow(port, "Memory Card"), "Tesk")
                                         : findBelow(findBelow(port, "Memory Card"), "DATA");
  ASSERT_NE(node, nullptr) << texts(port).join(", ").toStdString();
  dialog.View()->Tree()->setCurrentItem(node);
  ASSERT_TRUE(dialog.ConfirmButton()->isEnabled());
  const QStringList roots = rootTexts(dialog);
  {
    std::optional<testsupport::FileSizeLimit> full;
    // A code list database needs more than the converter's small private files.
    if (c.way == Way::FullDisk) full.emplace(64);
    if (c.way == Way::CodeListOntoAFullDisk) full.emplace(2048);
    dialog.ConfirmButton()->click();
  }

  std::string shown;
  for (const auto& message : prompt_.shown()) shown += message.text + "\n";
  EXPECT_EQ(shown.find(cFolder_), std::string::npos) << "a box names a machine path: " << shown;
  EXPECT_EQ(shown.find(platform::fs::processTempFolder()), std::string::npos) << "a box names a private file: " << shown;
  EXPECT_EQ(shown.find("\\\\"), std::string::npos) << "a box names a path with a doubled separator: " << shown;
  EXPECT_EQ(rootTexts(dialog), roots) << "the transfer changed the tree's roots";
  if (c.way == Way::Whole) {
    EXPECT_EQ(dialog.result(), platform::ui::IDOK) << shown;
    EXPECT_EQ(readFile(out + "/DATA/A.TXT"), std::string(300, 'a') + "\r\n");
    EXPECT_EQ(readFile(out + "/DATA/B.TXT"), std::string(300, 'b') + "\r\n");
    return;
  }
  if (c.way == Way::TwinsToTheCard || c.way == Way::EmptyFileInAFolderToTheCard) {
    // Every PC file that holds bytes has a card file of its own, asked about nothing.
    EXPECT_EQ(dialog.result(), platform::ui::IDOK) << shown;
    EXPECT_EQ(shown, "") << "a question about the run's own copies";
    EXPECT_EQ(contentsBelow(card.file("Tesk")), sentContents);
    return;
  }
  if (c.way == Way::EmptyFileToTheCard) {
    // An empty file is not sent, and that fails nothing.
    EXPECT_EQ(dialog.result(), platform::ui::IDOK) << shown;
    EXPECT_EQ(contentsBelow(card.file("Tesk")), std::vector<std::string>{});
    return;
  }
  EXPECT_NE(dialog.result(), platform::ui::IDOK) << "the caller would read a file that is not there";
  EXPECT_TRUE(dialog.isVisible()) << "a transfer that did not make its files leaves the dialog for another try";
  EXPECT_FALSE(shown.empty()) << "nothing says why";
  if (c.way == Way::HeldFile) {
    EXPECT_EQ(readFile(out + "/DATA/A.TXT"), "old");
    EXPECT_NE(shown.find("A.TXT"), std::string::npos) << shown;
  }
  if (c.way == Way::Fifo) EXPECT_TRUE(fs::is_fifo(out + "/DATA/A.TXT"));
  if (c.way == Way::FullDisk) {
    for (const std::string& name : namesIn(out + "/DATA")) ADD_FAILURE() << name << " was left";
  }
  if (c.way == Way::RefusedCodeList) EXPECT_FALSE(fs::exists(cFolder_ + "/roads.crf"));
  if (c.way == Way::CodeListOntoAFullDisk) {
    // The converter's text, then the file system's reason naming the file.
    EXPECT_FALSE(fs::exists(cFolder_ + "/roads.crf"));
    EXPECT_NE(shown.find("Conversion aborted!\ncannot write C:\\roads.crf: "), std::string::npos) << shown;
  }
  if (c.way == Way::FolderIntoANamedFile) {
    // Refused before anything is received: no file at the name, none below the folder.
    EXPECT_NE(shown.find("data.txt"), std::string::npos) << shown;
    EXPECT_EQ(namesIn(out), std::set<std::string>{"DATA"});
    EXPECT_EQ(namesIn(out + "/DATA"), std::set<std::string>{});
  }
  dialog.reject();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ServerDlgOutcome,
    ::testing::Values(Case{"CardToThePc", Way::Whole, "OstraE"}, Case{"FullDisk", Way::FullDisk, "OstraE"},
                      Case{"HeldFile", Way::HeldFile, "OstraE"}, Case{"Fifo", Way::Fifo, "OstraE"},
                      Case{"LostLine", Way::LostLine, "OstraE"}, Case{"RefusedName", Way::RefusedName, "OstraE"},
                      Case{"NoRoomOnTheCard", Way::NoRoomOnTheCard, "OstraE"},
                      Case{"LevelCardToThePc", Way::Whole, "Levra"},
                      Case{"LevelCardOntoAFullDisk", Way::FullDisk, "Levra"},
                      Case{"RefusedCodeList", Way::RefusedCodeList, "OstraB/D"},
                      Case{"CodeListOntoAFullDisk", Way::CodeListOntoAFullDisk, "OstraB/D"},
                      Case{"CardFolderIntoANamedFile", Way::FolderIntoANamedFile, "OstraE"},
                      Case{"LevelCardFolderIntoANamedFile", Way::FolderIntoANamedFile, "Levra"},
                      Case{"CodeListsFolderIntoANamedFile", Way::FolderIntoANamedFile, "OstraB/D"},
                      Case{"TwinsToTheCard", Way::TwinsToTheCard, "OstraE"},
                      Case{"EmptyFileToTheCard", Way::EmptyFileToTheCard, "OstraE"},
                      Case{"EmptyFileInAFolderToTheCard", Way::EmptyFileInAFolderToTheCard, "OstraE"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

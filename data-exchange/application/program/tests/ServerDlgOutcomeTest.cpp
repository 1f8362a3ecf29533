// Dialog mode ends with OK only when the transfer made every file it was asked for: each
// driver's worker answers its run's outcome (done, partial, failed, cancelled), and a file
// skipped, refused or not written, a line that goes, a name the PC cannot take, a card without
// room or a code list the converter refuses leaves the dialog open, whatever driver and card.

#include "VexaFixture.h"

#include "AsciiDriverHarness.h"
#include "data-exchange/application/program/ServerDlg.h"
#include "data-exchange/application/startup/CommandLine.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "platform/ui/MessageBoxType.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>

namespace {

namespace fs = std::filesystem;

enum class Way { Whole, FullDisk, HeldFile, Fifo, LostLine, RefusedName, NoRoomOnTheCard, RefusedCodeList };

struct Case {
  const char* name;
  Way way;
  const char* instrument;  // its name in ulm.ini
  bool exportToCard = false;
};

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

  testsupport::TempDir card, internal;
  std::optional<simulator::testing::SimulatedInstrument> instrument_;
};

TEST_P(ServerDlgOutcome, TheDialogEndsWithOkOnlyWhenEveryFileIsMade) {
  const Case& c = GetParam();
  const bool level = std::string(c.instrument) == "Levra";
  nlohmann::json scenario = drivers::testing::newerScenario();
  if (c.way != Way::RefusedCodeList)
    scenario["fileService"] = {{"card", card.path()}, {"internal", internal.path()}};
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

  CVEXACommandLineInfo info =
      c.exportToCard ? commandLine("expdlg", {"pnts"}, cFolder_ + "/send.txt")
      : c.way == Way::RefusedCodeList ? commandLine("impdlg", {"cdelst"}, cFolder_ + "/roads.crf")
                                      : commandLine("impdlg", {"pnts"}, out + "/");
  CServerDlg dialog(info);
  ASSERT_TRUE(dialog.Create(CServerDlg::IDD));
  dialog.show();
  QTreeWidgetItem* port = root(*dialog.View(), "COM3");
  ASSERT_NE(port, nullptr);
  port->setExpanded(true);
  QTreeWidgetItem* node = c.way == Way::RefusedCodeList ? findBelow(port, "ROADS")
                          : c.exportToCard                ? findBelow(findBelow(port, "Memory Card"), "Tesk")
                                                          : findBelow(findBelow(port, "Memory Card"), "DATA");
  ASSERT_NE(node, nullptr) << texts(port).join(", ").toStdString();
  dialog.View()->Tree()->setCurrentItem(node);
  ASSERT_TRUE(dialog.ConfirmButton()->isEnabled());
  {
    std::optional<testsupport::FileSizeLimit> full;
    if (c.way == Way::FullDisk) full.emplace(64);
    dialog.ConfirmButton()->click();
  }

  std::string shown;
  for (const auto& message : prompt_.shown()) shown += message.text + "\n";
  if (c.way == Way::Whole) {
    EXPECT_EQ(dialog.result(), platform::ui::IDOK) << shown;
    EXPECT_EQ(readFile(out + "/DATA/A.TXT"), std::string(300, 'a') + "\r\n");
    EXPECT_EQ(readFile(out + "/DATA/B.TXT"), std::string(300, 'b') + "\r\n");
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
  dialog.reject();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ServerDlgOutcome,
    ::testing::Values(Case{"CardToThePc", Way::Whole, "OstraE"}, Case{"FullDisk", Way::FullDisk, "OstraE"},
                      Case{"HeldFile", Way::HeldFile, "OstraE"}, Case{"Fifo", Way::Fifo, "OstraE"},
                      Case{"LostLine", Way::LostLine, "OstraE"}, Case{"RefusedName", Way::RefusedName, "OstraE"},
                      Case{"NoRoomOnTheCard", Way::NoRoomOnTheCard, "OstraE", true},
                      Case{"LevelCardToThePc", Way::Whole, "Levra"},
                      Case{"LevelCardOntoAFullDisk", Way::FullDisk, "Levra"},
                      Case{"RefusedCodeList", Way::RefusedCodeList, "OstraB/D"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

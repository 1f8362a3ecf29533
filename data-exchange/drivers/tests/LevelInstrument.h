#pragma once
// The level driver against tools/instrument-simulator's level: the newer ASCII set and the
// file service on one pseudo-terminal (COM7), the memory card and the internal memory are
// temporary folders, the PC is drive D:.

#include "data-exchange/drivers/Arvelnew.h"

#include "AsciiDriverHarness.h"
#include "RemoteInstrument.h"

#include <algorithm>

namespace drivers::testing {

// The newer set's code lists, jobs and formats, a level's type text and the card.
inline nlohmann::json levelScenario(const std::string& cardFolder, const std::string& internalFolder,
                                    bool cardPresent = true) {
  nlohmann::json s = newerScenario();
  s["personality"] = "level";
  s["wi13"] = "WI13+0000Levra 03";
  s["fileService"] = {{"card", cardFolder}, {"internal", internalFolder}, {"cardPresent", cardPresent}};
  return s;
}

class LevelDriverTest : public AsciiDriverTest {
 protected:
  void start(const nlohmann::json& scenario) {
    instrument = std::make_unique<SimulatedInstrument>(scenario, "COM7");
    ASSERT_TRUE(instrument->started());
  }
  // Opens the level on COM7 and builds its sub-tree; the result of InsertTree. A failed
  // opening fails the test with the boxes that say why.
  int build(CArvelnew& driver) {
    driver.SetConverter(&converter);
    if (!open(driver)) {
      std::string why;
      for (const auto& m : prompt.shown()) why += "\n  " + m.text;
      const std::vector<std::string> t = lines();
      for (std::size_t i = t.size() > 30 ? t.size() - 30 : 0; i < t.size(); ++i) why += "\n  | " + t[i];
      ADD_FAILURE() << "COM7 did not open:" << why;
      return -1;
    }
    port = tree.insertItem(kNoItem, "COM7", -1);
    return driver.InsertTree(&tree, port);
  }
  TreeItem child(TreeItem parent, const std::string& text) const {
    for (TreeItem c : tree.children(parent))
      if (tree.text(c) == text) return c;
    return kNoItem;
  }
  std::vector<std::string> texts(TreeItem parent) const {
    std::vector<std::string> out;
    for (TreeItem c : tree.children(parent)) out.push_back(tree.text(c));
    return out;
  }
  // The transcript's lines, after the simulator has ended.
  std::vector<std::string> lines() {
    instrument->stop();
    std::vector<std::string> out;
    std::istringstream in(instrument->transcript());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  static std::ptrdiff_t indexOf(const std::vector<std::string>& lines, const std::string& line, std::size_t from = 0) {
    const auto it = std::find(lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())), lines.end(), line);
    return it == lines.end() ? -1 : it - lines.begin();
  }
  static std::ptrdiff_t firstStarting(const std::vector<std::string>& lines, const std::string& head) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].rfind(head, 0) == 0) return static_cast<std::ptrdiff_t>(i);
    return -1;
  }
  static int count(const std::vector<std::string>& lines, const std::string& part) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&part](const std::string& l) {
      return l.find(part) != std::string::npos;
    }));
  }
  void TearDown() override {
    if (instrument) instrument->stop();
    COM_End();
  }

  testsupport::TempDir card, internal;
  RecordingWindows windows;
  std::unique_ptr<SimulatedInstrument> instrument;
};

}  // namespace drivers::testing

/*
 * Puts a simulated instrument behind the engine under test and records what the engine does to it.
 * start() builds the instrument from JSON and registers its terminal as COM3; engine() then makes
 * an engine set to port 3 that reports to the recording sink. Tests judge the outcome by the
 * peer's state, the sink's calls and the prompts shown. start() must come before a connecting
 * engine() and before loaded(), which reads the peer.
 */
#include "SimulatedUpload.h"

#include "platform/text/Codepage.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace upload::testing {

// The thread starts inside the initialiser list and uses the three flags at once, so thread_ has
// to stay the last member declared.
SilenceWatcher::SilenceWatcher(simulator::testing::InstrumentPeer& peer, std::string line, std::function<void()> act)
    : thread_([this, &peer, line = std::move(line), act = std::move(act)] {
        using namespace std::chrono_literals;
        while (!done_.load()) {
          const auto lines = peer.transcript();
          if (std::find(lines.begin(), lines.end(), line) != lines.end()) break;
          std::this_thread::sleep_for(5ms);
        }
        if (done_.load()) return;
        fired_.store(true);
        act();
        // 2000 waits of 10 ms make the 20 s; finished() or the destructor ends them early.
        for (int waited = 0; waited < 2000 && !done_.load(); ++waited) std::this_thread::sleep_for(10ms);
        if (done_.load()) return;
        pulled_.store(true);
        peer.hangUp();
      }) {}

SilenceWatcher::~SilenceWatcher() {
  // Set before the join, or the join would last until the line appears or the cable is pulled.
  done_.store(true);
  thread_.join();
}

void StepSink::setProgress(int, const std::string& itemText) {
  calls.push_back("step " + itemText);
}

void StepSink::setCaption(const std::string& caption) { calls.push_back("caption " + platform::text::gbkToUtf8(caption)); }

bool StepSink::saw(const std::string& call) const {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

bool DeletingUiPort::runDeleteLanguageDialog() {
  ++languageDialogs;
  // A negative number stops here, before any call to the instrument, but the dialog has already
  // been counted.
  return languageToDelete >= 0 &&
         loadix107::TXT_DeleteLang(static_cast<unsigned char>(languageToDelete)) == loadix107::RC_OK;
}

bool DeletingUiPort::runDeleteCharacterSetDialog() {
  ++charSetDialogs;
  return charSetToDelete >= 0 &&
         loadix107::BMM_DeleteCharSet(static_cast<unsigned char>(charSetToDelete), false, false) == loadix107::RC_OK;
}

void SimulatedUpload::start(nlohmann::json upload, nlohmann::json files) {
  std::filesystem::create_directories(internal.path() + "/CONF");
  if (!files.contains("internal")) files["internal"] = internal.path();
  // The closed terminal's number may soon belong to another process: its name must not stay COM3.
  if (peer) {
    platform::registry::deleteValue(platform::registry::Hive::LocalMachine, platform::serial::kSerialCommKey,
                                    peer->slavePath());
  }
  // The old peer goes before the new one is built, and after its slavePath() was read above.
  peer.reset();
  peer = std::make_unique<simulator::testing::InstrumentPeer>(upload, files);
  platform::registry::writeString(platform::registry::Hive::LocalMachine, platform::serial::kSerialCommKey,
                                  peer->slavePath(), "COM3");
}

std::unique_ptr<CUploadEngine> SimulatedUpload::engine(int family, bool connect, int baud,
                                                       const std::string& fileList) {
  auto e = std::make_unique<CUploadEngine>(family, false);
  e->SetUploadParameters(3, baud, family, fileList);
  e->SetProgressSink(&sink);
  if (connect) {
    // A failed connection is reported without stopping the test, and the engine is still returned.
    EXPECT_EQ(e->Connect(), 0);
  }
  return e;
}

bool SimulatedUpload::shown(unsigned id) const {
  const auto ids = shownIds();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::vector<std::string> SimulatedUpload::captions() const {
  std::vector<std::string> out;
  for (const auto& m : prompt.shown()) out.push_back(m.caption);
  return out;
}

nlohmann::json SimulatedUpload::loaded(const std::string& name) {
  for (const auto& l : peer->state().value("loaded", nlohmann::json::array())) {
    if (l.value("name", std::string()) == name) return l;
  }
  // A null value tells the caller that nothing of that name was loaded.
  return nlohmann::json();
}

}  // namespace upload::testing

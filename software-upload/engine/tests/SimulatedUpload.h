#pragma once
// The engine's tests against the simulator's upload personality on a pseudo-terminal that is
// registered as COM3, on the test clock: a progress sink that records what it is told, a
// window port whose deletion dialogs delete on the simulator, the generated upload files, and
// a watcher that acts once the instrument fell silent.

#include "software-upload/engine/UploadEngine.h"
#include "software-upload/engine/UploadUiPort.h"

#include "maker/loadix107/Loadix107.h"
#include "platform/process/Clock.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/registry/Registry.h"
#include "platform/serial/PortMap.h"
#include "tools/instrument-simulator/testing/InstrumentPeer.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace upload::testing {

inline const std::string kTransferFixtures = std::string(UPLOAD_FIXTURES_DIR) + "/transfer";
inline std::string fixture(const std::string& name) { return kTransferFixtures + "/" + name; }

// Records the steps: "open", "close", "step <text>", "caption <text>" (UTF-8), "cancel on/off".
class StepSink : public IProgressSink {
 public:
  void openWindow() override { calls.push_back("open"); }
  void closeWindow() override { calls.push_back("close"); }
  void setProgress(int, const std::string& itemText) override;
  void stepProgress(int) override {}
  void enableCancel(bool enabled) override { calls.push_back(enabled ? "cancel on" : "cancel off"); }
  void showPanel(ProgressPanel, bool) override {}
  void setCaption(const std::string& caption) override;
  void update() override {}
  void pumpOneMessage() override {
    if (onPump) onPump();
  }
  bool saw(const std::string& call) const;
  std::vector<std::string> calls;
  std::function<void()> onPump;
};

// The program's windows as the tests play them: the deletion dialogs delete language slot
// languageToDelete or character set charSetToDelete on the instrument (the connection is open)
// and answer OK; a negative number answers Cancel.
class DeletingUiPort : public IUploadUiPort {
 public:
  DeletingUiPort() { setUploadUiPort(this); }
  ~DeletingUiPort() override { setUploadUiPort(nullptr); }
  bool runDeleteLanguageDialog() override;
  bool runDeleteCharacterSetDialog() override;
  void showDeletingNotice(bool shown) override { (shown ? noticesShown : noticesHidden)++; }
  void waitCursor(bool on) override { cursorDepth += on ? 1 : -1; }

  int languageToDelete = -1;
  int charSetToDelete = -1;
  int languageDialogs = 0;
  int charSetDialogs = 0;
  int noticesShown = 0;
  int noticesHidden = 0;
  int cursorDepth = 0;
};

// Waits (real time) until the transcript holds line (such as "FAULT: LDR_Transfer_Fx mute"),
// then acts; when the engine is still waiting 20 s after, the cable is pulled so that a wait
// nothing ends fails its test instead of hanging it.
class SilenceWatcher {
 public:
  SilenceWatcher(simulator::testing::InstrumentPeer& peer, std::string line, std::function<void()> act);
  ~SilenceWatcher();
  SilenceWatcher(const SilenceWatcher&) = delete;
  SilenceWatcher& operator=(const SilenceWatcher&) = delete;
  void finished() { done_.store(true); }
  bool fired() const { return fired_.load(); }
  // Whether the cable had to be pulled.
  bool pulled() const { return pulled_.load(); }

 private:
  std::atomic<bool> done_{false};
  std::atomic<bool> fired_{false};
  std::atomic<bool> pulled_{false};
  std::thread thread_;
};

class SimulatedUpload : public ::testing::Test {
 protected:
  SimulatedUpload() : useClock(clock) {}
  void TearDown() override { loadix107::COM_End(); }

  // Starts the instrument; files: the file service's object ("internal" is made here).
  void start(nlohmann::json upload, nlohmann::json files = nlohmann::json::object());
  // An engine for family at rate, with the recording sink, connected when asked.
  std::unique_ptr<CUploadEngine> engine(int family, bool connect = true, int baud = 19200,
                                        const std::string& fileList = std::string());
  // The messages shown so far, by string id (0 for composed texts).
  std::vector<unsigned> shownIds() const { return prompt.shownIds(); }
  bool shown(unsigned id) const;
  // The captions of the messages shown.
  std::vector<std::string> captions() const;
  nlohmann::json loaded(const std::string& name);

  platform::process::ManualClock clock;
  platform::process::ScopedClock useClock;
  testsupport::ScopedRegistry registry;
  testsupport::TempDir pc, internal;
  platform::prompt::ScriptedPrompt prompt;
  DeletingUiPort windows;
  StepSink sink;
  std::unique_ptr<simulator::testing::InstrumentPeer> peer;
};

}  // namespace upload::testing

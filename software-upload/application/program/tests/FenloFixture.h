#pragma once
// The program hosted in this process (offscreen) on a temporary suite: ulm.ini naming the
// instrument of port slot 1 (COM1), a temporary Windows folder, registry and run-time folder,
// a program folder of its own, a scripted prompt, and the simulated instrument on COM1.

#include "software-upload/application/document/FenloDoc.h"
#include "software-upload/application/document/SettingsFiles.h"
#include "software-upload/application/program/CommandRules.h"
#include "software-upload/application/program/FenloApp.h"
#include "software-upload/application/program/FenloView.h"
#include "software-upload/application/program/MainFrame.h"

#include "platform/prompt/ScriptedPrompt.h"
#include "platform/registry/AppProfile.h"
#include "platform/registry/Registry.h"
#include "platform/serial/PortMap.h"
#include "tools/instrument-simulator/testing/InstrumentPeer.h"
#include "settings/tests/UlmIniFixture.h"
#include "software-upload/application/windows/tests/ModalDriver.h"

#include <memory>

class FenloTest : public UlmIniTest {
 protected:
  FenloTest() { fenlo::setProgramFolder(programFolder_.path()); }
  ~FenloTest() override {
    app_.reset();
    peer_.reset();
    fenlo::setProgramFolder(std::string());
    // The next program object of this process starts with its profile in its INI file again.
    platform::registry::setRegistryKey("");
  }

  // ulm.ini with COM1 in slot 1, selected, mapped to instrument (empty: none).
  void assign(const std::string& instrument, const std::string& baud = "38400") {
    writeIni("[CURRENTSETTINGS_" + instrument + "]\r\nBaudrate=" + baud +
             "\r\nParity=1\r\nDatabits=8\r\nEndmark=CRLF\r\nStopbits=1\r\n[COM]\r\nSelected=1\r\nPortname1=COM1\r\nCOM1=" +
             instrument + "\r\n");
    UlmIniAccess::reset();
  }
  CFenloApp& startApp(const std::vector<std::string>& arguments = {}) {
    app_ = std::make_unique<CFenloApp>();
    started_ = app_->InitInstance(arguments);
    return *app_;
  }
  CMainFrame& frame() const { return *app_->Frame(); }
  CFenloView& view() const { return *qobject_cast<CFenloView*>(frame().GetActiveView()); }
  CFenloDoc& document() const { return *view().GetDocument(); }
  std::string windowsFile(const std::string& name) const { return registry_.windowsDir() + "/" + name; }
  // The simulated instrument (upload personality) on COM1, a new one in place of the last;
  // its file service serves internal_ as drive C:.
  void startInstrument(const nlohmann::json& upload) {
    if (peer_)
      platform::registry::deleteValue(platform::registry::Hive::LocalMachine, platform::serial::kSerialCommKey,
                                      peer_->slavePath());
    peer_.reset();
    peer_ = std::make_unique<simulator::testing::InstrumentPeer>(upload, nlohmann::json{{"internal", internal_.path()}});
    ASSERT_TRUE(platform::registry::writeString(platform::registry::Hive::LocalMachine,
                                                platform::serial::kSerialCommKey, peer_->slavePath(), "COM1"));
  }
  bool hasProgram(const std::string& name) {
    for (const nlohmann::json& p : peer_->state().value("programs", nlohmann::json::array()))
      if (p.value("name", std::string()) == name) return true;
    return false;
  }

  testsupport::TempDir runtime_;
  testsupport::ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", runtime_.path()};
  testsupport::TempDir programFolder_;
  platform::prompt::ScriptedPrompt prompt_;
  testsupport::TempDir internal_;
  std::unique_ptr<simulator::testing::InstrumentPeer> peer_;
  std::unique_ptr<CFenloApp> app_;
  bool started_ = false;
};

#pragma once
// The program hosted in this process (offscreen) on a temporary suite: ulm.ini naming the
// instrument of port slot 1 (COM1), a temporary Windows folder, registry and run-time folder,
// a program folder of its own, and a scripted prompt.

#include "software-upload/application/document/FenloDoc.h"
#include "software-upload/application/document/SettingsFiles.h"
#include "software-upload/application/program/CommandRules.h"
#include "software-upload/application/program/FenloApp.h"
#include "software-upload/application/program/FenloView.h"
#include "software-upload/application/program/MainFrame.h"

#include "platform/prompt/ScriptedPrompt.h"
#include "platform/registry/AppProfile.h"
#include "settings/tests/UlmIniFixture.h"
#include "software-upload/application/windows/tests/ModalDriver.h"

#include <memory>

class FenloTest : public UlmIniTest {
 protected:
  FenloTest() { fenlo::setProgramFolder(programFolder_.path()); }
  ~FenloTest() override {
    app_.reset();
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

  testsupport::TempDir runtime_;
  testsupport::ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", runtime_.path()};
  testsupport::TempDir programFolder_;
  platform::prompt::ScriptedPrompt prompt_;
  std::unique_ptr<CFenloApp> app_;
  bool started_ = false;
};

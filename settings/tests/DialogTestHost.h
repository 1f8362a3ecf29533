#pragma once
// The host the library's windows are tested in: a suite folder with ulm.ini (the fixture's
// classes plus the allowed values and defaults of "OstraB/D"), two pseudo-terminals
// registered as COM1 and COM10, a scripted prompt, and a helper that runs a modal window
// with a script acting on it while it is shown.

#include "platform/prompt/ScriptedPrompt.h"
#include "settings/tests/UlmIniFixture.h"

#include <functional>
#include <string>
#include <sys/types.h>

class QDialog;

// [SETTINGS_OstraB/D] and the five allowed-value lists of the class.
extern const char* const kOstraClassIni;

class SettingsDialogTest : public UlmIniTest {
 protected:
  SettingsDialogTest();
  ~SettingsDialogTest() override;

  // The bytes of ulm.ini from "[name]" up to the next section, without trailing blank lines.
  std::string sectionBytes(const std::string& name) const;
  // Runs doModal; script runs once the window is shown and must close it.
  static int runModal(QDialog& window, const std::function<int()>& doModal, const std::function<void()>& script);
  // A child process holds port exclusively until releasePort; false when it could not.
  bool holdPortInChild(const std::string& port);
  void releasePort();

  testsupport::PtyPair com1_;
  testsupport::PtyPair com10_;
  platform::prompt::ScriptedPrompt prompt_;

 private:
  pid_t holder_ = -1;
  int release_[2] = {-1, -1};
};

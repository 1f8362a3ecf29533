#pragma once
// The sheets' tests against the simulator on a pseudo-terminal registered as COM3: the
// upload personality (status queries, uploads) with the older instruments' ASCII set beside
// it (the serial check), ulm.ini in a temporary suite folder naming the port's class, the
// settings library's readers installed, all on a test clock that lets the instrument's
// thread run at each wait.

#include "platform/process/Clock.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "settings/UlmIni.h"
#include "software-upload/engine/tests/serial/SerialTestSupport.h"
#include "tools/instrument-simulator/testing/InstrumentPeer.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace fenlo::testing {

using upload::testing::PatientClock;

class SimulatedOlderInstrument : public ::testing::Test {
 protected:
  SimulatedOlderInstrument();
  ~SimulatedOlderInstrument() override;

  // Where the port's settings stand in ulm.ini: as cls's current settings, or only as the
  // class's defaults (the port settings page never stored any).
  enum class Stored { Current, DefaultsOnly };
  // ulm.ini: port 3 selected and mapped to cls, whose settings are 19200 8N1 CR LF.
  void writeSettings(const std::string& cls, const std::string& baud = "19200", Stored stored = Stored::Current);
  // The instrument: upload object and ASCII scenario (merged over an answering default).
  void startInstrument(const nlohmann::json& upload, const nlohmann::json& ascii = nlohmann::json::object());
  int count(const std::string& call);
  bool shown(unsigned id) const;

  PatientClock clock;
  platform::process::ScopedClock useClock;
  testsupport::ScopedRegistry registry;
  testsupport::TempDir suite, internal;
  platform::prompt::ScriptedPrompt prompt;
  std::unique_ptr<simulator::testing::InstrumentPeer> peer;
};

}  // namespace fenlo::testing

#include "tests/safe-replacement/Writer.h"

#include "maker/loadix107/Loadix107.h"
#include "platform/process/Clock.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/registry/Registry.h"
#include "platform/serial/PortMap.h"
#include "software-upload/engine/UploadEngine.h"
#include "tools/instrument-simulator/testing/InstrumentPeer.h"
#include "tools/testsupport/TestSupport.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace safereplacement {
namespace {

constexpr const char* kOnTheInstrument = "the instrument's configuration, as it keeps it\r\n";

// The instrument's internal memory (folder/instrument, served as C:) with its CONFIG1.TLF, and
// that file's name in folder/dst. What the engine reads lies on the instrument, not on the PC.
Placement configurationOnTheInstrument(const std::string& folder) {
  std::filesystem::create_directories(folder + "/dst");
  std::filesystem::create_directories(folder + "/instrument/CONF");
  std::ofstream(folder + "/instrument/CONF/CONFIG1.TLF", std::ios::binary) << kOnTheInstrument;
  return {folder + "/dst/CONFIG1.TLF", ""};
}

// Runs work on an engine talking to the simulated instrument of folder on COM3, on a clock of
// its own; its answer and the message the engine showed (the last one).
Outcome withInstrument(const std::string& folder, const std::function<bool(upload::CUploadEngine&)>& work) {
  platform::process::ManualClock clock;
  platform::process::ScopedClock useClock(clock);
  testsupport::ScopedRegistry registry;
  platform::prompt::ScriptedPrompt prompt;
  simulator::testing::InstrumentPeer peer(nlohmann::json{{"version", {2, 20, 0}}, {"parameters", "P=1"}},
                                          nlohmann::json{{"internal", folder + "/instrument"}});
  platform::registry::writeString(platform::registry::Hive::LocalMachine, platform::serial::kSerialCommKey,
                                  peer.slavePath(), "COM3");
  bool ok = false;
  {
    upload::CUploadEngine engine(1, false);
    engine.SetUploadParameters(3, 19200, 1, "");
    ok = work(engine);
  }
  loadix107::COM_End();
  const auto shown = prompt.shown();
  return {ok, shown.empty() ? std::string() : shown.back().text};
}

Outcome copyBack(const std::string& folder) {
  std::string error;
  Outcome outcome = withInstrument(folder, [&](upload::CUploadEngine& engine) {
    if (engine.Connect() != 0) return false;
    const bool copied = engine.CopyFileFromInstrument("C:\\CONF\\CONFIG1.TLF", folder + "/dst/CONFIG1.TLF");
    error = engine.pcCopyError();
    engine.Disconnect();
    return copied;
  });
  if (outcome.message.empty()) outcome.message = error;
  return outcome;
}

Outcome configurationSave(const std::string& folder) {
  Outcome outcome = withInstrument(folder, [&](upload::CUploadEngine& engine) {
    engine.DownloadConfiguration(folder + "/dst/");
    return true;
  });
  outcome.ok = outcome.message.find("配置文件保存成功") != std::string::npos;
  return outcome;
}

bool holdsTheInstrumentsConfiguration(const std::string& target) { return bytesOf(target) == kOnTheInstrument; }

}  // namespace

std::vector<Writer> softwareUploadWriters() {
  // Small files: only the full file system is a full disk to them.
  return {{.name = "Fenlo copy back from the instrument",
           .prepare = configurationOnTheInstrument,
           .run = copyBack,
           .smallOutput = true,
           .whole = holdsTheInstrumentsConfiguration},
          {.name = "Fenlo configuration save",
           .prepare = configurationOnTheInstrument,
           .run = configurationSave,
           .smallOutput = true,
           .whole = holdsTheInstrumentsConfiguration}};
}

}  // namespace safereplacement

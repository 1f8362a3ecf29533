/*
 * Puts a simulated instrument on serial port 3 for the sheets' tests and takes it off again. The
 * constructor resets the ulm.ini state and installs the serial link ports; a test then calls
 * writeSettings for the registry paths and ulm.ini, and startInstrument for the peer and its
 * registry entry. The ini text and that entry must name the same port, COM3. The destructor ends
 * the link and clears the hooks. count reads the peer, so it needs startInstrument first.
 */
#include "SimulatedOlderInstrument.h"

#include "maker/loadix107/Loadix107.h"
#include "platform/registry/Registry.h"
#include "platform/serial/PortMap.h"
#include "platform/text/GbkPath.h"
#include "software-upload/engine/tests/serial/SerialTestSupport.h"
#include "software-upload/application/sheets/SheetCommands.h"
#include "software-upload/engine/SerialInstrumentCheck.h"
#include "software-upload/engine/WaitBoxPort.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace fenlo::testing {

namespace {

using platform::registry::Hive;
using upload::testing::UlmIniReset;

}  // namespace

SimulatedOlderInstrument::SimulatedOlderInstrument() : useClock(clock) {
  UlmIniReset::reset();
  InstallSerialLinkPorts();
}

// The body runs before the members are destroyed, so the peer can still give its path; it is null
// when a test started no instrument.
SimulatedOlderInstrument::~SimulatedOlderInstrument() {
  loadix107::COM_End();
  // Readers set by a test may refer to its locals, so they must not outlive it.
  upload::setSerialCheckReaders({});
  upload::setWaitBoxMaker({});
  if (peer) platform::registry::deleteValue(Hive::LocalMachine, platform::serial::kSerialCommKey, peer->slavePath());
  UlmIniReset::reset();
}

// For Levra the section is CURRENTSETTINGS_Levra, or SETTINGS_Levra with DefaultsOnly.
void SimulatedOlderInstrument::writeSettings(const std::string& cls, const std::string& baud, Stored stored) {
  const auto folder = platform::text::gbkFromPath(suite.path());
  ASSERT_TRUE(folder);
  ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Shared", "Path", *folder + "/Shared"));
  ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Gradia", "ApplicationPath", *folder));
  suite.write("Global/ulm.ini",
              "[FileHeader]\r\nType=ULM_INI\r\nVersion=1.00\r\n"
              "[INSTRUMENT_CLASSES]\r\nList=OstraB/D,OstraE,Levra\r\n"
              "[INSTRUMENTS_OstraB/D]\r\nList=Model 6\r\n[INSTRUMENTS_Levra]\r\nList=Levra\r\n"
              "[COM]\r\nSelected=3\r\nCOM3=" + cls + "\r\n"
              "[" + std::string(stored == Stored::Current ? "CURRENTSETTINGS_" : "SETTINGS_") + cls +
              "]\r\nBaudrate=" + baud + "\r\nParity=1\r\nDatabits=8\r\n"
              "Endmark=CRLF\r\nStopbits=1\r\n");
}

void SimulatedOlderInstrument::startInstrument(const nlohmann::json& upload, const nlohmann::json& ascii) {
  std::filesystem::create_directories(internal.path() + "/CONF");
  nlohmann::json scenario = {{"endMark", "CRLF"}, {"abortReply", "?"}, {"conf137", 1}, {"wi13", "WI13+0000Model 6"}};
  // Top-level keys of ascii replace or join the defaults: loopback alone leaves all four standing.
  scenario.update(ascii);
  peer = std::make_unique<simulator::testing::InstrumentPeer>(upload, nlohmann::json{{"internal", internal.path()}, {"name", "OstraE"}},
                                                              scenario);
  // The terminal's path is the value's name and COM3 its data, which is why the destructor deletes
  // by path.
  ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, platform::serial::kSerialCommKey, peer->slavePath(),
                                              "COM3"));
}

int SimulatedOlderInstrument::count(const std::string& call) { return peer->count(call); }

bool SimulatedOlderInstrument::shown(unsigned id) const {
  const auto ids = prompt.shownIds();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace fenlo::testing

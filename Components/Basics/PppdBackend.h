#pragma once
// The remote access service of this platform: pppd. The devices are the modems and ISDN
// adapters of ModemLines.h, the entries the peers in the peers folder. Dialling runs
// "pppd call <entry> updetach linkname <name>": pppd stays in the foreground until the link
// is negotiated, so its exit 0 means the link is up; one that has not come up within the
// time-out is ended and the dial fails. A connection is up while pppd's pid file
// ("ppp-<name>.pid" in the run folder, pid then interface) names an interface that is up.
// A pppd is ended as poff ends it, with SIGTERM, which lets it end its connect script and
// let go of the modem; one still there after the stop grace is killed.

#include "Components/Basics/RasBackend.h"

#include <cstdint>
#include <memory>
#include <string>

struct PppdSettings {
  std::string program;                       // "" = pppd found on PATH
  std::string peersFolder = "/etc/ppp/peers";
  std::string runFolder = "/var/run";
  std::uint32_t linkUpTimeoutMs = 60000;     // on platform/process's clock
  std::uint32_t stopGraceMs = 5000;          // from SIGTERM to SIGKILL, on the same clock
};

std::unique_ptr<IRasBackend> MakePppdBackend(const PppdSettings& settings = {});

#pragma once
// The lines rinex-dump prints for RINEX 2 files: what `CRinexRaw` hands its listener.

#include <string>
#include <vector>

namespace rinexdump {

// Opens every path (converting open), reads them keeping every epoch and scans once:
//   header <kind> version <n> marker <name>
//   types <code> <code> ...                      (observation types of the marker)
//   epoch <yyyy mm dd hh mm ss.sssssss> flag <f> motion <m> clock <s> satellites <n>
//   obs <sat> <value lli strength>...            (one per satellite, in list order)
//   nav <sat> <mjd> <31 numbers>   glonass <slot> <mjd> <15 numbers>   met <mjd> <values>
//   status <code>   and   error <text> when the reader kept one.
std::vector<std::string> dumpRinexFiles(const std::vector<std::string>& paths);

}  // namespace rinexdump

/*
 * Turns the callbacks of CRinexRaw into lines of text. dumpRinexFiles registers a Printer that
 * holds a reference to its list of lines, then opens, reads and scans, going on only while the
 * status is 0. The Printer's methods append to that list as the reader calls them, so the lines
 * keep the order of the calls. The status line follows, and after it the error text if there is
 * one.
 */
#include "tools/rinex-dump/RinexDump.h"

#include "Components/Brevin/rinex/RinexRaw.h"
#include "platform/text/CrtFormat.h"

namespace rinexdump {
namespace {

using namespace RinexRaw;
using platform::text::crtFormat;

// Starts from G and lets the system change the letter. From kSystemOtherBase on, the letter itself
// is coded in the system: kSystemOtherBase + 'E' gives E. Numbers below 10 get a leading zero, as
// in G07.
std::string satelliteName(const _PRN& prn) {
  char letter = 'G';
  std::uint32_t number = prn.number;
  if (prn.system == kSystemGlonass) letter = 'R';
  if (prn.system == kSystemTransit) letter = 'T';
  if (prn.system >= kSystemOtherBase) letter = static_cast<char>(prn.system - kSystemOtherBase);
  // GPS numbers above 100 are shown under S with 100 taken off: 120 becomes S20, while 32 stays
  // G32.
  if (prn.system == kSystemGps && number > 100) {
    letter = 'S';
    number -= 100;
  }
  return crtFormat("%c%02u", letter, number);
}

// An unknown code gives "--" instead of nothing, so the types line keeps one word for each code.
const char* typeName(std::uint16_t code) {
  switch (code) {
    case kL1: return "L1";
    case kL2: return "L2";
    case kC1: return "C1";
    case kP1: return "P1";
    case kP2: return "P2";
    case kD1: return "D1";
    case kD2: return "D2";
    case kT1: return "T1";
    case kT2: return "T2";
    case kS1: return "S1";
    case kS2: return "S2";
    default: return "--";
  }
}

// Every callback returns 0. The list belongs to the caller and must outlive the Printer.
class Printer : public IRinexRawNotifications {
 public:
  explicit Printer(std::vector<std::string>& lines) : lines_(lines) {}

  int OnFileHeader(_CURRENCYTABLE* table, unsigned long&) override {
    header(*table);
    return 0;
  }
  int OnEpoch(_CURRENCYTABLE* table, unsigned short flags, unsigned long&) override {
    const _EPOCH& e = *table->epoch;
    // Bit 0 of flags puts the header and the observation types before the epoch line. A header
    // that OnFileHeader has already printed can therefore appear a second time.
    if (flags & 1) {
      header(*table);
      std::string types = "types";
      for (std::uint16_t code : e.types) types += std::string(" ") + typeName(code);
      lines_.push_back(types);
    }
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    double s = 0.0;
    e.time.GetAsDate(y, mo, d, h, mi, s);
    // %010.7f pads the seconds to two digits before the point, so 0 is printed as 00.0000000 and
    // the time columns keep their width.
    lines_.push_back(crtFormat("epoch %04d %02d %02d %02d %02d %010.7f flag %d motion %u clock %.9f satellites %zu", y,
                               mo, d, h, mi, s, e.flag, e.motion, e.clockOffset, e.satellites.size()));
    for (const auto& satellite : e.satellites) {
      std::string line = "obs " + satelliteName(satellite.prn);
      for (const auto& item : satellite.items) {
        line += crtFormat(" %.3f %u %u", item.value, item.lossOfLock, item.strength);
      }
      lines_.push_back(line);
    }
    return 0;
  }
  int OnNavigation(_CURRENCYTABLE* table, unsigned long&) override {
    header(*table);
    // std::get throws when the table holds another kind of record, so this callback relies on the
    // reader having filled in navigation records. The GLONASS and meteorological callbacks rely on
    // theirs in the same way.
    for (const auto& r : std::get<std::vector<_NAVIGATION_RECORD>>(table->data.records)) {
      std::string line = crtFormat("nav G%02u %.9f %.12e %.12e %.12e", r.satellite, r.timeOfClock, r.clockBias,
                                   r.clockDrift, r.clockDriftRate);
      for (double value : r.orbit) line += crtFormat(" %.12e", value);
      line += crtFormat(" %.12e", r.transmissionTime);
      lines_.push_back(line);
    }
    return 0;
  }
  int OnGlonassNavigation(_CURRENCYTABLE* table, unsigned long&) override {
    header(*table);
    for (const auto& r : std::get<std::vector<_GLONASS_RECORD>>(table->data.records)) {
      // The numbers follow the order of a RINEX GLONASS record: clock data, then position,
      // velocity and acceleration for each axis, closed by health, frequency number and age in
      // turn. The reference test compares word by word, so a changed order breaks it.
      lines_.push_back(crtFormat("glonass R%02u %.9f %.12e %.12e %.12e %.12e %.12e %.12e %.12e %.12e %.12e %.12e "
                                 "%.12e %.12e %.12e %.12e %.12e",
                                 r.slot, r.timeOfClock, r.clockBias, r.frequencyBias, r.messageFrameTime, r.x, r.vx,
                                 r.ax, r.health, r.y, r.vy, r.ay, r.frequencyNumber, r.z, r.vz, r.az, r.age));
    }
    return 0;
  }
  int OnMeteorlocical(_CURRENCYTABLE* table, unsigned long&) override {
    header(*table);
    for (const auto& r : std::get<std::vector<_METEOROLOCICAL_RECORD>>(table->data.records)) {
      std::string line = crtFormat("met %.9f", r.time);
      for (double value : r.values) line += crtFormat(" %.1f", value);
      lines_.push_back(line);
    }
    return 0;
  }

 private:
  // Adds one line for whichever header the variant holds, and none while it is empty.
  void header(const _CURRENCYTABLE& table) {
    std::visit(
        [&](const auto& record) {
          using T = std::decay_t<decltype(record)>;
          // The branches must be chosen at compile time: std::monostate has no versionType, and
          // markerName is read only from the two header types named below. Other headers print an
          // empty marker.
          if constexpr (std::is_same_v<T, std::monostate>) {
            return;
          } else {
            std::string marker;
            if constexpr (std::is_same_v<T, _OBSERVATION_HEADER> || std::is_same_v<T, _METEOROLOCICAL_HEADER>) {
              marker = record.markerName;
            }
            lines_.push_back(crtFormat("header %u version %d marker %s", record.versionType.kind,
                                       record.versionType.mainVersion, marker.c_str()));
          }
        },
        table.header.record);
  }

  std::vector<std::string>& lines_;
};

}  // namespace

std::vector<std::string> dumpRinexFiles(const std::vector<std::string>& paths) {
  std::vector<std::string> lines;
  CRinexRaw reader;
  Printer printer(lines);
  reader.Notifications(&printer);
  int status = reader.Open(paths);
  // A step that fails skips the later ones, and its own code is what the status line shows.
  if (status == 0) status = reader.Read(0);
  if (status == 0) status = reader.Scan(1, 0);
  // Added on success and failure alike, so the result is never empty; rinex-dump's main relies on
  // that when it looks at the last line.
  lines.push_back(crtFormat("status %d", status));
  if (!reader.GetErrorText().empty()) lines.push_back("error " + reader.GetErrorText());
  return lines;
}

}  // namespace rinexdump

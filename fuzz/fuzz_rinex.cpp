// RINEX 2 files of the four kinds, as text: the header of the first block, then every data
// line fed to the parser of the file's kind; then the same bytes as a file through CRinexRaw
// in both forms, with the epochs handed over by the scan. Every satellite of an epoch carries
// one value per type of the epoch.

#include "Components/Brevin/rinex/RinexHeaderRead.h"
#include "Components/Brevin/rinex/RinexNavMetRecords.h"
#include "Components/Brevin/rinex/RinexObservationRecords.h"
#include "Components/Brevin/rinex/RinexRaw.h"
#include "fuzz/FuzzWorkspace.h"

#include <string_view>

namespace {

using namespace RinexRaw;

// Passed to ObservationRecordParser as its sink, so the check runs from inside feedLine or finish.
// Markers and event header lines are accepted without a check.
struct Checker : ObservationRecordSink {
  void onEpoch(_EPOCH& epoch) override {
    for (const auto& satellite : epoch.satellites) {
      fuzz::require(satellite.items.size() == epoch.types.size(), "one value per type");
    }
  }
  void onNewMarker(std::int32_t, std::uint32_t) override {}
  void onEventHeaderLine(std::int32_t, std::string_view) override {}
};

struct Listener : IRinexRawNotifications {
  // Called back while Scan runs. The epoch pointer is required first because the loop dereferences
  // it.
  int OnEpoch(_CURRENCYTABLE* table, unsigned short, unsigned long&) override {
    fuzz::require(table->epoch != nullptr, "an epoch during OnEpoch");
    for (const auto& satellite : table->epoch->satellites) {
      fuzz::require(satellite.items.size() == table->epoch->types.size(), "one value per type");
    }
    return 0;
  }
};

void readAsFile(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput("input.21o", data, size);
  for (int mode : {0, 1}) {
    // A new reader for each mode keeps anything read in mode 0 from reaching mode 1. Open and Read
    // report success as 0, and a refusal in one mode still leaves the other to be tried.
    CRinexRaw reader;
    Listener listener;
    reader.Notifications(&listener);
    if (reader.Open(path, 0) != 0 || reader.Read(mode) != 0) continue;
    reader.Scan(1, 0);
  }
}

// Calls feed with each line after the header, without its line feed, and with the offset of the
// line's first byte in text. A carriage return stays in the line. Feed returns false to stop; text
// without the header's end mark feeds nothing.
template <typename Feed>
void eachDataLine(std::string_view text, Feed feed) {
  std::size_t at = text.find("END OF HEADER");
  if (at == std::string_view::npos) return;
  at = text.find('\n', at);
  // For "END OF HEADER\nAB\nC", at starts at 13, so "AB" is fed with offset 14 and "C" with offset
  // 17; then end is npos and the loop stops. A line feed as the last byte adds no empty line, but
  // blank lines in between are fed.
  while (at != std::string_view::npos && at + 1 < text.size()) {
    ++at;
    std::size_t end = text.find('\n', at);
    std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (!feed(line, at)) return;
    at = end;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  readAsFile(data, size);
  _FILEHEADER header;
  HeaderReaderState state;
  int status = 0;
  // Only the first 16384 bytes are offered as header, while the data lines are later taken from
  // the whole text. The state filled here goes on to the observation parser, so this call must
  // come first.
  if (!ReadHeader(text.substr(0, 16384), header, state, &status)) return 0;
  if (const auto* obs = std::get_if<_OBSERVATION_HEADER>(&header.record)) {
    Checker checker;
    ObservationRecordParser parser(*obs, state, checker);
    eachDataLine(text, [&](std::string_view line, std::size_t offset) { return parser.feedLine(line, offset); });
    // Runs even when feedLine stopped the walk early.
    parser.finish();
  } else if (const auto* nav = std::get_if<_NAVIGATION_HEADER>(&header.record)) {
    NavigationRecordParser parser(kNavigation, nav->versionType.mainVersion);
    eachDataLine(text, [&](std::string_view line, std::size_t) { return parser.feedLine(line); });
  } else if (const auto* glonass = std::get_if<_GLONASS_HEADER>(&header.record)) {
    NavigationRecordParser parser(kGlonass, glonass->versionType.mainVersion);
    eachDataLine(text, [&](std::string_view line, std::size_t) { return parser.feedLine(line); });
  } else if (const auto* met = std::get_if<_METEOROLOCICAL_HEADER>(&header.record)) {
    MeteorologicalRecordParser parser(met->meteoTypeList);
    // The result of feedLine is not used here; ended() is asked after each line and decides
    // whether the walk goes on.
    eachDataLine(text, [&](std::string_view line, std::size_t) {
      parser.feedLine(line);
      return !parser.ended();
    });
  }
  return 0;
}

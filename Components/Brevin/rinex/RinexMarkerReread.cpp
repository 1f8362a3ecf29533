/*
 * Parses part of an observation file a second time, from the offset of a known epoch line instead
 * of from the header. Both entry points feed lines to an ObservationRecordParser whose sink is a
 * small class defined here: one hands epochs to a listener up to the marker's last epoch, the
 * other takes one epoch and ignores later ones. The sink's own flag ends the feeding loop. Types
 * and grid interval must be set on the parser before the first line, because they depend on data
 * that lies before the offset.
 */
#include "Components/Brevin/rinex/RinexMarkerReread.h"

#include "Components/Brevin/rinex/RinexBlockLines.h"
#include "Components/Brevin/rinex/RinexHeaderRead.h"
#include "Components/Brevin/rinex/RinexObservationRecords.h"

#include <algorithm>

namespace RinexRaw {
namespace {

constexpr int kStopped = 9;
constexpr int kCannotRead = 3;
constexpr unsigned long kValueEndsMarker = 9;

class MarkerEpochs : public ObservationRecordSink {
 public:
  MarkerEpochs(_CURRENCYTABLE& marker, IRinexRawNotifications& listener, unsigned long& value)
      : marker_(marker),
        occupation_(std::get<_OCCUPATION>(marker.data.records)),
        header_(std::get<_OBSERVATION_HEADER>(marker.header.record)),
        listener_(listener),
        value_(value) {}

  ObservationRecordParser* parser = nullptr;
  const HeaderReaderState* state = nullptr;
  bool done = false;
  bool stopped = false;

  void onEpoch(_EPOCH& epoch) override {
    if (done) return;
    epoch.motion = occupation_.first.motion;
    // The end is found by the epoch line's file offset noted in the first pass, not by counting
    // epochs.
    const bool last = epoch.offset >= occupation_.lastOffset;
    // Bit 1 marks the first epoch and bit 2 the last, so a marker with a single epoch gets 3.
    const auto flags = static_cast<unsigned short>((delivered_ == 0 ? 1 : 0) | (last ? 2 : 0));
    // The pointer is valid only during the call, because the parser reuses this epoch object for
    // the next epoch line.
    marker_.epoch = &epoch;
    const int result = listener_.OnEpoch(&marker_, flags, value_);
    marker_.epoch = nullptr;
    ++delivered_;
    // Results 0 and 10 both go on. Any other result makes rereadMarker give 9, while a `value` of
    // 9 ends only this marker and still gives 0.
    if (result != 0 && result != 10) {
      stopped = true;
      done = true;
    } else if (last || value_ == kValueEndsMarker) {
      done = true;
    }
  }
  // The markers are delimited already: their events only pass over their lines.
  void onNewMarker(std::int32_t, std::uint32_t) override {}
  void onEventHeaderLine(std::int32_t flag, std::string_view line) override {
    if (flag != 4) return;
    // The parser and the caller share `state`, so the line is applied to a copy and the state
    // stays as it was.
    HeaderReaderState scratch = *state;
    applyEventHeaderLine(line, flag, header_, scratch);
    parser->setTypes(header_.observationTypeList);
  }

 private:
  _CURRENCYTABLE& marker_;
  const _OCCUPATION& occupation_;
  _OBSERVATION_HEADER header_;  // a copy: type changes met on the way apply to it alone
  IRinexRawNotifications& listener_;
  unsigned long& value_;
  std::size_t delivered_ = 0;
};

class OneEpoch : public ObservationRecordSink {
 public:
  explicit OneEpoch(_EPOCH& out) : out_(out) {}
  bool got = false;
  void onEpoch(_EPOCH& epoch) override {
    if (got) return;
    // Moving is possible because the parser builds its epoch anew at the next epoch line.
    out_ = std::move(epoch);
    got = true;
  }
  void onNewMarker(std::int32_t, std::uint32_t) override {}
  void onEventHeaderLine(std::int32_t, std::string_view) override {}

 private:
  _EPOCH& out_;
};

bool holds(const std::vector<std::uint16_t>& types, std::initializer_list<std::uint16_t> wanted) {
  return std::any_of(types.begin(), types.end(),
                     [&](std::uint16_t t) { return std::find(wanted.begin(), wanted.end(), t) != wanted.end(); });
}

}  // namespace

unsigned long epochMemoryEstimate(const std::vector<std::uint16_t>& types, std::uint32_t count) {
  const bool second = holds(types, {kL2, kP2});
  const bool extra = holds(types, {kC1, kD1, kD2});
  // Types with L2 and C1 belong to both groups, so 10 epochs give 24,960 bytes.
  const unsigned long each = second && extra ? 2496 : second ? 1216 : extra ? 1696 : 672;
  return each * count;
}

int rereadMarker(int fd, _CURRENCYTABLE& marker, const HeaderReaderState& state, IRinexRawNotifications& listener,
                 unsigned long& value) {
  const auto& occupation = std::get<_OCCUPATION>(marker.data.records);
  MarkerEpochs epochs(marker, listener, value);
  ObservationRecordParser parser(std::get<_OBSERVATION_HEADER>(marker.header.record), state, epochs);
  // Replaces the header's list that the constructor took, since the types may have differed at the
  // marker's first epoch.
  parser.setTypes(occupation.first.types);
  parser.setShortestIntervalMs(occupation.shortestIntervalMs);
  // The parser needs the sink at construction, so the sink gets its pointers afterwards, but
  // before the first line is fed.
  epochs.parser = &parser;
  epochs.state = &state;
  RinexBlockLines lines(fd, occupation.firstOffset);
  std::string_view line;
  std::uint64_t offset = 0;
  while (!epochs.done && lines.next(line, offset) && parser.feedLine(line, offset)) {
  }
  // At the end of the file this can still deliver the last epoch, and so set `done`, when its
  // trailing blank value lines were left out.
  if (!epochs.done && parser.status() == 0 && !lines.failed()) parser.finish();
  if (epochs.stopped) return kStopped;
  if (parser.status() != 0) return parser.status();
  if (lines.failed() || !epochs.done) return kCannotRead;
  return 0;
}

}  // namespace RinexRaw

namespace RinexRaw {

int readEpochAt(int fd, std::uint64_t offset, const _OBSERVATION_HEADER& header, const HeaderReaderState& state,
                const std::vector<std::uint16_t>& types, double shortestIntervalMs, _EPOCH& epoch,
                std::uint32_t& errorCode, std::string& errorText) {
  OneEpoch one(epoch);
  ObservationRecordParser parser(header, state, one);
  parser.setTypes(types);
  parser.setShortestIntervalMs(shortestIntervalMs);
  RinexBlockLines lines(fd, offset);
  std::string_view line;
  std::uint64_t at = 0;
  while (!one.got && lines.next(line, at) && parser.feedLine(line, at)) {
  }
  if (!one.got && parser.status() == 0 && !lines.failed()) parser.finish();
  errorCode = parser.errorCode();
  errorText = parser.errorText();
  if (parser.status() != 0) return parser.status();
  return one.got && !lines.failed() ? 0 : kCannotRead;
}

}  // namespace RinexRaw

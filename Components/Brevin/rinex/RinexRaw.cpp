/*
 * Reads RINEX files in steps that callers take in order: Open sorts a file into one of four slots
 * by its type character, Read parses the header and data of the opened files, and Scan reports the
 * contents to the listener. Observation data becomes a list of markers, either with all epochs or
 * in a summary form whose epochs are parsed again from the file during Scan. A shared status
 * carries the first error through these steps and makes later ones return early. Most failures
 * while reading release the contents of all slots.
 */
#include "Components/Brevin/rinex/RinexRaw.h"

#include "Components/Brevin/rinex/RinexBlockLines.h"
#include "Components/Brevin/rinex/RinexHeaderRead.h"
#include "Components/Brevin/rinex/RinexLineEndCopy.h"
#include "Components/Brevin/rinex/RinexMarkerReread.h"
#include "maker/qv32220/Qv32220.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/RegularFile.h"
#include "platform/fs/TempFolder.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/NameSeparators.h"

#include <sys/stat.h>
#include <unistd.h>

namespace RinexRaw {
namespace {

// The end of the header must be found within this many bytes from the start of the file.
constexpr std::size_t kFirstBlock = 16384;
// These index tables_, paths_ and names_ alike.
constexpr std::size_t kObs = 0, kNav = 1, kMet = 2, kGlo = 3;

int slotOfKindCharacter(char c) {
  switch (c) {
    case 'O':
    // Compact RINEX has this letter in the same column, and it holds observations too.
    case 'C': return kObs;
    case 'N': return kNav;
    case 'M': return kMet;
    case 'G': return kGlo;
    default: return -1;
  }
}

std::string firstBlockOf(const std::string& path, bool* ok) {
  int fd = -1;
  std::uint64_t size = 0;
  *ok = false;
  if (!platform::fs::openRegularFile(path, fd, size)) return {};
  std::string block(kFirstBlock, '\0');
  std::size_t got = 0;
  // read may return fewer bytes than asked for, so it is repeated until the block is full or the
  // file ends. A call interrupted by a signal is tried again.
  while (got < block.size()) {
    ssize_t n = read(fd, block.data() + got, block.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  // A short file leaves a shorter block, without the zero bytes that filled it.
  block.resize(got);
  *ok = true;
  return block;
}

bool exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Where the data begins: the line after "END OF HEADER", else after the first blank line.
std::size_t dataStartOf(const std::string& text) {
  std::size_t end = text.find("END OF HEADER");
  if (end == std::string::npos || end > kFirstBlock) {
    end = text.find("\n\n");
    std::size_t crlf = text.find("\r\n\r\n");
    // Skipping the first line end puts the search below on the blank line itself, so the data
    // starts after it. The earlier of the two kinds of blank line is taken.
    if (crlf != std::string::npos && (end == std::string::npos || crlf < end)) end = crlf + 2;
    if (end == std::string::npos || end > kFirstBlock) return std::string::npos;
  }
  std::size_t lineEnd = text.find('\n', end);
  // If the last header line has no line end, the data starts at the end of the text and is empty.
  return lineEnd == std::string::npos ? text.size() : lineEnd + 1;
}

// Collects the epochs of an observation file into markers.
class MarkerBuilder : public ObservationRecordSink {
 public:
  MarkerBuilder(std::vector<_CURRENCYTABLE>& markers, HeaderReaderState& state, bool summaryForm,
                IRinexRawNotifications* listener, int& status, int fd)
      : markers_(markers), state_(state), summaryForm_(summaryForm), listener_(listener), status_(status), fd_(fd) {}

  ObservationRecordParser* parser = nullptr;
  // A last epoch that could not be read again (summary form): its status and first error.
  int closeStatus = 0;
  std::uint32_t closeErrorCode = 0;
  std::string closeErrorText;

  // Both accessors mean the newest marker. They need a list that is not empty, and their
  // references must not be used after another marker is appended.
  _OBSERVATION_HEADER& header() { return std::get<_OBSERVATION_HEADER>(markers_.back().header.record); }
  _OCCUPATION& occupation() { return std::get<_OCCUPATION>(markers_.back().data.records); }

  // Form 1 keeps every epoch; form 2 the first, the last and their count.
  void onEpoch(_EPOCH& epoch) override {
    epoch.motion = motion_;
    // Motion 3 marks only the first epoch of a marker that began moving; the rest move.
    if (motion_ == kFirstEpochMoving) motion_ = kMoving;
    _OCCUPATION& held = occupation();
    if (!summaryForm_) {
      held.epochs.push_back(epoch);
      return;
    }
    if (held.count++ == 0) {
      // Copied, not moved, because the same epoch also becomes `last` below. A marker with one
      // epoch thus has its values in both places.
      held.first = epoch;
      held.firstOffset = epoch.offset;
      // A second reading that starts from this epoch needs the interval known here to arrive at
      // the same grid.
      held.shortestIntervalMs = parser->shortestIntervalMs();
      // The epochs after the first are only counted: the last one's values are read
      // again when its marker ends.
      parser->setValuesWanted(false);
    }
    held.lastOffset = epoch.offset;
    lastIntervalMs_ = parser->shortestIntervalMs();
    held.last = std::move(epoch);
  }
  // The end of the current marker (summary form): its last epoch gets its values.
  void closeMarker() {
    if (!summaryForm_) return;
    // Done before the early returns, so that the next marker's first epoch gets its values
    // whatever happens to this one.
    parser->setValuesWanted(true);
    _OCCUPATION& held = occupation();
    // With a single epoch, `last` already has its values. After a failure no further marker is
    // read again, and the first error is kept.
    if (held.count < 2 || closeStatus != 0) return;
    _EPOCH last;
    closeStatus = readEpochAt(fd_, held.lastOffset, header(), state_, held.last.types, lastIntervalMs_, last,
                              closeErrorCode, closeErrorText);
    if (closeStatus != 0) return;
    // The parser does not set the motion, so it is carried over from the epoch counted in the
    // first pass.
    last.motion = held.last.motion;
    held.last = std::move(last);
  }
  void onNewMarker(std::int32_t flag, std::uint32_t motion) override {
    // While the current marker has no epochs, an event adds no marker but only sets the motion of
    // this one. Flag 2 then gives motion 3 for its first epoch.
    if (summaryForm_ && occupation().count == 0) {
      motion_ = flag == 2 ? kFirstEpochMoving : motion;
      return;
    }
    // Must come before the new marker is appended, since it works on the last one in the list.
    closeMarker();
    _CURRENCYTABLE next;
    next.hasHeader = true;
    // In summary form the new marker starts from the header of the marker before it, otherwise
    // from that of the first. Its own event lines then change this copy.
    next.header = summaryForm_ ? markers_.back().header : markers_.front().header;
    next.hasData = true;
    next.data.kind = kObservation;
    _OCCUPATION occupation;
    occupation.summary = summaryForm_;
    next.data.records = std::move(occupation);
    markers_.push_back(std::move(next));
    motion_ = motion;
  }
  void onEventHeaderLine(std::int32_t flag, std::string_view line) override {
    applyEventHeaderLine(line, flag, header(), state_);
    // The parser keeps its own type list, so a change in the header has to be passed on to it.
    if (flag == 4 && parser) parser->setTypes(header().observationTypeList);
  }
  void onKinematic() override {
    if (!listener_) return;
    int result = listener_->OnKinematikObservation();
    // The stop is only noted here. Parsing runs on, and readFile returns the status at its end.
    if (result != 0 && result != 10 && status_ == 0) status_ = CRinexRaw::kStopped;
  }

 private:
  std::vector<_CURRENCYTABLE>& markers_;
  HeaderReaderState& state_;
  bool summaryForm_;
  IRinexRawNotifications* listener_;
  int& status_;
  int fd_;
  std::uint32_t motion_ = kStatic;
  double lastIntervalMs_ = 1000.0;
};

void appendText(std::string& out, const std::string& text) {
  out += text;
  // The zero byte keeps neighbouring texts apart, so "AB" with "C" and "A" with "BC" give
  // different bytes.
  out += '\0';
}

// A fixed serialisation of what identifies a marker: equal header and summary, equal bytes.
std::string markerImage(const _CURRENCYTABLE& marker) {
  std::string out;
  if (const auto* h = std::get_if<_OBSERVATION_HEADER>(&marker.header.record)) {
    appendText(out, h->markerName);
    appendText(out, h->markerNumber);
    appendText(out, h->antennaNumber);
    appendText(out, h->antennaType);
    appendText(out, h->receiverType);
    // Seventeen significant digits are enough to tell any two different doubles apart.
    out += platform::text::crtFormat("%.17g %.17g %.17g %.17g %.17g %.17g %u %.17g %.17g|", h->approxX, h->approxY,
                                     h->approxZ, h->antennaHeight, h->antennaEast, h->antennaNorth,
                                     h->observationTypes, h->interval, h->firstObs.time);
  }
  if (const auto* o = std::get_if<_OCCUPATION>(&marker.data.records)) {
    // Both forms supply first epoch, last epoch and count, so the form itself does not enter the
    // image. A marker without epochs gets zeros for its times.
    const _EPOCH* first = o->summary ? &o->first : (o->epochs.empty() ? nullptr : &o->epochs.front());
    const _EPOCH* last = o->summary ? &o->last : (o->epochs.empty() ? nullptr : &o->epochs.back());
    std::uint32_t count = o->summary ? o->count : static_cast<std::uint32_t>(o->epochs.size());
    out += platform::text::crtFormat("%u %.17g %.17g", count, first ? first->time.GetAsMjd() : 0.0,
                                     last ? last->time.GetAsMjd() : 0.0);
  }
  return out;
}

// The reader's notification slots as a listener, for the parts of Scan that take one.
class SlotListener : public IRinexRawNotifications {
 public:
  explicit SlotListener(CRinexRaw& reader) : reader_(reader) {}
  int OnFileHeader(_CURRENCYTABLE* t, unsigned long& v) override { return reader_.OnFileHeader(t, v); }
  int OnSite(_CURRENCYTABLE* t, unsigned long& v) override { return reader_.OnSite(t, v); }
  int OnEpochs(unsigned long c, unsigned long b, unsigned long& v) override { return reader_.OnEpochs(c, b, v); }
  int OnEpoch(_CURRENCYTABLE* t, unsigned short f, unsigned long& v) override { return reader_.OnEpoch(t, f, v); }
  int OnKinematikObservation() override { return reader_.OnKinematikObservation(); }
  int OnFinishObservations(unsigned long& v) override { return reader_.OnFinishObservations(v); }
  int OnNavigation(_CURRENCYTABLE* t, unsigned long& v) override { return reader_.OnNavigation(t, v); }
  int OnMeteorlocical(_CURRENCYTABLE* t, unsigned long& v) override { return reader_.OnMeteorlocical(t, v); }
  int OnGlonassNavigation(_CURRENCYTABLE* t, unsigned long& v) override { return reader_.OnGlonassNavigation(t, v); }

 private:
  CRinexRaw& reader_;
};

}  // namespace

int CRinexRaw::setStatus(int status) {
  // Zero resets the status at any time, but an error replaces only success or kNothingOpened. The
  // result is therefore the status now held, which can be an earlier error than the one passed in.
  if (status == 0 || status_ == 0 || status_ == kNothingOpened) status_ = status;
  return status_;
}

void CRinexRaw::noteError(std::uint32_t code, const std::string& text) {
  // Keeps the first error that has a text, so the order in which callers report errors matters.
  // Read clears it again.
  if (errorText_.empty() && !text.empty()) {
    errorCode_ = code;
    errorText_ = text;
  }
}

void CRinexRaw::release(std::size_t slot) {
  // The slot's path stays, so a file that was opened can still be read after this. releaseKind
  // drops the path as well.
  tables_[slot] = {};
  if (slot == kObs) {
    markers_.clear();
    markerCrcs_.clear();
  }
}

void CRinexRaw::releaseKind(std::size_t slot) {
  release(slot);
  paths_[slot].clear();
}

void CRinexRaw::ReleaseContents() {
  for (std::size_t slot = 0; slot < 4; ++slot) release(slot);
  Close();
}

void CRinexRaw::Release() {
  ReleaseContents();
  // The object must have been created with new, and must not be used after this call.
  delete this;
}

int CRinexRaw::Close() {
  for (auto& path : paths_) path.clear();
  return 0;
}

int CRinexRaw::IsCnxFormat(const std::string& path) {
  if (path.empty()) return 0;
  bool ok = false;
  const std::string block = firstBlockOf(path, &ok);
  // A file that cannot be opened gives 0, the same as one in another format.
  return ok ? IsCnxFormatHeader(block) : 0;
}

int CRinexRaw::IsCnxFormatHeader(std::string_view text) {
  return text.find("CRINEX VERS") != std::string_view::npos ? 1 : 0;
}

int CRinexRaw::IsObsFormatHeader(std::string_view text) {
  return text.find("OBSERVATION DATA") != std::string_view::npos ? 1 : 0;
}

int CRinexRaw::OnFileHeader(_CURRENCYTABLE* table, unsigned long& value) {
  // Without a listener this and the functions below give 0, which Scan takes as a request to go
  // on.
  return listener_ ? listener_->OnFileHeader(table, value) : 0;
}
int CRinexRaw::OnSite(_CURRENCYTABLE* table, unsigned long& value) {
  return listener_ ? listener_->OnSite(table, value) : 0;
}
int CRinexRaw::OnEpoch(_CURRENCYTABLE* table, unsigned short flags, unsigned long& value) {
  return listener_ ? listener_->OnEpoch(table, flags, value) : 0;
}
int CRinexRaw::OnEpochs(unsigned long count, unsigned long bytes, unsigned long& value) {
  return listener_ ? listener_->OnEpochs(count, bytes, value) : 0;
}
int CRinexRaw::OnKinematikObservation() { return listener_ ? listener_->OnKinematikObservation() : 0; }
int CRinexRaw::OnFinishObservations(unsigned long& value) {
  return listener_ ? listener_->OnFinishObservations(value) : 0;
}
int CRinexRaw::OnNavigation(_CURRENCYTABLE* table, unsigned long& value) {
  return listener_ ? listener_->OnNavigation(table, value) : 0;
}
int CRinexRaw::OnMeteorlocical(_CURRENCYTABLE* table, unsigned long& value) {
  return listener_ ? listener_->OnMeteorlocical(table, value) : 0;
}
int CRinexRaw::OnGlonassNavigation(_CURRENCYTABLE* table, unsigned long& value) {
  return listener_ ? listener_->OnGlonassNavigation(table, value) : 0;
}

int CRinexRaw::Open(const std::vector<std::string>& paths) {
  int result = kCannotOpen;
  // Each call resets the status, so the result tells only about the last path. An empty list gives
  // kCannotOpen.
  for (const auto& path : paths) result = Open(path);
  return result;
}

int CRinexRaw::Open(const std::string& path, int convert) {
  status_ = 0;
  const std::size_t slash = platform::text::findLastNameSeparator(path);
  std::string directory = slash == std::string::npos ? std::string{} : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  bool ok = false;
  std::string block = firstBlockOf(path, &ok);
  if (!ok) return setStatus(kCannotOpen);
  std::size_t version = block.find("RINEX VERSION / TYPE");
  // The type character stands at index 20, so the block must be longer than that before it is
  // looked at.
  int slot = version == std::string::npos || block.size() <= 20 ? -1 : slotOfKindCharacter(block[20]);
  if (slot < 0) return setStatus(kNotRinex);
  std::string effective = path;
  std::string converted;
  if (convert) {
    if (IsCnxFormatHeader(block)) {
      const std::string temporary = platform::fs::tryProcessTempFolder(nullptr);
      if (temporary.empty()) return setStatus(kCannotOpen);
      // Nothing is expanded here. The plain form of a compact file must already lie in the
      // temporary folder under its name with ".rco" added, or opening fails.
      effective = temporary + "/" + (name.empty() ? std::string("TmpRnx") : name) + ".rco";
      if (!exists(effective)) return setStatus(kCannotOpen);
      converted = effective;
    } else if (!hasCrLfLineEnds(block)) {
      std::string error;
      effective = lineEndCopy(path, &error);
      if (effective.empty()) return setStatus(kCannotOpen);
      // Only an observation file's copy is remembered, because Path and RinexObsFilename report on
      // that kind alone.
      if (IsObsFormatHeader(block)) converted = effective;
    }
  }
  // Reached only when all checks have passed, so a failed Open leaves the slot's earlier contents
  // in place.
  release(static_cast<std::size_t>(slot));
  directory_ = directory;
  names_[slot] = name;
  paths_[slot] = effective;
  if (slot == kObs) converted_ = converted;
  return status_;
}

int CRinexRaw::Read(int mode) {
  errorText_.clear();
  errorCode_ = 0;
  // With no path waiting, the status as it stands is the result.
  int result = status_;
  for (std::size_t slot = 0; slot < 4; ++slot) {
    if (paths_[slot].empty()) continue;
    result = readFile(slot, mode);
    // A file is read once for each Open, so a second Read does not parse it again.
    paths_[slot].clear();
  }
  return result;
}

namespace {

// An open file closed on every way out.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor a second time, perhaps after its number was given to
  // another file.
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The first block of an open file (the header's part of it), read from offset 0.
bool readFirstBlock(int fd, std::string& block) {
  block.assign(kFirstBlock, '\0');
  std::size_t got = 0;
  while (got < block.size()) {
    // pread takes its offset as an argument and leaves the descriptor's own position unchanged.
    const ssize_t n = ::pread(fd, block.data() + got, block.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  block.resize(got);
  return true;
}

}  // namespace

int CRinexRaw::readFile(std::size_t slot, int mode) {
  // Once one file has failed, the files in later slots are not read.
  if (status_ != 0) return status_;
  int fd = -1;
  std::uint64_t size = 0;
  if (!platform::fs::openRegularFile(paths_[slot], fd, size)) {
    ReleaseContents();
    return setStatus(kCannotRead);
  }
  // From here on each return closes the file.
  FileDescriptor file(fd);
  std::string text;
  if (size == 0 || !readFirstBlock(fd, text) || text.empty()) {
    ReleaseContents();
    return setStatus(kCannotRead);
  }
  HeaderReaderState state;
  int headerStatus = kCannotRead;
  _FILEHEADER header;
  if (!ReadHeader(text, header, state, &headerStatus)) {
    ReleaseContents();
    return setStatus(headerStatus);
  }
  const std::size_t dataStart = dataStartOf(text);
  if (dataStart == std::string::npos) {
    ReleaseContents();
    return setStatus(kCannotRead);
  }
  // The header is parsed and the data comes through RinexBlockLines, so the block's memory is
  // given back first.
  text.clear();
  text.shrink_to_fit();
  fileHeader_ = header;
  _CURRENCYTABLE& table = tables_[slot];
  table = {};
  table.hasHeader = true;
  table.header = header;
  table.hasData = true;
  table.data.kind = header.kind;
  RinexBlockLines lines(fd, dataStart);
  std::string_view line;
  std::uint64_t offset = 0;
  bool ok = true;
  if (header.kind == kObservation) {
    markers_.clear();
    _CURRENCYTABLE first = table;
    _OCCUPATION occupation;
    // Any mode other than 0 selects the summary form.
    occupation.summary = mode != 0;
    first.data.records = occupation;
    markers_.push_back(first);
    SlotListener slots(*this);
    MarkerBuilder builder(markers_, state, mode != 0, &slots, status_, fd);
    ObservationRecordParser parser(std::get<_OBSERVATION_HEADER>(header.record), state, builder);
    // The builder needs the parser for its interval and types, and the parser needs the builder as
    // its sink, so this link is made after both exist.
    builder.parser = &parser;
    while (lines.next(line, offset) && parser.feedLine(line, offset)) {
    }
    // Must come before closeMarker, since it can still deliver the file's last epoch, which
    // closeMarker then reads again with its values.
    parser.finish();
    if (parser.status() == 0 && !lines.failed()) builder.closeMarker();
    // The parser's error goes first because noteError keeps only the first text.
    noteError(parser.errorCode(), parser.errorText());
    noteError(builder.closeErrorCode, builder.closeErrorText);
    if (parser.status() != 0 || lines.failed() || builder.closeStatus != 0) {
      ReleaseContents();
      return setStatus(parser.status() != 0 ? parser.status() : builder.closeStatus != 0 ? builder.closeStatus
                                                                                        : kCannotRead);
    }
    // Read clears paths_ after this, but Scan has to open the file again for markers in summary
    // form.
    obsPath_ = paths_[slot];
    obsState_ = state;
    // The epochs live in markers_. The table gets an empty occupation, so its data still has the
    // observation type.
    table.data.records = _OCCUPATION{};
  } else if (header.kind == kMeteorological) {
    MeteorologicalRecordParser parser(std::get<_METEOROLOCICAL_HEADER>(header.record).meteoTypeList);
    while (!parser.ended() && lines.next(line, offset)) parser.feedLine(line);
    table.data.records = std::move(parser.records);
  } else {
    // The main version decides whether a GPS record has 7 or 8 lines.
    const std::int32_t version = header.kind == kNavigation
                                     ? std::get<_NAVIGATION_HEADER>(header.record).versionType.mainVersion
                                     : std::get<_GLONASS_HEADER>(header.record).versionType.mainVersion;
    NavigationRecordParser parser(header.kind, version);
    while (ok && !parser.ended() && lines.next(line, offset)) ok = parser.feedLine(line);
    noteError(parser.errorCode(), parser.errorText());
    if (!ok) {
      ReleaseContents();
      return setStatus(parser.status());
    }
    if (header.kind == kNavigation) {
      table.data.records = std::move(parser.gps);
    } else {
      table.data.records = std::move(parser.glonass);
    }
  }
  // To the loops above a read error looks like the end of the file, so it is checked here before
  // the records are accepted.
  if (lines.failed()) {
    ReleaseContents();
    return setStatus(kCannotRead);
  }
  return status_;
}

// Pass 0 reports the sites of summarised markers, and pass 1 hands over epochs, from memory or
// from the file. Navigation and meteorological tables are reported in either case.
int CRinexRaw::Scan(unsigned short pass, unsigned long value) {
  if (status_ != 0) {
    int status = status_;
    ReleaseContents();
    return status;
  }
  auto stopped = [&](int result) {
    // For OnSite and OnEpoch, 10 goes on just as 0 does. The other notifications in this function
    // stop at anything but 0.
    if (result == 0 || result == 10) return false;
    setStatus(kStopped);
    return true;
  };
  SlotListener listener(*this);
  if (!markers_.empty()) {
    // Event lines may have changed the first marker's header during reading, so the table takes
    // over that newer state.
    tables_[kObs].header = markers_.front().header;
    tables_[kObs].hasHeader = true;
  }
  if (tables_[kObs].hasHeader && listener.OnFileHeader(&tables_[kObs], value) != 0) return setStatus(kStopped);
  if (IsObsDataAvailable()) {
    // The list is built anew by each scan and holds only markers that were not omitted, so its
    // positions can differ from marker indexes.
    markerCrcs_.clear();
    const bool summaries = !markers_.empty() && std::get<_OCCUPATION>(markers_.front().data.records).summary;
    if (pass == 1 && summaries && !scanSummarisedMarkers(listener, value)) return status_;
    for (auto& marker : markers_) {
      // Bit 1 of the flags marks an omitted marker, which OmitMarker sets and IncludeMarker
      // clears.
      if (marker.flags & 1u) continue;
      auto& occupation = std::get<_OCCUPATION>(marker.data.records);
      if (pass == 1 && !summaries) {
        for (std::size_t i = 0; i < occupation.epochs.size(); ++i) {
          marker.epoch = &occupation.epochs[i];
          // Three epochs get the flags 1, 0 and 2, while a single epoch gets 3.
          unsigned short flags = static_cast<unsigned short>((i == 0 ? 1 : 0) | (i + 1 == occupation.epochs.size() ? 2 : 0));
          int result = listener.OnEpoch(&marker, flags, value);
          marker.epoch = nullptr;
          if (stopped(result)) return status_;
        }
      } else if (pass == 0 && summaries) {
        noteMarkerCrc(marker);
        if (stopped(listener.OnSite(&marker, value))) return status_;
      }
    }
    if (listener.OnFinishObservations(value) != 0) return setStatus(kStopped);
  }
  if (IsNavDataAvailable() && listener.OnNavigation(&tables_[kNav], value) != 0) return setStatus(kStopped);
  if (IsGlonassNavDataAvailable() && listener.OnGlonassNavigation(&tables_[kGlo], value) != 0) {
    return setStatus(kStopped);
  }
  if (IsMeteoDataAvailable() && listener.OnMeteorlocical(&tables_[kMet], value) != 0) return setStatus(kStopped);
  return status_;
}

void CRinexRaw::noteMarkerCrc(_CURRENCYTABLE& marker) {
  const std::string image = markerImage(marker);
  marker.crc = Qv32CrcMemory(image.data(), static_cast<unsigned long>(image.size()), 0);
  markerCrcs_.push_back(marker.crc);
}

// Takes each marker through OnSite, OnEpochs with a memory estimate, and then its epochs read
// again from the file. When it gives false, the status has been set and Scan ends.
bool CRinexRaw::scanSummarisedMarkers(IRinexRawNotifications& listener, unsigned long& value) {
  int fd = -1;
  std::uint64_t size = 0;
  if (obsPath_.empty() || !platform::fs::openRegularFile(obsPath_, fd, size)) {
    setStatus(kCannotOpen);
    return false;
  }
  FileDescriptor file(fd);
  if (size == 0) {
    setStatus(kCannotRead);
    return false;
  }
  for (auto& marker : markers_) {
    if (marker.flags & 1u) continue;
    const auto& occupation = std::get<_OCCUPATION>(marker.data.records);
    noteMarkerCrc(marker);
    const int site = listener.OnSite(&marker, value);
    // Here 10 passes over this marker only; its checksum is already noted.
    if (site == 10) continue;
    if (site != 0) {
      setStatus(kStopped);
      return false;
    }
    if (occupation.count == 0) {
      setStatus(kBadRecord);
      return false;
    }
    const auto& types = std::get<_OBSERVATION_HEADER>(marker.header.record).observationTypeList;
    if (listener.OnEpochs(occupation.count, epochMemoryEstimate(types, occupation.count), value) != 0) {
      setStatus(kStopped);
      return false;
    }
    // The listener ends a marker by setting this to 9. A 9 left from an earlier call would end
    // this marker after its first epoch.
    value = 0;
    const int status = rereadMarker(fd, marker, obsState_, listener, value);
    if (status != 0) {
      setStatus(status);
      return false;
    }
  }
  return true;
}

int CRinexRaw::NumberOfMarkers(int which) const {
  if (status_ != 0) return 0;
  // With five markers of which two are omitted, `which` 1 gives 3, 2 gives 2, and other values
  // give 5.
  int omitted = 0;
  for (const auto& marker : markers_) omitted += (marker.flags & 1u) ? 1 : 0;
  if (which == 1) return static_cast<int>(markers_.size()) - omitted;
  if (which == 2) return omitted;
  return static_cast<int>(markers_.size());
}

_CURRENCYTABLE& CRinexRaw::GetCurrency(int index) {
  if (markers_.empty()) {
    // Reset on each call, so changes a caller made to the placeholder do not show up later.
    emptyTable_ = {};
    return emptyTable_;
  }
  // An index outside the list is drawn to the nearest end, so callers get a marker but no sign
  // that the index was wrong.
  if (index < 0) return markers_.front();
  if (static_cast<std::size_t>(index) >= markers_.size()) return markers_.back();
  return markers_[static_cast<std::size_t>(index)];
}

int CRinexRaw::IncludeMarker(int index) {
  if (status_ == 0 && index >= 0 && static_cast<std::size_t>(index) < markers_.size()) {
    // An index out of range is ignored, and the result is 0 either way.
    markers_[static_cast<std::size_t>(index)].flags &= ~1u;
  }
  return 0;
}

int CRinexRaw::OmitMarker(int index) {
  if (status_ == 0 && index >= 0 && static_cast<std::size_t>(index) < markers_.size()) {
    markers_[static_cast<std::size_t>(index)].flags |= 1u;
  }
  return 0;
}

unsigned long CRinexRaw::MarkerCRC(int index) const {
  // The index counts the markers noted by the last scan. Zero is returned for a position that was
  // not noted.
  if (index < 0 || static_cast<std::size_t>(index) >= markerCrcs_.size()) return 0;
  return markerCrcs_[static_cast<std::size_t>(index)];
}

const std::string& CRinexRaw::Path(int converted) const {
  // The copy may have been deleted since Open, in which case the original folder is given.
  if (converted && !converted_.empty() && exists(converted_)) {
    // The result is kept in a member so that a reference can be returned. The next such call
    // overwrites it.
    pathResult_ = converted_.substr(0, converted_.find_last_of('/') + 1);
    return pathResult_;
  }
  return directory_;
}

const std::string& CRinexRaw::RinexObsFilename(int converted) const {
  if (converted && !converted_.empty() && exists(converted_)) {
    // If there is no slash, find_last_of gives npos, adding 1 wraps to 0, and the whole text is
    // the name.
    nameResult_ = converted_.substr(converted_.find_last_of('/') + 1);
    return nameResult_;
  }
  return names_[kObs];
}

const std::string& CRinexRaw::RinexFilename(int converted) const {
  // The observation file's name comes first, and `converted` matters only for that one.
  if (!names_[kObs].empty()) return RinexObsFilename(converted);
  if (!names_[kNav].empty()) return names_[kNav];
  return names_[kMet];
}

}  // namespace RinexRaw

#include "Components/Brevin/qc/QCConversionState.h"

#include "Components/Basics/LittleEndian.h"
#include "platform/fs/AtomicSave.h"

#include <cstring>
#include <vector>

namespace le = basics::le;

namespace {

// Far above any state: thousands of ephemerides and a day of statistics stay below 1 MiB.
constexpr std::size_t kMaxStateBytes = std::size_t{64} << 20;

void putU32(std::string& out, std::uint32_t value) {
  unsigned char bytes[4];
  le::putU32(bytes, value);
  out.append(reinterpret_cast<const char*>(bytes), 4);
}

void putRaw(std::string& out, const void* value, std::size_t size) {
  out.append(static_cast<const char*>(value), size);
}

template <typename Block>
void putBlock(std::string& out, const Block& block) {
  std::string bytes(block.GetSize(), '\0');
  block.Save(reinterpret_cast<unsigned char*>(bytes.data()));
  out += bytes;
}

// Reads the fields back to back, refusing to go past the end.
class Reader {
 public:
  explicit Reader(const std::string& bytes)
      : at_(reinterpret_cast<const unsigned char*>(bytes.data())), left_(bytes.size()) {}

  bool u32(std::uint32_t& value) {
    if (left_ < 4) return false;
    value = le::getU32(at_);
    skip(4);
    return true;
  }
  bool raw(void* value, std::size_t size) {
    if (left_ < size) return false;
    std::memcpy(value, at_, size);
    skip(size);
    return true;
  }
  bool text(CString& value) {
    const void* end = std::memchr(at_, 0, left_);
    if (!end) return false;
    const std::size_t length = static_cast<const unsigned char*>(end) - at_;
    value.assign(reinterpret_cast<const char*>(at_), length);
    skip(length + 1);
    return true;
  }
  // Blocks that tell how many bytes they took.
  template <typename Block>
  bool consumed(Block& block) {
    std::size_t used = 0;
    if (!block.Load(at_, left_, &used)) return false;
    skip(used);
    return true;
  }
  template <typename Block>
  bool listed(Block& block) {
    std::size_t used = 0;
    if (!block.Load(at_, left_, nullptr, &used)) return false;
    skip(used);
    return true;
  }
  bool statistics(QCAccumulatedStatistics& block) {
    if (!block.Load(at_, left_)) return false;
    skip(block.GetSize());
    return true;
  }
  bool track(CQrdTrack& track) {
    if (!track.Load(at_, left_)) return false;
    skip(track.GetSize());
    return true;
  }
  bool counters(IQrdRead& reader, std::string& image) {
    if (!reader.Load(at_, left_)) return false;
    const std::size_t size = reader.GetSize();
    if (size > left_) return false;
    image.assign(reinterpret_cast<const char*>(at_), size);
    skip(size);
    return true;
  }
  bool done() const { return left_ == 0; }

 private:
  void skip(std::size_t count) {
    at_ += count;
    left_ -= count;
  }
  const unsigned char* at_;
  std::size_t left_;
};

std::string countersOf(IQrdRead& reader) {
  std::string image(reader.GetSize(), '\0');
  reader.Save(reinterpret_cast<unsigned char*>(image.data()));
  return image;
}

}  // namespace

std::string CQCConversionState::Save(IQrdRead& counters) const {
  std::string out;
  putU32(out, kVersion);
  putU32(out, startWeek);
  putU32(out, startMs);
  putU32(out, endWeek);
  putU32(out, endMs);
  putU32(out, sourceCount);
  putBlock(out, sources);
  unsigned char mask[2];
  le::putU16(mask, observationMask);
  putRaw(out, mask, 2);
  putRaw(out, &elevationCutoff, 8);
  out.append(reportPath.c_str(), std::strlen(reportPath.c_str()));
  out.push_back('\0');
  putU32(out, reportStartWeek);
  putU32(out, reportStartMs);
  putU32(out, firstSourceOfPeriod);
  putBlock(out, ephemerisFilter);
  putBlock(out, ephemerides);
  putBlock(out, almanacs);
  std::string statisticsBytes(statistics.GetSize(), '\0');
  statistics.Save(reinterpret_cast<std::uint8_t*>(statisticsBytes.data()));
  out += statisticsBytes;
  putBlock(out, currentTrack);
  out += readerCounters.empty() ? countersOf(counters) : readerCounters;
  putBlock(out, produced);
  return out;
}

int CQCConversionState::Load(const std::string& bytes, IQrdRead& counters) {
  const std::string before = countersOf(counters);
  CQCConversionState state;
  Reader in(bytes);
  std::uint32_t version = 0;
  unsigned char mask[2] = {};
  const bool whole = in.u32(version) && version == kVersion && in.u32(state.startWeek) && in.u32(state.startMs) &&
                     in.u32(state.endWeek) && in.u32(state.endMs) && in.u32(state.sourceCount) &&
                     in.consumed(state.sources) && in.raw(mask, 2) && in.raw(&state.elevationCutoff, 8) &&
                     in.text(state.reportPath) && in.u32(state.reportStartWeek) && in.u32(state.reportStartMs) &&
                     in.u32(state.firstSourceOfPeriod) && in.consumed(state.ephemerisFilter) &&
                     in.listed(state.ephemerides) && in.listed(state.almanacs) && in.statistics(state.statistics) &&
                     in.track(state.currentTrack) && in.counters(counters, state.readerCounters) &&
                     in.consumed(state.produced) && in.done();
  if (!whole) {
    counters.Load(reinterpret_cast<const unsigned char*>(before.data()), before.size());
    return 0;
  }
  state.observationMask = le::getU16(mask);
  *this = std::move(state);
  return 1;
}

int CQCConversionState::Read(const CString& path, IQrdRead& counters, std::string* error) {
  std::string bytes;
  const platform::fs::Result read = platform::fs::readFile(path, bytes, kMaxStateBytes);
  if (!read) {
    if (error) *error = read.error;
    return 0;
  }
  if (!Load(bytes, counters)) {
    if (error) *error = path + ": not a quality-control state of this version";
    return 0;
  }
  return 1;
}

int CQCConversionState::Write(const CString& path, IQrdRead& counters, std::string* error) const {
  const platform::fs::Result saved = platform::fs::atomicSave(path, Save(counters));
  if (!saved && error) *error = saved.error;
  return saved ? 1 : 0;
}

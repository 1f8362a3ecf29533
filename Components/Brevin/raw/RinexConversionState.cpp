#include "Components/Brevin/raw/RinexConversionState.h"

#include "Components/Basics/LittleEndian.h"
#include "platform/fs/AtomicSave.h"

#include <cstring>

namespace le = basics::le;

namespace {

// No state holds more than a few thousand sources and ephemerides.
constexpr std::size_t kMaxStateBytes = std::size_t{64} << 20;

void putU32(std::string& out, std::uint32_t value) {
  unsigned char bytes[4];
  le::putU32(bytes, value);
  out.append(reinterpret_cast<const char*>(bytes), 4);
}

void putText(std::string& out, const CString& text) {
  out.append(text.c_str(), std::strlen(text.c_str()));
  out.push_back('\0');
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
  bool i32(std::int32_t& value) {
    std::uint32_t raw = 0;
    if (!u32(raw)) return false;
    value = static_cast<std::int32_t>(raw);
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
  template <typename Block>
  bool sized(Block& block) {
    std::size_t used = 0;
    if (!block.Load(at_, left_, &used)) return false;
    skip(used);
    return true;
  }
  bool track(CQrdTrack& track) {
    if (!track.Load(at_, left_)) return false;
    skip(track.GetSize());
    return true;
  }
  template <typename Block>
  bool fixed(Block& block) {
    if (left_ < block.GetSize() || !block.Load(at_)) return false;
    skip(block.GetSize());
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

}  // namespace

std::string CRinexConversionState::Save() const {
  std::string out;
  putU32(out, kVersion);
  putU32(out, startWeek);
  putU32(out, startMs);
  putU32(out, sourceCount);
  putU32(out, scanBits);
  putU32(out, targetFileTypes);
  putU32(out, decimation);
  putU32(out, static_cast<std::uint32_t>(kinematic));
  putBlock(out, sources);
  putText(out, baseName);
  putU32(out, static_cast<std::uint32_t>(signalStrength));
  putU32(out, static_cast<std::uint32_t>(lastStatic));
  putU32(out, static_cast<std::uint32_t>(firstEpochWritten));
  putU32(out, firstWeek);
  putU32(out, firstMs);
  putBlock(out, currentTrack);
  putBlock(out, referenceTrack);
  putBlock(out, observationData);
  putBlock(out, ephemerides);
  putText(out, markerNumber);
  putBlock(out, navigationData);
  return out;
}

int CRinexConversionState::Load(const std::string& bytes) {
  CRinexConversionState state;
  Reader in(bytes);
  std::uint32_t version = 0;
  const bool whole = in.u32(version) && version == kVersion && in.u32(state.startWeek) && in.u32(state.startMs) &&
                     in.u32(state.sourceCount) && in.u32(state.scanBits) && in.u32(state.targetFileTypes) &&
                     in.u32(state.decimation) && in.i32(state.kinematic) && in.sized(state.sources) &&
                     in.text(state.baseName) && in.i32(state.signalStrength) && in.i32(state.lastStatic) &&
                     in.i32(state.firstEpochWritten) && in.u32(state.firstWeek) && in.u32(state.firstMs) &&
                     in.track(state.currentTrack) && in.track(state.referenceTrack) &&
                     in.fixed(state.observationData) && in.sized(state.ephemerides) && in.text(state.markerNumber) &&
                     in.fixed(state.navigationData) && in.done();
  if (!whole) return 0;
  *this = std::move(state);
  return 1;
}

int CRinexConversionState::Read(const CString& path, std::string* error) {
  std::string bytes;
  const platform::fs::Result read = platform::fs::readFile(path, bytes, kMaxStateBytes);
  if (!read) {
    if (error) *error = read.error;
    return 0;
  }
  if (!Load(bytes)) {
    if (error) *error = path + ": not a conversion state of this version";
    return 0;
  }
  return 1;
}

int CRinexConversionState::Write(const CString& path, std::string* error) const {
  const platform::fs::Result saved = platform::fs::atomicSave(path, Save());
  if (!saved && error) *error = saved.error;
  return saved ? 1 : 0;
}

bool CRinexConversionState::ContinuedBy(const CRinexConversionState& current,
                                        CSourceFileMap::const_iterator& firstNew) const {
  int storedIsPrefix = 0;
  firstNew = current.sources.FindFirstDifference(sources, storedIsPrefix);
  return storedIsPrefix && firstNew != current.sources.end() && startWeek == current.startWeek &&
         startMs == current.startMs && scanBits == current.scanBits && targetFileTypes == current.targetFileTypes &&
         decimation == current.decimation && kinematic == current.kinematic &&
         signalStrength == current.signalStrength && sourceCount < current.sources.size();
}

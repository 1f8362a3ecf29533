/*
 * Converts the state between its fields and one byte string, moves that string to and from a file,
 * and decides whether a stored state can be carried on. Write saves what Save builds, and Read
 * hands the file's bytes to Load. Save and Load share one field order with no tags or lengths
 * between fields, so a field added, removed or moved in one must change the same way in the other,
 * together with kVersion.
 */
#include "Components/Brevin/raw/RinexConversionState.h"

#include "Components/Brevin/raw/StateBytes.h"
#include "platform/fs/AtomicSave.h"

namespace {

// No state holds more than a few thousand sources and ephemerides.
constexpr std::size_t kMaxStateBytes = std::size_t{64} << 20;

}  // namespace

using statebytes::putBlock;
using statebytes::putText;
using statebytes::putU32;

// The version goes first so that Load can refuse another layout before it interprets a single
// field.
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

// Fills a local state and moves it over this object only at the end, so refused bytes leave the
// current values untouched.
int CRinexConversionState::Load(const std::string& bytes) {
  CRinexConversionState state;
  statebytes::Reader in(bytes);
  std::uint32_t version = 0;
  // The chain stops at the first field that fails, and its order is the order of Save. The closing
  // done() refuses bytes left over after the last field.
  const bool whole = in.u32(version) && version == kVersion && in.u32(state.startWeek) && in.u32(state.startMs) &&
                     in.u32(state.sourceCount) && in.u32(state.scanBits) && in.u32(state.targetFileTypes) &&
                     in.u32(state.decimation) && in.i32(state.kinematic) && in.sized(state.sources) &&
                     in.text(state.baseName) && in.i32(state.signalStrength) && in.i32(state.lastStatic) &&
                     in.i32(state.firstEpochWritten) && in.u32(state.firstWeek) && in.u32(state.firstMs) &&
                     in.measured(state.currentTrack) && in.measured(state.referenceTrack) &&
                     in.fixed(state.observationData) && in.sized(state.ephemerides) && in.text(state.markerNumber) &&
                     in.fixed(state.navigationData) && in.done();
  if (!whole) return 0;
  *this = std::move(state);
  return 1;
}

// On failure the object keeps its former values, and error may be null when the caller wants no
// message.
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
  const platform::fs::Result saved = platform::fs::atomicSave(path, Save(), platform::fs::intoFolder(platform::fs::readsNothing()));
  if (!saved && error) *error = saved.error;
  return saved ? 1 : 0;
}

bool CRinexConversionState::ContinuedBy(const CRinexConversionState& current,
                                        CSourceFileMap::const_iterator& firstNew) const {
  int storedIsPrefix = 0;
  // The walk runs over current's map, so firstNew points into current.sources and stays usable
  // only while that map lives. It is set even when the answer is false.
  firstNew = current.sources.FindFirstDifference(sources, storedIsPrefix);
  // With stored files A, B and current files A, B, C, firstNew is C. A new file that starts before
  // A sorts first, breaks the prefix and gives false, as does an empty stored map.
  return storedIsPrefix && firstNew != current.sources.end() && startWeek == current.startWeek &&
         startMs == current.startMs && scanBits == current.scanBits && targetFileTypes == current.targetFileTypes &&
         decimation == current.decimation && kinematic == current.kinematic &&
         signalStrength == current.signalStrength && sourceCount < current.sources.size();
}

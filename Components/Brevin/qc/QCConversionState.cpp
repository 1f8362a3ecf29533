/*
 * Turns a conversion state into one byte string and back, and moves that string to and from disk.
 * Save and Load walk the same fields in the same order behind a version number, so a field added
 * to one has to go at the same place in the other. Write is Save followed by an atomic replace;
 * Read is a size-capped file read followed by Load. The record reader takes part in both
 * directions: its counters travel inside the state, and Load hands them to the reader while
 * parsing is still under way.
 */
#include "Components/Brevin/qc/QCConversionState.h"

#include "Components/Basics/LittleEndian.h"
#include "Components/Brevin/raw/StateBytes.h"
#include "platform/fs/AtomicSave.h"


namespace le = basics::le;

using statebytes::putBlock;
using statebytes::putText;
using statebytes::putU32;

namespace {

// Far above any state: thousands of ephemerides and a day of statistics stay below 1 MiB.
constexpr std::size_t kMaxStateBytes = std::size_t{64} << 20;

// The blocks of the quality-control lists: Load (buffer, length, error, &used).
template <typename List>
bool list(statebytes::Reader& in, List& block) {
  // The list itself reports how many bytes it took. The input moves on by that amount only after
  // success, so the next block starts right behind this one.
  std::size_t used = 0;
  if (!block.Load(in.at(), in.left(), nullptr, &used)) return false;
  in.skip(used);
  return true;
}

// The reader's record counters, kept as the bytes the reader measured.
bool counters(statebytes::Reader& in, IQrdRead& reader, std::string& image) {
  // Save puts no length in front of the counters, so the reader has to load them first; only then
  // does GetSize tell how many of the remaining bytes are theirs.
  if (!reader.Load(in.at(), in.left())) return false;
  const std::size_t size = reader.GetSize();
  if (size > in.left()) return false;
  image.assign(reinterpret_cast<const char*>(in.at()), size);
  in.skip(size);
  return true;
}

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
  out.append(reinterpret_cast<const char*>(mask), 2);
  out.append(reinterpret_cast<const char*>(&elevationCutoff), 8);
  putText(out, reportPath);
  putU32(out, reportStartWeek);
  putU32(out, reportStartMs);
  putU32(out, firstSourceOfPeriod);
  putBlock(out, ephemerisFilter);
  putBlock(out, ephemerides);
  putBlock(out, almanacs);
  putBlock(out, statistics);
  putBlock(out, currentTrack);
  // Counters kept from a Load win over those of the reader passed in, which is asked only when
  // none are kept.
  out += readerCounters.empty() ? countersOf(counters) : readerCounters;
  putBlock(out, produced);
  return out;
}

int CQCConversionState::Load(const std::string& bytes, IQrdRead& reader) {
  // Taken before parsing, because the reader already holds the new counters when the produced
  // files, or the check for leftover bytes, can still fail.
  const std::string before = countersOf(reader);
  CQCConversionState state;
  statebytes::Reader in(bytes);
  std::uint32_t version = 0;
  unsigned char mask[2] = {};
  // The chain stops at the first part that fails, so a different version is refused before any
  // field is read by this layout. Everything goes into a local state, which leaves the current one
  // untouched on failure.
  const bool whole = in.u32(version) && version == kVersion && in.u32(state.startWeek) && in.u32(state.startMs) &&
                     in.u32(state.endWeek) && in.u32(state.endMs) && in.u32(state.sourceCount) &&
                     in.sized(state.sources) && in.raw(mask, 2) && in.raw(&state.elevationCutoff, 8) &&
                     in.text(state.reportPath) && in.u32(state.reportStartWeek) && in.u32(state.reportStartMs) &&
                     in.u32(state.firstSourceOfPeriod) && in.sized(state.ephemerisFilter) &&
                     list(in, state.ephemerides) && list(in, state.almanacs) && in.measured(state.statistics) &&
                     in.measured(state.currentTrack) && counters(in, reader, state.readerCounters) &&
                     in.sized(state.produced) && in.done();
  if (!whole) {
    // Loading adds to the counters a reader has, so they are emptied before the old ones
    // go back: none of the refused state's counters may stay behind.
    reader.ClearCounter();
    reader.Load(reinterpret_cast<const unsigned char*>(before.data()), before.size());
    return 0;
  }
  state.observationMask = le::getU16(mask);
  *this = std::move(state);
  return 1;
}

int CQCConversionState::Read(const CString& path, IQrdRead& counters, std::string* error) {
  std::string bytes;
  // A failed read returns before Load, so state and reader both stay as they were.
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
  const platform::fs::Result saved = platform::fs::atomicSave(path, Save(counters), platform::fs::intoFolder(platform::fs::readsNothing()));
  if (!saved && error) *error = saved.error;
  return saved ? 1 : 0;
}

/*
 * Accumulates observation counts and status periods from successive stretches of data, and
 * converts both to versioned byte blocks and back. The statistics are stored as a memory image
 * behind the version word, while a status list, whose length varies, is written field by field.
 * Save checks no room, so the caller sizes the buffer beforehand, for a list with StatusListSize.
 * The loads go through CheckBlockHead before they read on, and answer the bytes used so that a
 * caller can step to the next block.
 */
#include "Components/Brevin/qc/QCStatBlocks.h"

#include "Components/Basics/LittleEndian.h"

#include <cstring>

namespace qcstat {

namespace {

// Four bytes of kind and two doubles of eight bytes, start and end.
constexpr std::size_t kPeriodSize = 20;
// One byte of satellite number and four bytes of period count.
constexpr std::size_t kElementHeadSize = 5;

std::string cutShort(const char* name, std::size_t needed, std::size_t length) {
  return std::string(name) + ": block cut short (" + std::to_string(needed) + " bytes needed, " +
         std::to_string(length) + " remain)";
}

// The bytes after the version are the struct exactly as it lies in memory, so its layout is the
// stored format: a field added, moved or resized changes the block. Packed must be a type that
// memcpy may copy.
template <typename Packed>
std::size_t savePacked(std::uint8_t* buffer, const Packed& value) {
  basics::le::putU32(buffer, kBlockVersion);
  std::memcpy(buffer + 4, &value, sizeof value);
  return 4 + sizeof value;
}

template <typename Packed>
std::size_t loadPacked(const std::uint8_t* buffer, std::size_t length, Packed& value,
                       const char* name, std::string& error) {
  if (!CheckBlockHead(buffer, length, 4 + sizeof value, name, error)) return 0;
  std::memcpy(&value, buffer + 4, sizeof value);
  return 4 + sizeof value;
}

}  // namespace

void Merge(PQX_OBSERVATION_STAT& into, const PQX_OBSERVATION_STAT& newer) {
  // A week of zero marks an accumulator that holds no first epoch yet, so a zero-filled record is
  // a valid start.
  if (into.firstWeek == 0) {
    into.firstWeek = newer.firstWeek;
    into.firstMilliseconds = newer.firstMilliseconds;
    into.firstMask = newer.firstMask;
  }
  // Taken over without comparing times: the records must be merged from oldest to newest.
  into.lastWeek = newer.lastWeek;
  into.lastMilliseconds = newer.lastMilliseconds;
  into.lastMask = newer.lastMask;
  into.intervalMilliseconds = newer.intervalMilliseconds;
  into.epochs += newer.epochs;
  into.presence += newer.presence;
  into.countP1 += newer.countP1;
  into.countC1 += newer.countC1;
  into.countC2 += newer.countC2;
  into.countL1 += newer.countL1;
  into.countS1 += newer.countS1;
  into.countD1 += newer.countD1;
  into.countP2 += newer.countP2;
  into.countL2 += newer.countL2;
  into.countD2 += newer.countD2;
  into.countS2 += newer.countS2;
  into.lossOfLockL1 += newer.lossOfLockL1;
  into.lossOfLockL2 += newer.lossOfLockL2;
  if (newer.hasL1 != 0) into.hasL1 = newer.hasL1;
  if (newer.hasL2 != 0) into.hasL2 = newer.hasL2;
  if (newer.hasP2 != 0) into.hasP2 = newer.hasP2;
}

void Merge(PQX_OBSERVATION_SVSTAT& into, const PQX_OBSERVATION_SVSTAT& newer) {
  // Slots are matched by index, so a satellite must sit in the same slot of both records.
  for (std::size_t i = 0; i < std::size(into.sv); ++i) Merge(into.sv[i], newer.sv[i]);
}

void Merge(PQX_STATUS_LIST& into, const PQX_STATUS_LIST& source, double toleranceDays) {
  for (const PQX_STATUS_SV& element : source) {
    // Passed over because the code below reads the first period through next, and so that no
    // satellite is added without periods.
    if (element.periods.empty()) continue;
    auto at = into.begin();
    while (at != into.end() && at->satellite < element.satellite) ++at;
    if (at == into.end() || at->satellite != element.satellite) {
      // Inserted before the first higher number, which keeps the list sorted; at then stands on
      // the new element.
      at = into.insert(at, PQX_STATUS_SV{element.satellite, {}});
    }
    auto next = element.periods.begin();
    if (!at->periods.empty()) {
      PQX_STATUS_PERIOD& last = at->periods.back();
      // Just the first incoming period can join the stored one; the rest are appended as they are.
      // With a tolerance of 0.001 days, a period ending at 100.5 is extended by one of the same
      // kind that starts at 100.5005, while a start at 100.502 opens a new period.
      if (last.kind == next->kind && last.end + toleranceDays >= next->start) {
        last.end = next->end;
        ++next;
      }
    }
    at->periods.insert(at->periods.end(), next, element.periods.end());
  }
}

std::size_t StatusListSize(const PQX_STATUS_LIST& list) {
  std::size_t size = 8;
  // Two satellites with three and one periods need 8 + 2 * 5 + 4 * 20 = 98 bytes. Save for a list
  // has to write exactly this many, so the two change together.
  for (const PQX_STATUS_SV& element : list) size += kElementHeadSize + kPeriodSize * element.periods.size();
  return size;
}

std::size_t Save(std::uint8_t* buffer, const PQX_OBSERVATION_STAT& stat) { return savePacked(buffer, stat); }
std::size_t Save(std::uint8_t* buffer, const PQX_OBSERVATION_SVSTAT& stat) { return savePacked(buffer, stat); }

std::size_t Save(std::uint8_t* buffer, const PQX_STATUS_LIST& list) {
  basics::le::putU32(buffer, kBlockVersion);
  basics::le::putU32(buffer + 4, static_cast<std::uint32_t>(list.size()));
  std::uint8_t* at = buffer + 8;
  for (const PQX_STATUS_SV& element : list) {
    at[0] = element.satellite;
    basics::le::putU32(at + 1, static_cast<std::uint32_t>(element.periods.size()));
    at += kElementHeadSize;
    for (const PQX_STATUS_PERIOD& period : element.periods) {
      basics::le::putU32(at, period.kind);
      basics::le::putDouble(at + 4, period.start);
      basics::le::putDouble(at + 12, period.end);
      at += kPeriodSize;
    }
  }
  return static_cast<std::size_t>(at - buffer);
}

std::size_t Load(const std::uint8_t* buffer, std::size_t length, PQX_OBSERVATION_STAT& stat,
                 std::string& error) {
  return loadPacked(buffer, length, stat, "observation statistics", error);
}

std::size_t Load(const std::uint8_t* buffer, std::size_t length, PQX_OBSERVATION_SVSTAT& stat,
                 std::string& error) {
  return loadPacked(buffer, length, stat, "satellite observation statistics", error);
}

std::size_t Load(const std::uint8_t* buffer, std::size_t length, PQX_STATUS_LIST& list,
                 std::string& error) {
  const char* name = "status list";
  if (!CheckBlockHead(buffer, length, 8, name, error)) return 0;
  const std::uint32_t count = basics::le::getU32(buffer + 4);
  // Filled apart from list, so a block that proves cut short halfway leaves the caller's list
  // untouched.
  PQX_STATUS_LIST loaded;
  std::size_t used = 8;
  for (std::uint32_t i = 0; i < count; ++i) {
    // used never exceeds length here, because the head check ensured 8 bytes and each step below
    // is tested before it is taken; the unsigned difference cannot wrap.
    if (length - used < kElementHeadSize) {
      error = cutShort(name, used + kElementHeadSize, length);
      return 0;
    }
    const std::uint8_t* at = buffer + used;
    PQX_STATUS_SV element{at[0], {}};
    const std::uint32_t periods = basics::le::getU32(at + 1);
    used += kElementHeadSize;
    // Dividing what remains avoids a product that could overflow, and it bounds the count before
    // reserve asks for memory. With 45 bytes left two periods fit, and a count of 3 is refused.
    if (periods > (length - used) / kPeriodSize) {
      error = cutShort(name, used + kPeriodSize * std::size_t{periods}, length);
      return 0;
    }
    element.periods.reserve(periods);
    for (std::uint32_t p = 0; p < periods; ++p, used += kPeriodSize) {
      at = buffer + used;
      element.periods.push_back({basics::le::getU32(at), basics::le::getDouble(at + 4),
                                 basics::le::getDouble(at + 12)});
    }
    loaded.push_back(std::move(element));
  }
  list = std::move(loaded);
  return used;
}

bool CheckBlockHead(const std::uint8_t* buffer, std::size_t length, std::size_t needed,
                    const char* name, std::string& error) {
  if (!buffer) {
    error = std::string(name) + ": no buffer";
    return false;
  }
  // Comes before the version is read: needed is at least 4 in the calls here, so those bytes
  // exist.
  if (length < needed) {
    error = cutShort(name, needed, length);
    return false;
  }
  const std::uint32_t version = basics::le::getU32(buffer);
  // Earlier versions pass and are read with the same layout as the current one.
  if (version > kBlockVersion) {
    error = std::string(name) + ": version " + std::to_string(version) + " not known";
    return false;
  }
  return true;
}

}  // namespace qcstat

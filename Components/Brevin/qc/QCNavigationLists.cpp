/*
 * Keeps ephemerides and almanacs as raw fixed-size entries and moves each list to and from one
 * stored block. Both list classes go through the same pair of templates, so their blocks differ
 * only in entry size and in the name an error gives. Save needs a buffer of at least GetSize()
 * bytes. Load adds to what the list already holds, so a caller who wants only the stored entries
 * starts with an empty list.
 */
#include "Components/Brevin/qc/QCNavigationLists.h"

#include "Components/Basics/LittleEndian.h"
#include "Components/Brevin/qc/QCStatBlocks.h"

#include <cstring>
#include <vector>

namespace {

template <typename Entry>
bool saveEntries(std::uint8_t* buffer, const std::vector<Entry>& entries) {
  if (!buffer) return false;
  basics::le::putU32(buffer, qcstat::kBlockVersion);
  basics::le::putI32(buffer + 4, static_cast<std::int32_t>(entries.size()));
  if (!entries.empty()) std::memcpy(buffer + 8, entries.data(), sizeof(Entry) * entries.size());
  return true;
}

template <typename Entry>
bool loadEntries(const std::uint8_t* buffer, std::size_t length, std::vector<Entry>& entries,
                 const char* name, std::string* error, std::size_t* used) {
  std::string reason;
  if (!qcstat::CheckBlockHead(buffer, length, 8, name, reason)) {
    if (error) *error = reason;
    return false;
  }
  const std::int32_t count = basics::le::getI32(buffer + 4);
  // The limit is found by division so that a huge count cannot overflow a product: with 264 bytes
  // and 128-byte entries, (264 - 8) / 128 allows 2, and a count of 3 is refused before the list
  // grows.
  if (count < 0 || static_cast<std::size_t>(count) > (length - 8) / sizeof(Entry)) {
    if (error) {
      *error = std::string(name) + ": block cut short (" + std::to_string(count) + " entries, " +
               std::to_string(length) + " bytes remain)";
    }
    return false;
  }
  const std::size_t first = entries.size();
  entries.resize(first + static_cast<std::size_t>(count));
  if (count > 0) std::memcpy(entries.data() + first, buffer + 8, sizeof(Entry) * static_cast<std::size_t>(count));
  if (used) *used = 8 + sizeof(Entry) * static_cast<std::size_t>(count);
  return true;
}

}  // namespace

void QCEphemerisList::AppendOlder(const NavraC::_EPHEMERIS& record) {
  PQX_EPHEMERIS_ENTRY entry;
  for (std::size_t i = 0; i < sizeof entry.bytes; ++i) entry.bytes[i] = record.u8(5 + i);
  entries.push_back(entry);
}

void QCEphemerisList::AppendNewer(const NavraG::_EPHEMERIS& record) {
  PQX_EPHEMERIS_ENTRY entry;
  entry.bytes[0] = record.u8(6);
  entry.bytes[1] = 1;
  // The offset is the one AppendOlder uses, so from entry byte 2 on both generations fill the
  // entry from the same record positions.
  for (std::size_t i = 2; i < sizeof entry.bytes; ++i) entry.bytes[i] = record.u8(5 + i);
  entries.push_back(entry);
}

bool QCEphemerisList::Save(std::uint8_t* buffer) const { return saveEntries(buffer, entries); }

bool QCEphemerisList::Load(const std::uint8_t* buffer, std::size_t length, std::string* error,
                           std::size_t* used) {
  return loadEntries(buffer, length, entries, "ephemeris list", error, used);
}

bool QCAlmanacList::Save(std::uint8_t* buffer) const { return saveEntries(buffer, entries); }

bool QCAlmanacList::Load(const std::uint8_t* buffer, std::size_t length, std::string* error,
                         std::size_t* used) {
  return loadEntries(buffer, length, entries, "almanac list", error, used);
}

#pragma once
// The quality-control driver's broadcast ephemerides and almanacs, as the engine takes them,
// and their stored blocks (version word 2, entry count, entries).

#include "Components/Brevin/raw/NavraC.h"
#include "Components/Brevin/raw/NavraG.h"
#include "maker/stqc100/PqxTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

class QCEphemerisList {
 public:
  // From an older-generation record: its 128 bytes from byte 5 (the satellite number) on.
  void AppendOlder(const NavraC::_EPHEMERIS& record);
  // From a newer-generation record: satellite number from byte 6, status 1, then its bytes
  // 7 to 132 as entry bytes 2 to 127.
  void AppendNewer(const NavraG::_EPHEMERIS& record);

  bool Save(std::uint8_t* buffer) const;
  // Appends the stored entries. False, with the list unchanged, for a null buffer, a block cut
  // short or of a later version; error then names the block. used gets the bytes read.
  bool Load(const std::uint8_t* buffer, std::size_t length, std::string* error = nullptr,
            std::size_t* used = nullptr);
  std::size_t GetSize() const { return 8 + 128 * entries.size(); }

  PQX_EPHEMERIS_LIST entries;
};

class QCAlmanacList {
 public:
  void Append(const PQX_ALMANACHEPHEMERIS& almanac) { entries.push_back(almanac); }

  bool Save(std::uint8_t* buffer) const;
  bool Load(const std::uint8_t* buffer, std::size_t length, std::string* error = nullptr,
            std::size_t* used = nullptr);
  std::size_t GetSize() const { return 8 + sizeof(PQX_ALMANACHEPHEMERIS) * entries.size(); }

  PQX_ALMANAC_LIST entries;
};

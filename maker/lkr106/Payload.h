#pragma once
// The fields inside Linkor frames (README.md): request codes, numbers, directory entries.
// Shared by the client and the instrument simulator. No I/O.

#include <cstdint>
#include <string>
#include <string_view>

namespace lkr106 {

enum Request : std::uint8_t {
  kConnect = 0x01,
  kDisconnect = 0x02,
  kInstrumentName = 0x03,
  kMedium = 0x10,
  kInquireDevice = 0x11,
  kSetCurrDir = 0x12,
  kStartList = 0x13,
  kNextList = 0x14,
  kEndList = 0x15,
  kMkDir = 0x16,
  kRmDir = 0x17,
  kDelete = 0x18,
  kRename = 0x19,
  kRenDir = 0x1A,
  kOpen = 0x20,
  kRead = 0x21,
  kWrite = 0x22,
  kClose = 0x23,
};

inline constexpr std::size_t kEntryBytes = 21;
inline constexpr std::size_t kBaseBytes = 8;
inline constexpr std::size_t kExtensionBytes = 4;

// A directory entry as it travels: names blank-padded to their fields.
struct WireEntry {
  std::string base;       // at most 8 bytes
  std::string extension;  // at most 4 bytes
  std::uint8_t attribute = 0;
  std::uint16_t time = 0;
  std::uint16_t date = 0;
  std::uint32_t size = 0;
};

void putU16(std::string& out, std::uint16_t value);
void putU32(std::string& out, std::uint32_t value);
// Reads at offset; false (value untouched) when the bytes are not there.
bool getU16(std::string_view in, std::size_t offset, std::uint16_t& value);
bool getU32(std::string_view in, std::size_t offset, std::uint32_t& value);

std::string encodeEntry(const WireEntry& entry);
bool decodeEntry(std::string_view bytes, WireEntry& entry);

// A reply payload: status, then the rest.
std::string replyPayload(std::uint16_t status, std::string_view rest = {});

}  // namespace lkr106

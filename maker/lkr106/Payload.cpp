/*
 * Packs numbers and directory entries into the byte strings that frames carry, and unpacks them
 * again, low byte first. The put functions append, so encodeEntry's order of calls fixes the
 * layout that decodeEntry reads back at fixed offsets: names at 0 and 8, attribute at 12, time at
 * 13, date at 15, size at 17, 21 bytes in all. A change to one side needs the same change to the
 * other.
 */
#include "maker/lkr106/Payload.h"

namespace lkr106 {

void putU16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void putU32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

bool getU16(std::string_view in, std::size_t offset, std::uint16_t& value) {
  if (in.size() < offset + 2) return false;
  // Going through unsigned char keeps a byte of 0x80 or more from sign-extending over the other
  // half: C2 01 gives 0x01C2 = 450.
  value = static_cast<std::uint16_t>(static_cast<unsigned char>(in[offset]) |
                                     (static_cast<unsigned char>(in[offset + 1]) << 8));
  return true;
}

bool getU32(std::string_view in, std::size_t offset, std::uint32_t& value) {
  if (in.size() < offset + 4) return false;
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in[offset + static_cast<std::size_t>(i)]);
  value = v;
  return true;
}

namespace {

// Cuts text that is too long and blank-fills text that is too short, so the fields behind it keep
// their offsets.
std::string padded(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string trimmed(std::string_view field) {
  std::size_t end = field.size();
  while (end > 0 && field[end - 1] == ' ') --end;
  return std::string(field.substr(0, end));
}

}  // namespace

std::string encodeEntry(const WireEntry& entry) {
  std::string out = padded(entry.base, kBaseBytes) + padded(entry.extension, kExtensionBytes);
  out += static_cast<char>(entry.attribute);
  putU16(out, entry.time);
  putU16(out, entry.date);
  putU32(out, entry.size);
  return out;
}

bool decodeEntry(std::string_view bytes, WireEntry& entry) {
  // The exact length is checked before substr and bytes[12] rely on it.
  if (bytes.size() != kEntryBytes) return false;
  entry.base = trimmed(bytes.substr(0, kBaseBytes));
  entry.extension = trimmed(bytes.substr(kBaseBytes, kExtensionBytes));
  entry.attribute = static_cast<std::uint8_t>(bytes[12]);
  return getU16(bytes, 13, entry.time) && getU16(bytes, 15, entry.date) && getU32(bytes, 17, entry.size);
}

std::string replyPayload(std::uint16_t status, std::string_view rest) {
  std::string out;
  putU16(out, status);
  out += rest;
  return out;
}

}  // namespace lkr106

/*
 * Writes and reads single values at a running offset in a little-endian image. Each successful
 * call moves the offset past its value, so consecutive calls walk through the image. No type or
 * field tags are stored, so loads must repeat the order and types of the saves. The caller
 * provides a buffer large enough for the values; a null buffer gives false and leaves the offset
 * alone.
 */
#include "Components/Basics/PersistData.h"

#include "Components/Basics/LittleEndian.h"

#include <cstring>

namespace le = basics::le;

bool CPersistData::Save(BYTE* buffer, int& offset, int value) {
  if (!buffer) return false;
  le::putI32(buffer + offset, value);
  offset += 4;
  return true;
}

// Takes four bytes whatever the width of long, so the value must fit into 32 bits.
bool CPersistData::Save(BYTE* buffer, int& offset, long value) {
  return Save(buffer, offset, static_cast<int>(value));
}

bool CPersistData::Save(BYTE* buffer, int& offset, unsigned long value) {
  if (!buffer) return false;
  le::putU32(buffer + offset, static_cast<std::uint32_t>(value));
  offset += 4;
  return true;
}

bool CPersistData::Save(BYTE* buffer, int& offset, short value) {
  if (!buffer) return false;
  // The sign survives the unsigned form: -2 is stored as 65534 and loads as -2 again.
  le::putU16(buffer + offset, static_cast<std::uint16_t>(value));
  offset += 2;
  return true;
}

bool CPersistData::Save(BYTE* buffer, int& offset, double value) {
  if (!buffer) return false;
  le::putDouble(buffer + offset, value);
  offset += 8;
  return true;
}

bool CPersistData::Save(BYTE* buffer, int& offset, const char* text) {
  if (!buffer) return false;
  // The length counts the terminating zero, so "COM3" is stored as 5 and five bytes, moving the
  // offset by nine.
  const std::size_t length = text ? std::strlen(text) + 1 : 0;
  if (!text || length > static_cast<std::size_t>(kMaxTextBytes)) {
    // A refused text still leaves a zero length, so the fields after it stay readable in order.
    Save(buffer, offset, 0);
    return false;
  }
  Save(buffer, offset, static_cast<int>(length));
  std::memcpy(buffer + offset, text, length);
  offset += static_cast<int>(length);
  return true;
}

bool CPersistData::Load(const BYTE* buffer, int& offset, int& value) {
  if (!buffer) return false;
  value = le::getI32(buffer + offset);
  offset += 4;
  return true;
}

bool CPersistData::Load(const BYTE* buffer, int& offset, long& value) {
  int v = 0;
  if (!Load(buffer, offset, v)) return false;
  value = v;
  return true;
}

bool CPersistData::Load(const BYTE* buffer, int& offset, unsigned long& value) {
  if (!buffer) return false;
  value = le::getU32(buffer + offset);
  offset += 4;
  return true;
}

bool CPersistData::Load(const BYTE* buffer, int& offset, short& value) {
  if (!buffer) return false;
  value = static_cast<short>(le::getU16(buffer + offset));
  offset += 2;
  return true;
}

bool CPersistData::Load(const BYTE* buffer, int& offset, double& value) {
  if (!buffer) return false;
  value = le::getDouble(buffer + offset);
  offset += 8;
  return true;
}

// The text buffer must hold kMaxTextBytes, the longest length accepted. A stored length of zero
// gives an empty string.
bool CPersistData::Load(const BYTE* buffer, int& offset, char* text) {
  int length = 0;
  if (!Load(buffer, offset, length)) return false;
  if (length < 0 || length > kMaxTextBytes) return false;
  if (!text) return false;
  std::memcpy(text, buffer + offset, static_cast<std::size_t>(length));
  // A damaged image may lack its terminating zero; the caller's buffer never does.
  text[length > 0 ? length - 1 : 0] = '\0';
  offset += length;
  return true;
}

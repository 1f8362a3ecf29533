#pragma once
// Typed primitives for building an IPersistData image field by field. Each takes the
// buffer and a running offset, copies the value's little-endian bytes at buffer + offset and
// advances the offset; a null buffer gives false. Callers size buffers with getSize().

#include "Components/Basics/IPersistData.h"

class CPersistData : public IPersistData {
 public:
  // Longest persisted text, its terminating zero included: callers' text buffers hold this.
  static constexpr int kMaxTextBytes = 260;

 protected:
  static bool Save(BYTE* buffer, int& offset, int value);
  static bool Save(BYTE* buffer, int& offset, long value);
  static bool Save(BYTE* buffer, int& offset, unsigned long value);
  static bool Save(BYTE* buffer, int& offset, short value);
  static bool Save(BYTE* buffer, int& offset, double value);
  // The length with the terminating zero as a 4-byte int, then the bytes. A text longer than
  // 259 characters stores the length 0 and gives false.
  static bool Save(BYTE* buffer, int& offset, const char* text);

  static bool Load(const BYTE* buffer, int& offset, int& value);
  static bool Load(const BYTE* buffer, int& offset, long& value);
  static bool Load(const BYTE* buffer, int& offset, unsigned long& value);
  static bool Load(const BYTE* buffer, int& offset, short& value);
  static bool Load(const BYTE* buffer, int& offset, double& value);
  // text must hold kMaxTextBytes and always ends with a terminating zero afterwards. A
  // stored length above kMaxTextBytes (or negative) gives false and advances the offset
  // past the length only.
  static bool Load(const BYTE* buffer, int& offset, char* text);
};

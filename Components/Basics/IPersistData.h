#pragma once
// An object that is saved as a flat little-endian byte image: it says how many bytes it
// needs and writes itself into, or reads itself from, a buffer the caller provides.
// The order of the virtual operations is part of the interface with the converter library.
// Images come from files, so reading always knows where the bytes end.

#include "Components/Basics/WinTypes.h"

#include <cstddef>

class IPersistData {
 public:
  IPersistData() = default;
  IPersistData(const IPersistData&) = default;
  IPersistData& operator=(const IPersistData&) = default;
  virtual ~IPersistData() = default;

  // Reads an image from the first length bytes of buffer, never beyond. False, with the
  // object unchanged, for a null buffer, an image cut short or invalid data.
  virtual bool LoadData(const BYTE* buffer, std::size_t length) = 0;
  // Writes exactly getSize() bytes.
  virtual void SaveData(BYTE* buffer) = 0;
  virtual int getSize() = 0;
};

#pragma once
// An object that is saved as a flat little-endian byte image: it says how many bytes it
// needs and writes itself into, or reads itself from, a buffer the caller provides.
// The order of the virtual operations is part of the interface with the converter library.

#include "Components/Basics/WinTypes.h"

class IPersistData {
 public:
  IPersistData() = default;
  IPersistData(const IPersistData&) = default;
  IPersistData& operator=(const IPersistData&) = default;
  virtual ~IPersistData() = default;

  // False for a null buffer or invalid data.
  virtual bool LoadData(BYTE* buffer) = 0;
  // Writes exactly getSize() bytes.
  virtual void SaveData(BYTE* buffer) = 0;
  virtual int getSize() = 0;
};

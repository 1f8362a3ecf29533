#pragma once
// The databases opened through TRN_Open, by handle, with the read cursor of each record
// type (the seq of the row last found or read), so that finding a short cut or the
// attributes of a code between two code reads keeps the walk through the codes.

#include "maker/tarn025/TarnDatabase.h"

#include <cstdint>
#include <string>

namespace tarn {

struct OpenDatabase {
  Database db;
  std::int64_t list = 1;
  bool edit = false;
  int securityLevel = 0;
  std::int64_t layerCursor = 0;
  std::int64_t codeCursor = 0;
  std::int64_t shortcutCursor = 0;
  std::int64_t attributeCursor = 0;
};

// The open database of a handle, or null.
OpenDatabase* openDatabase(short handle);

}  // namespace tarn

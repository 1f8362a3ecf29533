/*
 * Locates the stored test files, reads files back byte for byte and builds point records from
 * plain values.
 */
#pragma once
// Helpers shared by the Tesk reader and writer tests.

#include "coordinate-editor/points/PointFileContents.h"

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace mirel::testing_points {

inline std::string fixturePath(const std::string& name) {
  return std::string(TERRAK_SOURCE_DIR) + "/coordinate-editor/points/tests/data/" + name;
}

// Binary mode keeps CR and LF as they are in the file. A path that cannot be opened gives an empty
// string.
inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline PointRecord makePoint(std::string_view number, std::uint8_t state, double y, double x, double h,
                             std::string_view code = {}) {
  // Value-initialised, so the attributes and word values not set below are zero.
  PointRecord point{};
  setFieldText(point.pointNumber, number);
  setFieldText(point.code, code);
  point.state = state;
  point.y = y;
  point.x = x;
  point.h = h;
  return point;
}

}  // namespace mirel::testing_points

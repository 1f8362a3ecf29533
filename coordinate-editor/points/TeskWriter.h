#pragma once
// Writes the points of a PointFileContents as a Tesk file with 8-character (variant 2) or
// 16-character (variant 3) words, one CR LF line per point that has a point number and a
// position, a height or both.
//
// The whole file is built first: a coordinate too large for its data field refuses the
// save (message 61566) before anything is written, and the file is then replaced
// atomically, so a failed save leaves the old file as it was (message 61535).

#include "coordinate-editor/points/PointFileContents.h"
#include "coordinate-editor/points/WorkSteps.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mirel {

inline constexpr int kTeskVariant8 = 2;
inline constexpr int kTeskVariant16 = 3;

class TeskWriter {
 public:
  explicit TeskWriter(const PointFileContents& file);

  // steps: where the write reports the points formatted and hears a stop (null: none); a
  // stopped write says nothing and leaves the file as it was.
  bool WriteTeskFile(std::string_view path, int variant, WorkSteps* steps = nullptr);

  // The bytes of the file for a data width of 8 or 16; empty when a coordinate does not
  // fit (error() names the point and the value) or the steps asked to stop (stopped()).
  std::optional<std::string> formatFile(std::size_t width, WorkSteps* steps = nullptr);
  bool stopped() const { return stopped_; }

  const std::string& error() const { return error_; }

 private:
  bool appendPointLine(std::string& out, const PointRecord& point, std::size_t row, int lineNumber,
                       std::size_t width, char unitDigit, int decimals);

  const PointFileContents& file_;
  std::string error_;
  bool stopped_ = false;
};

}  // namespace mirel

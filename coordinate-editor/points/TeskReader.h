#pragma once
// Reads Tesk point files (8- and 16-character words) into a PointFileContents.
//
// Lines end in CR LF, LF or CR alone. The file is read in blocks of at most 32,768 bytes,
// each cut back to its last line end; the last block gets CR LF appended. A point whose word or point number is cut off at the
// end of a block is not stored. After the whole file, each point's coordinates are settled
// from the words it had, and points without a usable position or height are dropped.

#include "coordinate-editor/points/PointFileContents.h"
#include "coordinate-editor/points/WorkSteps.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mirel {

class TeskReader {
 public:
  static constexpr std::size_t kBlockSize = 32768;

  // steps: where the read reports the bytes read and hears a stop (null: none).
  explicit TeskReader(PointFileContents& file, WorkSteps* steps = nullptr);

  // Replaces the points with those of the file. A file that cannot be opened fails without
  // a message; a file that breaks the format fails with message 61524; dropped points give
  // message 61564 and the read succeeds; a read stopped through its steps fails without a
  // message and keeps no point. error() then says what and where.
  bool ReadTeskFile(std::string_view path);

  // Reads the lines of one block into the points: 1 when the block was read, or ended early
  // at a cut-off word; 0 when it breaks the format.
  int ReadTeskLine(const char* block, std::size_t length);

  enum class WordResult { Consumed, NotAWord, Invalid, CutOff };
  // Consumes a word 71-79 or 81-86 at cursor (moving it past the word) into record.
  WordResult ParseTeskWord(const char*& cursor, const char* end, PointRecord& record, std::size_t width);
  // The value of the coordinate word at word in metres (its unit digit becomes the file's
  // unit settings); empty when the word is malformed. The word must hold width + 8 bytes.
  std::optional<double> ReadTeskValue(const char* word, std::size_t width);

  // What failed and where: "file: line N (offset M): reason".
  const std::string& error() const { return error_; }

 private:
  int invalid(const char* lineStart, std::string reason);
  void settlePoints();
  std::size_t removeIncompletePoints();

  PointFileContents& file_;
  WorkSteps* steps_;
  const char* block_ = nullptr;
  std::size_t failOffset_ = 0;  // offset in the block of the line that broke the format
  std::string failReason_;
  std::string wordProblem_;  // why the last word refused was malformed
  std::string error_;
};

}  // namespace mirel

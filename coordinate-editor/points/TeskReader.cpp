/*
 * Loads a point file block by block, turning each line that starts with word 11 into a point and
 * skipping lines that start with word 41. The file loop cuts each block at a line end, the line
 * parser walks its lines, and the word parser fills one record and moves the shared cursor. A
 * format error travels back as a return code, with its offset and reason kept in members so that
 * the file loop can restate it for the whole file. Settling the coordinates and dropping
 * incomplete points wait until every block has been read.
 */
#include "coordinate-editor/points/TeskReader.h"

#include "coordinate-editor/points/FileAccess.h"
#include "coordinate-editor/points/PointMessages.h"
#include "coordinate-editor/points/TeskPointSettling.h"
#include "coordinate-editor/points/TeskUnits.h"
#include "coordinate-editor/points/TeskWord.h"
#include "platform/fs/FileFromText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace mirel {
namespace {

constexpr int kWordY = 81;
constexpr int kWordX = 82;
constexpr int kWordH = 83;
constexpr int kWordSecondY = 84;
constexpr int kWordSecondX = 85;
constexpr int kWordSecondH = 86;

// Reads two bytes without a bounds check, so the caller must make sure they exist. Anything but
// two digits gives -1, which matches no word.
int wordIndexAt(const char* p) {
  if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9') return -1;
  return (p[0] - '0') * 10 + (p[1] - '0');
}

bool isTextWord(int index) { return index >= 71 && index <= 79; }
bool isCoordinateWord(int index) { return index >= kWordY && index <= kWordSecondH; }

std::uint8_t stateAfterWord(std::uint8_t state, int index) {
  switch (index) {
    case kWordY:
    case kWordSecondY:
      if (state == kStateNone) return kStateYOnly;
      if (state == kStateXOnly) return kStatePosition;
      if (state == kStateHeight) return kStatePositionHeight;
      return state;
    case kWordX:
    case kWordSecondX:
      if (state == kStateNone) return kStateXOnly;
      if (state == kStateYOnly) return kStatePosition;
      if (state == kStateHeight) return kStatePositionHeight;
      return state;
    default:
      // A height after only a Y or only an X gives height alone; the half position is dropped from
      // the state.
      return state == kStatePosition ? kStatePositionHeight : kStateHeight;
  }
}

// A line ends in LF, CR LF or a lone CR: files with CR line ends come from older systems.
bool isLineEnd(const char* p, const char* end) { return p < end && (*p == '\n' || *p == '\r'); }

// The length of the line end at p (which isLineEnd): two for CR LF, else one.
std::size_t lineEndLength(const char* p, const char* end) {
  return *p == '\r' && end - p >= 2 && p[1] == '\n' ? 2 : 1;
}

// The line ends in [begin, end); a CR LF counts once.
std::uint64_t countLineEnds(const char* begin, const char* end) {
  std::uint64_t count = 0;
  for (const char* p = begin; p < end; ++p)
    if (*p == '\n' || (*p == '\r' && (p + 1 == end || p[1] != '\n'))) ++count;
  return count;
}

// Where a block that does not reach the end of the file is cut: just after its last line
// end; npos when it holds none. A CR that is the block's last byte may be the first half
// of a CR LF, so it is left to the next block.
std::size_t cutAfterLastLineEnd(std::string_view block) {
  if (!block.empty() && block.back() == '\r') block.remove_suffix(1);
  // For the block "ab", LF, "cd" the last line end is at 2, so the cut is 3 and "cd" is left for
  // the next block.
  const std::size_t last = block.find_last_of("\r\n");
  return last == std::string_view::npos ? last : last + 1;
}

std::string location(std::uint64_t line, std::uint64_t offset) {
  return "line " + std::to_string(line) + " (offset " + std::to_string(offset) + "): ";
}

std::string printable(const char* p, const char* end) {
  std::string shown;
  // Stops at a line end and after 16 characters, which keeps the error text short and on one line.
  for (; p < end && shown.size() < 16 && *p != '\r' && *p != '\n'; ++p) shown += *p;
  return "\"" + shown + "\"";
}

}  // namespace

TeskReader::TeskReader(PointFileContents& file, WorkSteps* steps) : file_(file), steps_(steps) {}

int TeskReader::invalid(const char* lineStart, std::string reason) {
  // The offset and line are those of the start of the line, counted within the block. ReadTeskFile
  // uses failOffset_ and failReason_ to build the position in the file. The result is 0 so that
  // ReadTeskLine can return it directly.
  failOffset_ = static_cast<std::size_t>(lineStart - block_);
  failReason_ = std::move(reason);
  error_ = location(1 + countLineEnds(block_, lineStart), failOffset_) + failReason_;
  return 0;
}

std::optional<double> TeskReader::ReadTeskValue(const char* word, std::size_t width) {
  const std::optional<UnitSettings> unit = DecodeTeskUnit(word[tesk::kUnitDigitOffset]);
  if (!unit) {
    wordProblem_ = "unknown unit digit '" + std::string(1, word[tesk::kUnitDigitOffset]) + "'";
    return std::nullopt;
  }
  // Every coordinate word overwrites the unit settings, even one whose sign or data is refused
  // below. ReadTeskFile replaces the file's unit once all points are read.
  file_.m_unitSettings = *unit;
  const char sign = word[tesk::kSignOffset];
  if (sign != '+' && sign != '-') {
    wordProblem_ = "sign '" + std::string(1, sign) + "' is neither + nor -";
    return std::nullopt;
  }
  const std::string_view data(word + tesk::kDataOffset, width);
  const std::optional<double> number = tesk::parseCoordinateData(data);
  if (!number) {
    wordProblem_ = "data \"" + std::string(data) + "\" is not a number";
    return std::nullopt;
  }
  // The data holds no decimal point of its own scale: with 3 decimals the scale is 1000, so data
  // 12345 with a unit factor of 1 becomes 12.345.
  double scale = 1.0;
  for (int i = 0; i < unit->decimals; ++i) scale *= 10.0;
  return (sign == '-' ? -1.0 : 1.0) * UnitFactor(unit->unit) * *number / scale;
}

TeskReader::WordResult TeskReader::ParseTeskWord(const char*& cursor, const char* end, PointRecord& record,
                                                 std::size_t width) {
  if (cursor == nullptr || end - cursor < 2) return WordResult::NotAWord;
  const int index = wordIndexAt(cursor);
  if (!isTextWord(index) && !isCoordinateWord(index)) return WordResult::NotAWord;
  // This looks at the byte before the cursor, so the cursor must not be at the start of the
  // buffer. ReadTeskLine has passed at least seven bytes of the line by the time it calls.
  if (cursor[-1] != ' ') {
    wordProblem_ = "no blank before it";
    return WordResult::Invalid;
  }
  // Nothing is read from the word until all its bytes are known to be in the block, which is also
  // what ReadTeskValue relies on.
  if (static_cast<std::size_t>(end - cursor) < tesk::wordStep(width)) return WordResult::CutOff;

  if (isTextWord(index)) {
    // Word 71 is the code; 72 to 79 map to attributes 0 to 7.
    TextField& field = index == 71 ? record.code : record.attributes[index - 72];
    setFieldText(field, tesk::textFromData({cursor + tesk::kDataOffset, width}));
  } else {
    const std::optional<double> value = ReadTeskValue(cursor, width);
    if (!value) return WordResult::Invalid;
    // Words 81 to 86 take slots 0 to 5. Both sets also write the same y, x and h, where the later
    // word wins until settleTeskPoint chooses by slot.
    const int slot = index - kWordY;
    record.wordValues[slot] = *value;
    record.wordPresent[slot] = 1;
    if (index == kWordY || index == kWordSecondY) record.y = *value;
    if (index == kWordX || index == kWordSecondX) record.x = *value;
    if (index == kWordH || index == kWordSecondH) record.h = *value;
    record.state = stateAfterWord(record.state, index);
  }
  // The cursor moves only for a consumed word; with any other result the caller still has it at
  // the word's start.
  cursor += tesk::wordStep(width);
  return WordResult::Consumed;
}

int TeskReader::ReadTeskLine(const char* block, std::size_t length) {
  // Kept for invalid(), which measures its offsets from here.
  block_ = block;
  const char* p = block;
  const char* const end = block + length;
  while (p < end) {
    const char* const lineStart = p;
    // The width is chosen anew for each line, so short and long lines may be mixed in one file.
    std::size_t width = tesk::kShortWidth;
    if (*p == tesk::kLongLineMark) {
      width = tesk::kLongWidth;
      ++p;
    }
    if (end - p < 2) return 1;

    if (p[0] == '1' && p[1] == '1') {
      PointRecord record{};
      // This number stays when the word holds nothing but blanks and zeros.
      setFieldText(record.pointNumber, "0");
      if (end - p < 7) return 1;
      const char sign = p[6];
      p += 7;
      // Counts the padding in front of the number. For an all-zero number the count can run on
      // over the blank after it, hence the limit of width + 1: with width 8, eight zeros and a
      // blank make 9 and pass, while 10 is refused.
      std::size_t fill = 0;
      while (p + fill < end && (p[fill] == ' ' || p[fill] == '0')) ++fill;
      if (fill > width + 1)
        return invalid(lineStart, "point number word holds " + std::to_string(fill) + " leading blanks and zeros");
      p += fill;
      if (fill < width) {
        // For "00000012" with width 8 the padding is 6, leaving two digits, and the number is
        // stored as "12", or "-12" with a minus sign.
        const std::size_t digits = width - fill;
        if (static_cast<std::size_t>(end - p) < digits + 1) return 1;
        std::string number = sign == '-' ? "-" : "";
        number.append(p, digits);
        setFieldText(record.pointNumber, number);
        // The extra byte is the separator after the number, the one ParseTeskWord checks as the
        // blank before the first word.
        p += digits + 1;
      }
      for (;;) {
        const char* const wordStart = p;
        const WordResult result = ParseTeskWord(p, end, record, width);
        if (result == WordResult::Consumed) continue;
        // The unfinished record is dropped with the rest of the block, but the points already
        // stored stay.
        if (result == WordResult::CutOff) return 1;
        if (result == WordResult::Invalid)
          return invalid(lineStart, "word " + printable(wordStart, end) + " at column " +
                                        std::to_string(wordStart - lineStart + 1) + ": " + wordProblem_);
        if (p >= end || isLineEnd(p, end)) break;
        if (static_cast<std::size_t>(end - p) < tesk::wordStep(width)) return 1;
        // A word outside 71-79 and 81-86 is passed over by one full word of the line's width.
        p += tesk::wordStep(width);
      }
      // Stored only after the whole line has been walked, so a line that is cut off or refused
      // leaves no partial point.
      file_.m_points.push_back(record);
      if (p < end) p += lineEndLength(p, end);
    } else if (p[0] == '4' && p[1] == '1') {
      // To the next line end of any kind: skipping to the next CR LF would swallow the lines
      // of a file that ends its lines with LF or CR alone.
      const char* lineEnd = std::find_if(p, end, [](char c) { return c == '\n' || c == '\r'; });
      if (lineEnd == end) return invalid(lineStart, "word 41 line without a line end");
      p = lineEnd + lineEndLength(lineEnd, end);
    } else if (isLineEnd(p, end)) {
      // An empty line holds nothing to misread, whatever its line end.
      p += lineEndLength(p, end);
    } else {
      return invalid(lineStart, "line starts with " + printable(p, end) + ", not with word 11 or 41");
    }
  }
  return 1;
}

void TeskReader::settlePoints() {
  for (PointRecord& point : file_.m_points) settleTeskPoint(point);
}

std::size_t TeskReader::removeIncompletePoints() {
  const std::size_t before = file_.m_points.size();
  // Judges by the state alone, so it must run after settlePoints() has made the states final.
  std::erase_if(file_.m_points, [](const PointRecord& p) { return !isCompleteState(p.state); });
  return before - file_.m_points.size();
}

bool TeskReader::ReadTeskFile(std::string_view path) {
  error_.clear();
  const std::string name(path);
  ScopedFileHandle handle(OpenFileHandle(path, kAccessRead, FileCreation::OpenExisting, kAttributeNormal, kShareRead));
  if (!handle.valid()) {
    error_ = name + ": cannot open: " + std::strerror(errno);
    return false;
  }
  std::string block;
  try {
    // Room for a full block plus the CR LF added to the last one, so the buffer does not have to
    // grow inside the loop, where a failed allocation is not caught.
    block.reserve(kBlockSize + 2);
  } catch (const std::bad_alloc&) {
    error_ = name + ": no memory for a read block";
    return false;
  }

  // Cleared only now, so a failed open or a missing read buffer leaves the earlier points in
  // place.
  file_.m_points.clear();
  bool ok = true;
  {
    const std::uint64_t size = FileSizeOf(handle.get());
    if (steps_ != nullptr) steps_->setTotal(static_cast<std::size_t>(size));
    // A point line with a position and a height takes at least 66 bytes in Tesk-8; room for
    // that many points spares the copies of a growing array on large files.
    try {
      // A file of 6,400,000 bytes reserves room for 100,000 points.
      file_.m_points.reserve(static_cast<std::size_t>(size / 64));
    } catch (const std::bad_alloc&) {
      // Reading still works without the room; the array grows as points arrive.
    }
    std::uint64_t position = 0;
    std::uint64_t linesBefore = 0;
    while (position < size) {
      if (steps_ != nullptr) {
        // A stop is noticed between blocks only, and it discards the points read so far. After a
        // read or format error they remain in the file object.
        if (steps_->stopRequested()) {
          error_ = name + ": stopped at offset " + std::to_string(position);
          file_.m_points.clear();
          return false;
        }
        steps_->setDone(static_cast<std::size_t>(position));
      }
      const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(kBlockSize, size - position));
      block.resize(length);
      if (!SeekTo(handle.get(), position) || !ReadExactly(handle.get(), block.data(), length)) {
        error_ = name + ": cannot read " + std::to_string(length) + " bytes at offset " + std::to_string(position);
        ok = false;
        break;
      }
      std::size_t used = length;
      // More of the file follows, so the block is cut. In a file of 40,000 bytes whose first block
      // has its last line end just before offset 32,700, the next block starts at 32,700 and reads
      // the remaining 7,300.
      if (position + length < size) {
        used = cutAfterLastLineEnd(block);
        if (used == std::string_view::npos) {
          error_ = name + ": " + location(linesBefore + 1, position) + "line longer than " +
                   std::to_string(kBlockSize) + " bytes";
          ok = false;
          break;
        }
        block.resize(used);
      } else {
        // Gives a last line without a line end one of its own, so that a final word 41 line is
        // accepted and a number ending the file has a byte after it. If the file already ends its
        // last line, this adds an empty line, which is skipped.
        block += "\r\n";
      }
      if (ReadTeskLine(block.data(), block.size()) == 0) {
        // The failure offset is relative to the block, so the lines of the earlier blocks and the
        // block's position are added to locate it in the file.
        const auto line = linesBefore + 1 + countLineEnds(block.data(), block.data() + failOffset_);
        error_ = name + ": " + location(line, position + failOffset_) + failReason_;
        ok = false;
        break;
      }
      // Counts only bytes taken from the file, which leaves out the CR LF appended to the last
      // block.
      linesBefore += countLineEnds(block.data(), block.data() + used);
      // Advances by the part used, not the part read, so the line cut off at the end is read again
      // in full.
      position += used;
    }
  }
  if (!ok) {
    showPointMessage(kMessageTeskCorrupted, platform::fs::shownPathMarked(name));
    return false;
  }

  // ReadTeskValue has already turned the values into metres, whatever unit digits the words had.
  file_.m_nFileUnit = kUnitMetre;
  settlePoints();
  const std::size_t removed = removeIncompletePoints();
  if (removed > 0) {
    // The read still succeeds, so a non-empty error() does not by itself mean failure; the return
    // value tells.
    error_ = name + ": " + std::to_string(removed) + " points without a usable position or height removed";
    showPointMessage(kMessageWrongCoordinatesRemoved);
  }
  return true;
}

}  // namespace mirel

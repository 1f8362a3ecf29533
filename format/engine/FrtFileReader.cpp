#include "format/engine/FrtFileReader.h"

#include "format/engine/FrtBodyLineParser.h"
#include "format/engine/FrtCodes.h"
#include "format/engine/FrtFormat.h"
#include "format/engine/FrtQuotedText.h"
#include "format/engine/FrtWritable.h"
#include "platform/fs/AtomicSave.h"
#include "platform/text/Gbk.h"
#include "platform/text/TextLines.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kFullHeaderLines = 8;
constexpr std::size_t kTypeCut = 6;
constexpr std::size_t kInstrumentCut = 6;
constexpr std::size_t kVersionCut = 5;
constexpr std::size_t kTextCut = 197;

// A format file holds a few hundred lines of at most kMaxLineLength bytes; 16 MiB is far
// beyond any real one and still keeps a hostile file from filling memory.
constexpr std::size_t kLargestFormatFile = std::size_t{16} << 20;

// Only a regular file is read: a FIFO or a device is refused at once instead of blocking
// the editor or being read for ever.
// Why the file could not be used goes into the read state, naming the file.
int LoadFile(const char* path, std::string& bytes, FrtReadState& state) {
  state.fileError.clear();
  state.fileErrorNumber = 0;
  state.lineNumber = 0;
  const platform::fs::Result read = platform::fs::readFile(path, bytes, kLargestFormatFile);
  if (!read) {
    state.fileError = read.error;
    state.fileErrorNumber = read.code;
    return kFrtCannotOpen;
  }
  if (bytes.empty()) {
    state.fileError = std::string("cannot read ") + path + ": the file is empty";
    return kFrtFileEmpty;
  }
  return kFrtOk;
}

// The text files were read in text mode, where Ctrl-Z ends the text.
platform::text::LineReader MakeLineReader(const std::string& bytes) {
  return platform::text::LineReader(bytes, {.ctrlZEndsText = true});
}

// The next line, with the line number of the state set to it; kFrtHeaderMissing when the
// file has no more lines, kFrtInvalidFile when the line is too long.
int NextHeaderLine(platform::text::LineReader& lines, FrtReadState& state, std::string_view& line) {
  if (!lines.next(line)) return kFrtHeaderMissing;
  state.lineNumber = static_cast<std::uint32_t>(lines.lineNumber());
  if (line.size() > FrtFileReader::kMaxLineLength) return kFrtInvalidFile;
  return kFrtOk;
}

int CheckFirstLine(FrtReadState& state, std::string_view line) {
  if (line.empty() || line[0] != '@') return kFrtInvalidFile;
  if (!state.bound || !state.format) return kFrtNotAttached;
  if (state.firstLineSeen) return kFrtOk;
  if (line.starts_with("@t:FRT")) state.fileKind = kFrtFullFile;
  else if (line.starts_with("@frt_orig")) state.fileKind = kFrtShortFile;
  else return kFrtInvalidFile;
  state.firstLineSeen = true;
  return kFrtOk;
}

// A header line's text starts at its fourth character.
std::string_view AfterTag(std::string_view line) {
  return line.size() > 3 ? line.substr(3) : std::string_view();
}

struct HeaderLine {
  char letter;
  std::size_t cut;
  void (FrtFileHeader::*store)(std::string_view);
  bool encodesLineBreaks;  // the comment line carries its line breaks as control codes
};

constexpr HeaderLine kHeaderLines[] = {
    {'i', kInstrumentCut, &FrtFileHeader::SetInstrument, false},
    {'v', kVersionCut, &FrtFileHeader::SetVersion, false},
    {'a', kTextCut, &FrtFileHeader::SetApplication, false},
    {'c', kTextCut, &FrtFileHeader::SetCompany, false},
    {'d', kTextCut, &FrtFileHeader::SetDate, false},
    {'o', kTextCut, &FrtFileHeader::SetComment, true},
    {'l', kTextCut, &FrtFileHeader::SetTemplateName, false},
};

int ReadHeaderLines(FrtFormat& format, platform::text::LineReader& lines, bool keepTexts, bool fullFileRequired) {
  FrtReadState& state = format.ReadState();
  std::string_view line;
  int code = NextHeaderLine(lines, state, line);
  if (code != kFrtOk) return code;
  code = CheckFirstLine(state, line);
  if (code != kFrtOk) return code;
  if (keepTexts) format.Header().SetType(platform::text::gbkLeft(AfterTag(line), kTypeCut));
  if (fullFileRequired && state.fileKind == kFrtShortFile) return kFrtInvalidFile;
  if (state.fileKind != kFrtFullFile) return kFrtOk;

  for (const HeaderLine& expected : kHeaderLines) {
    code = NextHeaderLine(lines, state, line);
    if (code != kFrtOk) return code;
    if (line.size() < 2 || line[0] != '@' || line[1] != expected.letter) return kFrtInvalidFile;
    // A carriage return left in a line is not part of its line end; the writer refuses it.
    if (!expected.encodesLineBreaks && FrtHoldsLineBreak(AfterTag(line))) return kFrtInvalidFile;
    if (expected.letter == 'i') state.instrumentLineSeen = true;
    if (!keepTexts) continue;
    std::string text(AfterTag(line));
    if (expected.letter == 'o') text = FrtDecodeCommentLine(text);
    (format.Header().*expected.store)(platform::text::gbkLeft(text, expected.cut));
  }
  return kFrtOk;
}

// After ReadHeader: passes over the header lines that were read already.
int SkipHeaderLines(FrtFormat& format, platform::text::LineReader& lines) {
  FrtReadState& state = format.ReadState();
  const std::size_t count = state.fileKind == kFrtShortFile ? 1 : kFullHeaderLines;
  std::string_view line;
  for (std::size_t i = 0; i < count; ++i) {
    const int code = NextHeaderLine(lines, state, line);
    if (code != kFrtOk) return code;
    if (line.empty() || line[0] != '@') return kFrtInvalidFile;
  }
  return kFrtOk;
}

bool IsComplete(const FrtReadState& state) {
  std::uint16_t required = kFrtAngleUnitLine | kFrtLengthUnitLine | kFrtAngleScaleLine | kFrtLengthScaleLine;
  if (state.fileKind == kFrtFullFile)
    required |= kFrtTemperatureUnitLine | kFrtPressureUnitLine | kFrtTemperatureScaleLine | kFrtPressureScaleLine |
                kFrtIntegerDefaultLine | kFrtFloatDefaultLine | kFrtStringDefaultLine;
  return (state.linesSeen & required) == required;
}

void EchoBodyLine(std::string_view line) {
  std::fputs("buffer: ", stdout);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace

int FrtFileReader::ReadHeader(FrtFormat* format, const char* path, bool keepTexts, bool fullFileRequired) {
  if (!format || !path) return kFrtNullArgument;
  std::string bytes;
  int code = LoadFile(path, bytes, format->ReadState());
  if (code != kFrtOk) return code;
  auto lines = MakeLineReader(bytes);
  code = ReadHeaderLines(*format, lines, keepTexts, fullFileRequired);
  if (code != kFrtOk) return code;
  format->SetHeaderRead(true);
  return kFrtOk;
}

int FrtFileReader::ReadFile(FrtFormat* format, const char* path, bool keepTexts, bool fullFileRequired,
                            bool echoLines) {
  if (!format || !path) return kFrtNullArgument;
  std::string bytes;
  int code = LoadFile(path, bytes, format->ReadState());
  if (code != kFrtOk) return code;
  auto lines = MakeLineReader(bytes);
  if (format->HeaderRead()) {
    code = SkipHeaderLines(*format, lines);
  } else {
    code = ReadHeaderLines(*format, lines, keepTexts, fullFileRequired);
    if (code == kFrtOk) format->SetHeaderRead(true);
  }
  if (code != kFrtOk) return code;

  FrtReadState& state = format->ReadState();
  std::string_view line;
  while (lines.next(line)) {
    if (line.size() > kMaxLineLength) {
      state.lineNumber = static_cast<std::uint32_t>(lines.lineNumber());
      return kFrtInvalidFile;
    }
    if (echoLines) EchoBodyLine(line);
    code = FrtBodyLineParser::Parse(&state, &line);
    if (code != kFrtOk) return code;
  }
  return IsComplete(state) ? kFrtOk : kFrtFileIncomplete;
}

// Body lines of the short format file ("@frt_orig").

#include "format/engine/FrtBodyLineParser.h"
#include "format/engine/FrtCodes.h"
#include "format/engine/FrtFormat.h"
#include "format/engine/FrtLineScanner.h"
#include "format/engine/FrtShortFormLetters.h"
#include "format/engine/FrtWritable.h"
#include "platform/text/Numbers.h"

#include <string>

namespace {

// Reads "#L" for the length unit or "#W" for the angle unit. In "#L M" the scan starts behind the
// 'L', skips the blank and finds 'M', which the length units allow.
int ParseUnitLine(FrtReadState& state, FrtFormat& format, std::string_view line) {
  const char letter = line.size() > 1 ? line[1] : '\0';
  if (letter != 'L' && letter != 'W') return kFrtInvalidFile;
  const FrtOnceLine once = letter == 'L' ? kFrtLengthUnitLine : kFrtAngleUnitLine;
  if (state.Seen(once)) return kFrtInvalidFile;
  FrtLineScanner scanner(line, 2);
  scanner.SkipSpace();
  const char unit = scanner.Peek();
  const bool allowed = letter == 'L' ? FrtShortLengthUnitAllowed(unit) : FrtShortAngleUnitAllowed(unit);
  if (!allowed) return kFrtInvalidFile;
  format.SetUnit(letter == 'L' ? kFrtLength : kFrtAngle, unit);
  // Marked only once the unit is accepted; a second line of the same letter is then refused by the
  // Seen test above.
  state.MarkSeen(once);
  return kFrtOk;
}

int ParseScaleLine(FrtReadState& state, FrtFormat& format, std::string_view line) {
  const char letter = line.size() > 1 ? line[1] : '\0';
  // "&C" and "&P" lines are accepted without reading their content, so they change nothing and may
  // be repeated.
  if (letter == 'C' || letter == 'P') return kFrtOk;
  if (letter != 'L' && letter != 'W') return kFrtInvalidFile;
  const FrtOnceLine once = letter == 'L' ? kFrtLengthScaleLine : kFrtAngleScaleLine;
  if (state.Seen(once)) return kFrtInvalidFile;
  FrtLineScanner scanner(line, 2);
  scanner.SkipSpace();
  const std::string_view number = scanner.Rest();
  std::size_t consumed = 0;
  const double scale = platform::text::crtStrtod(number, &consumed);
  // The number must fill the whole rest of the line: "25.4" consumes 4 of 4 characters, while
  // "25.4x" consumes 4 of 5 and is refused. An empty rest needs the test for 0, because there
  // consumed and size would agree.
  if (consumed == 0 || consumed != number.size() || !FrtScaleWritable(scale)) return kFrtInvalidFile;
  format.SetScale(letter == 'L' ? kFrtLength : kFrtAngle, scale);
  state.MarkSeen(once);
  return kFrtOk;
}

// The text of an "@" line: the opening quote is the fourth character.
int ReadAtLineText(std::string_view line, FrtFormatString& string) {
  FrtLineScanner scanner(line, 3);
  std::string text;
  if (!scanner.ReadQuotedText(text) || text.size() > FrtFormatString::kMaxTextLength) return kFrtInvalidFile;
  string.SetText(text);
  return kFrtOk;
}

}  // namespace

// Chooses the parser by the first character. line must not be empty, since line[0] is read without
// a length check.
int FrtBodyLineParser::ParseShortLine(FrtReadState& state, FrtFormat& format, std::string_view line) {
  switch (line[0]) {
    case '#': return ParseUnitLine(state, format, line);
    case '%': return ParseNameLine(state, format, line);
    case '&': return ParseScaleLine(state, format, line);
    case '$': return ParseShortRecord(format, line);
    case '@': return ParseShortQuotedLine(format, line);
    default: return kFrtInvalidFile;
  }
}

// Reads a record such as $M "text"004012: block type 10 from the 'M', then the quoted text, then
// variables 4 and 12.
int FrtBodyLineParser::ParseShortRecord(FrtFormat& format, std::string_view line) {
  FrtLineScanner scanner(line, 1);
  scanner.SkipSpace();
  const int blockType = FrtShortBlockType(scanner.Peek());
  if (blockType == 0) return kFrtInvalidFile;
  scanner.Advance();
  FrtFormatString* string = nullptr;
  const int created = format.NewString(
      &string, {kFrtOutputString, kFrtGeneralRecordString, static_cast<std::uint8_t>(blockType), 0});
  if (created != kFrtOk) return created;

  scanner.SkipSpace();
  if (scanner.Peek() != '"') return kFrtInvalidFile;
  // Rest() still begins with the opening quote, which the test above has established, so the
  // subtraction cannot wrap. For "AB"004012 the tail is 9: two characters of text, the closing
  // quote and six digits.
  const std::size_t tail = scanner.Rest().size() - 1;
  if (tail < 1 || tail > kFrtShortRecordTailMax) return kFrtInvalidFile;
  std::string text;
  if (!scanner.ReadQuotedText(text) || text.size() > FrtFormatString::kMaxTextLength) return kFrtInvalidFile;
  string->SetText(text);

  // The codes follow one another without separators, three digits each, and their order becomes
  // the order of the variables. The loop ends only at the end of the line or at a group that
  // cannot be read.
  while (!scanner.AtEnd()) {
    unsigned code = 0;
    if (!scanner.ReadDigits(3, code)) return kFrtInvalidFile;
    FrtVarRef reference;
    reference.code = static_cast<std::uint16_t>(code);
    // Set explicitly because a fresh FrtVarRef has unit kind 2. The line carries nothing but
    // codes, so the other fields keep their defaults, scaling flag included.
    reference.unitKind = kFrtNoUnit;
    string->AddVariable(reference);
  }
  return kFrtOk;
}

// The second character picks the role and the third its detail: "@AF" is application 102, "@BA"
// the begin string, "@BE" the end string and "@_M" the header of block type 10.
int FrtBodyLineParser::ParseShortQuotedLine(FrtFormat& format, std::string_view line) {
  const char second = line.size() > 1 ? line[1] : '\0';
  const char third = line.size() > 2 ? line[2] : '\0';
  FrtStringKey key{kFrtOutputString, 0, 0, 0};
  int application = 0;
  switch (second) {
    case 'A':
      application = FrtShortApplication(third);
      if (application == 0) return kFrtInvalidFile;
      key.subKind = kFrtApplicationString;
      break;
    case 'B':
      if (third != 'A' && third != 'E') return kFrtInvalidFile;
      key.subKind = third == 'A' ? kFrtBeginString : kFrtEndString;
      break;
    case '_': {
      const int blockType = FrtShortBlockType(third);
      if (blockType == 0) return kFrtInvalidFile;
      key.subKind = kFrtBlockHeaderString;
      key.blockType = static_cast<std::uint8_t>(blockType);
      break;
    }
    default: return kFrtInvalidFile;
  }
  FrtFormatString* string = nullptr;
  const int created = format.NewString(&string, key);
  if (created != kFrtOk) return created;
  const int read = ReadAtLineText(line, *string);
  if (read != kFrtOk) return read;
  // Application strings are all requested under the same key, with block type and code 0; this
  // number is what tells "@AF" from "@AS". For the other roles application has stayed 0.
  if (application != 0) return string->AddApplication(static_cast<std::uint16_t>(application));
  return kFrtOk;
}

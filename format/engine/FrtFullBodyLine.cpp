// Body lines of the full format file ("@t:FRT").

#include "format/engine/FrtBodyLineParser.h"
#include "format/engine/FrtCodes.h"
#include "format/engine/FrtFormat.h"
#include "format/engine/FrtLineScanner.h"
#include "format/engine/FrtWritable.h"
#include "platform/text/Numbers.h"

#include <string>

namespace {

// The unit line and the scale line of one kind have separate once bits, so a file may hold both
// but neither of them twice.
struct UnitKindLine {
  char letter;
  int unitKind;
  FrtOnceLine unitLine;
  FrtOnceLine scaleLine;
};

constexpr UnitKindLine kUnitKindLines[] = {
    {'W', kFrtAngle, kFrtAngleUnitLine, kFrtAngleScaleLine},
    {'L', kFrtLength, kFrtLengthUnitLine, kFrtLengthScaleLine},
    {'T', kFrtTemperature, kFrtTemperatureUnitLine, kFrtTemperatureScaleLine},
    {'P', kFrtPressure, kFrtPressureUnitLine, kFrtPressureScaleLine},
};

// Null stands for an unknown letter. Callers pass '\0' for a line of one character, which matches
// no entry and is refused the same way.
const UnitKindLine* FindUnitKindLine(char letter) {
  for (const auto& entry : kUnitKindLines)
    if (entry.letter == letter) return &entry;
  return nullptr;
}

// Takes the first character after the white space as the unit code and ignores the rest of the
// line: "#W  D" stores 'D' for kFrtAngle.
int ParseUnitLine(FrtReadState& state, FrtFormat& format, std::string_view line) {
  const UnitKindLine* kind = FindUnitKindLine(line.size() > 1 ? line[1] : '\0');
  if (!kind || state.Seen(kind->unitLine)) return kFrtInvalidFile;
  FrtLineScanner scanner(line, 2);
  scanner.SkipSpace();
  // A unit line without a code would store a NUL that no file can carry.
  if (scanner.AtEnd()) return kFrtInvalidFile;
  format.SetUnit(kind->unitKind, scanner.Peek());
  // Marked only after the value is stored, so a refused line does not count as seen.
  state.MarkSeen(kind->unitLine);
  return kFrtOk;
}

int ParseScaleLine(FrtReadState& state, FrtFormat& format, std::string_view line) {
  const UnitKindLine* kind = FindUnitKindLine(line.size() > 1 ? line[1] : '\0');
  if (!kind || state.Seen(kind->scaleLine)) return kFrtInvalidFile;
  FrtLineScanner scanner(line, 2);
  scanner.SkipSpace();
  std::size_t consumed = 0;
  const double scale = platform::text::crtStrtod(scanner.Rest(), &consumed);
  // A consumed count of zero tells a missing number from a real 0. Text after the number is not
  // looked at.
  if (consumed == 0 || !FrtScaleWritable(scale)) return kFrtInvalidFile;
  format.SetScale(kind->unitKind, scale);
  state.MarkSeen(kind->scaleLine);
  return kFrtOk;
}

// The default text starts right after the three prefix characters and keeps its blanks: "@Dd 5"
// stores " 5", and "@Dd" alone stores an empty text.
int ParseDefaultLine(FrtReadState& state, FrtFormat& format, std::string_view line) {
  if (line.size() < 3 || line[1] != 'D') return kFrtInvalidFile;
  int valueType = 0;
  FrtOnceLine once{};
  switch (line[2]) {
    case 'd': valueType = kFrtInt16; once = kFrtIntegerDefaultLine; break;
    case 'f': valueType = kFrtFloat; once = kFrtFloatDefaultLine; break;
    case 's': valueType = kFrtString; once = kFrtStringDefaultLine; break;
    default: return kFrtInvalidFile;
  }
  if (state.Seen(once)) return kFrtInvalidFile;
  const std::string_view text = line.substr(3);
  if (text.size() > FrtFormat::kMaxDefaultText || FrtHoldsLineBreak(text)) return kFrtInvalidFile;
  format.SetDefaultText(valueType, text);
  state.MarkSeen(once);
  return kFrtOk;
}

}  // namespace

// Both forms: "%N" + name.
int FrtBodyLineParser::ParseNameLine(FrtReadState& state, FrtFormat& format, std::string_view line) {
  // White space before the name is skipped, while white space after it stays part of the name. A
  // line with nothing after "%N" sets an empty name.
  if (line.size() < 2 || line[1] != 'N' || state.Seen(kFrtNameLine)) return kFrtInvalidFile;
  FrtLineScanner scanner(line, 2);
  scanner.SkipSpace();
  const std::string name(scanner.Rest());
  if (name.size() > FrtFormat::kMaxName || FrtHoldsLineBreak(name)) return kFrtInvalidFile;
  format.SetName(name.c_str());
  state.MarkSeen(kFrtNameLine);
  return kFrtOk;
}

// The line must not be empty, since its first character is read without a length check. Comment
// lines ("//") are accepted and change nothing.
int FrtBodyLineParser::ParseFullLine(FrtReadState& state, FrtFormat& format, std::string_view line) {
  switch (line[0]) {
    case '#': return ParseUnitLine(state, format, line);
    case '%': return ParseNameLine(state, format, line);
    case '&': return ParseScaleLine(state, format, line);
    case '/': return line.size() > 1 && line[1] == '/' ? kFrtOk : kFrtInvalidFile;
    case '@': return ParseDefaultLine(state, format, line);
    case '$': return ParseFullRecord(format, line);
    default: return kFrtInvalidFile;
  }
}

// Reads '$', seven key digits (1+1+2+3), the quoted text, then the variables as groups of nine
// digits, and after an optional semicolon the applications as groups of three.
int FrtBodyLineParser::ParseFullRecord(FrtFormat& format, std::string_view line) {
  FrtLineScanner scanner(line, 1);
  unsigned kind = 0, subKind = 0, blockType = 0, code = 0;
  if (!scanner.ReadDigits(1, kind) || !scanner.ReadDigits(1, subKind) || !scanner.ReadDigits(2, blockType) ||
      !scanner.ReadDigits(3, code))
    return kFrtInvalidFile;
  // Only output and input strings can be written back.
  if (kind != kFrtOutputString && kind != kFrtInputString) return kFrtInvalidFile;
  // The digit counts bound the values to 9, 9, 99 and 999, so the narrowing casts lose nothing.
  const FrtStringKey key{static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(subKind),
                         static_cast<std::uint8_t>(blockType), static_cast<std::uint16_t>(code)};
  FrtFormatString* string = nullptr;
  const int created = format.NewString(&string, key);
  if (created != kFrtOk) return created;

  scanner.SkipSpace();
  std::string text;
  if (!scanner.ReadQuotedText(text)) return kFrtInvalidFile;
  if (text.size() > FrtFormatString::kMaxTextLength) return kFrtInvalidFile;
  string->SetText(text);

  // Begin and end strings stop at the closing quote; even a trailing blank is refused. An
  // application string goes straight to its semicolon and so has no variables.
  if ((subKind == kFrtBeginString || subKind == kFrtEndString) && !scanner.AtEnd()) return kFrtInvalidFile;
  if (subKind == kFrtApplicationString && scanner.Peek() != ';') return kFrtInvalidFile;

  // The groups have no separators: "302150007" is unit kind 3, value type 2, unit 15, flags 0,
  // variable 7. A pass either consumes nine digits or returns, so the loop ends.
  while (!scanner.AtEnd() && scanner.Peek() != ';') {
    unsigned unitKind = 0, valueType = 0, unit = 0, flags = 0, variable = 0;
    if (!scanner.ReadDigits(1, unitKind) || !scanner.ReadDigits(2, valueType) || !scanner.ReadDigits(2, unit) ||
        !scanner.ReadDigits(1, flags) || !scanner.ReadDigits(3, variable))
      return kFrtInvalidFile;
    if (!FrtUnitFitsKind(static_cast<int>(unitKind), static_cast<int>(unit))) return kFrtInvalidFile;
    string->AddVariable({static_cast<std::uint16_t>(variable), static_cast<std::uint8_t>(unitKind),
                         static_cast<std::uint8_t>(valueType), static_cast<std::uint8_t>(unit),
                         static_cast<std::uint8_t>(flags)});
  }
  if (scanner.AtEnd()) return kFrtOk;
  // A block header string may have variables but no semicolon; for the sub-kinds that get here
  // without one, the application list is optional.
  if (subKind == kFrtBlockHeaderString) return kFrtInvalidFile;

  scanner.Advance();  // the semicolon
  // "001002" adds applications 1 and 2. Nothing after the semicolon is an empty list and is
  // accepted.
  while (!scanner.AtEnd()) {
    unsigned application = 0;
    if (!scanner.ReadDigits(3, application)) return kFrtInvalidFile;
    const int added = string->AddApplication(static_cast<std::uint16_t>(application));
    if (added != kFrtOk) return added;
  }
  return kFrtOk;
}

/*
 * Turns a format into the lines of a full or short format file and saves them. WriteFile has
 * FullFile or ShortFile build the whole text in a Lines object, and the disk is touched only after
 * every check has passed. Values with a fixed place, such as names, units and scales, are checked
 * before the first line is added and report that fixed line number. Records are checked while they
 * are made and report the number of the line they would have taken. The checks mirror what the
 * reader accepts, so the two must change together.
 */
#include "format/engine/FrtFileWriter.h"

#include "format/engine/FrtCodes.h"
#include "format/engine/FrtFileReader.h"
#include "format/engine/FrtFormat.h"
#include "format/engine/FrtQuotedText.h"
#include "format/engine/FrtReadState.h"
#include "format/engine/FrtShortFormLetters.h"
#include "format/engine/FrtWritable.h"
#include "platform/fs/AtomicSave.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/TextLines.h"

#include <string>
#include <string_view>

namespace {

using platform::text::crtFormat;

// A unit code is written right after its tag; white space or a line break there would be
// lost on reading.
bool IsWritableUnit(char unit) {
  return unit != '\0' && unit != ' ' && unit != '\t' && unit != '\n' && unit != '\v' && unit != '\f' && unit != '\r';
}

// Twelve decimals in fixed notation: a scale of 0.5 is written as 0.500000000000, and digits
// beyond the twelfth are rounded away.
std::string ScaleText(double scale) { return crtFormat("%.12f", scale); }

// A null string gives an empty pair of quotes, so the short form still writes a line for a string
// the format does not have.
std::string QuotedText(const FrtFormatString* string) {
  return "\"" + (string ? FrtEncodeQuotedText(string->Text()) : std::string()) + "\"";
}

constexpr char kEndOfText = '\x1A';

class Lines {
 public:
  void Add(std::string_view line) {
    // The reader ends the text at a Ctrl-Z, so every line after it would be lost.
    if (!endOfTextLine_ && line.find(kEndOfText) != std::string_view::npos) endOfTextLine_ = count_ + 1;
    platform::text::appendCrLfLine(bytes_, line);
    ++count_;
  }
  // The first line holding a Ctrl-Z; 0 when none does.
  std::uint32_t EndOfTextLine() const { return endOfTextLine_; }
  const std::string& Bytes() const { return bytes_; }
  // The number of the line a failure stops at: the one that could not be made.
  std::uint32_t NextLineNumber() const { return count_ + 1; }
  // A fault found before the line is made names the line it belongs to.
  void FailAt(std::uint32_t line) { failedLine_ = line; }
  // Lines are numbered from 1, so 0 in failedLine_ means that no fixed line was named and the
  // failure belongs to the line after the last one added.
  std::uint32_t FailedLine() const { return failedLine_ ? failedLine_ : NextLineNumber(); }

 private:
  std::string bytes_;
  std::uint32_t count_ = 0;
  std::uint32_t failedLine_ = 0;
  std::uint32_t endOfTextLine_ = 0;
};

// The record of one string, or kFrtInvalidFile for a string whose numbers do not fit their
// digit groups or whose parts the reader would refuse for its sub-kind.
int FullRecord(const FrtFormatString& string, std::string& record) {
  const FrtStringKey& key = string.Key();
  if (key.kind != kFrtOutputString && key.kind != kFrtInputString) return kFrtInvalidFile;
  // These limits are the widths of the digit groups below. A larger number would print an extra
  // digit and shift everything after it, because the groups have no separators.
  if (key.subKind > 9 || key.blockType > 99 || key.code > 999) return kFrtInvalidFile;
  const bool output = key.kind == kFrtOutputString;
  const bool hasVariables = string.VariableCount() > 0;
  const bool hasApplications = string.ApplicationCount() > 0;
  // An application string carries its semicolon even without numbers, or it cannot be read back.
  const bool semicolon = hasVariables || hasApplications || key.subKind == kFrtApplicationString;
  // The sub-kind limits what may follow the text: begin, end and block header strings carry
  // neither variables nor applications, and an application string carries applications only.
  if ((key.subKind == kFrtBeginString || key.subKind == kFrtEndString) && semicolon) return kFrtInvalidFile;
  if (key.subKind == kFrtApplicationString && hasVariables) return kFrtInvalidFile;
  if (key.subKind == kFrtBlockHeaderString && semicolon) return kFrtInvalidFile;

  // After the kind digit, sub-kind 0, block type 7 and code 12 are written as 007012.
  record = crtFormat("$%u%u%02u%03u", unsigned{key.kind}, unsigned{key.subKind}, unsigned{key.blockType},
                     unsigned{key.code});
  record += "\"" + FrtEncodeQuotedText(string.Text()) + "\"";
  for (const FrtVarRef& variable : string.Variables()) {
    if (variable.unitKind > 9 || variable.valueType > 99 || variable.unit > 99 || variable.flags > 9 ||
        variable.code > 999 || !FrtUnitFitsKind(variable.unitKind, variable.unit))
      return kFrtInvalidFile;
    // Nine digits for each variable: unit kind 2, value type 9, unit 1, flags 0 and code 45 become
    // 209010045.
    record += crtFormat("%u%02u%02u%u%03u", unsigned{variable.unitKind}, unsigned{variable.valueType},
                        unsigned{variable.unit}, unsigned{variable.flags}, unsigned{variable.code});
  }
  if (semicolon) record += ";";
  if (output) {
    for (std::uint16_t application : string.Applications()) {
      if (application > 999) return kFrtInvalidFile;
      record += crtFormat("%03u", unsigned{application});
    }
  }
  return kFrtOk;
}

int FullFile(const FrtFormat& format, Lines& lines) {
  const FrtFileHeader& header = format.Header();
  // Each text with the number of the line it is written on.
  const struct { std::string_view text; std::uint32_t line; } singleLineTexts[] = {
      {header.Instrument(), 2},   {header.Version(), 3}, {header.Application(), 4},
      {header.Company(), 5},      {header.Date(), 6},    {header.TemplateName(), 8},
      {format.GetName(), 9},      {format.GetDefaultText(kFrtInt16), 18},
      {format.GetDefaultText(kFrtFloat), 19}, {format.GetDefaultText(kFrtString), 20}};
  for (const auto& entry : singleLineTexts) {
    if (FrtHoldsLineBreak(entry.text)) {
      lines.FailAt(entry.line);
      return kFrtInvalidFile;
    }
  }
  static constexpr struct { char letter; int unitKind; } kKinds[] = {
      {'W', kFrtAngle}, {'L', kFrtLength}, {'T', kFrtTemperature}, {'P', kFrtPressure}};
  constexpr std::uint32_t kFirstUnitLine = 10;
  for (std::uint32_t i = 0; i < 4; ++i) {
    if (!IsWritableUnit(format.GetUnit(kKinds[i].unitKind))) {
      lines.FailAt(kFirstUnitLine + i);
      return kFrtInvalidFile;
    }
  }
  constexpr std::uint32_t kFirstScaleLine = 14;
  for (std::uint32_t i = 0; i < 4; ++i) {
    if (!FrtScaleWritable(format.GetScale(kKinds[i].unitKind))) {
      lines.FailAt(kFirstScaleLine + i);
      return kFrtInvalidFile;
    }
  }

  // The reader expects the header letters in exactly this sequence, and the line numbers used by
  // the checks above count on it too.
  lines.Add("@t:FRT");
  lines.Add("@i:" + header.Instrument());
  lines.Add("@v:" + header.Version());
  lines.Add("@a:" + header.Application());
  lines.Add("@c:" + header.Company());
  lines.Add("@d:" + header.Date());
  lines.Add("@o:" + FrtEncodeCommentLine(header.Comment()));
  lines.Add("@l:" + header.TemplateName());
  lines.Add("%N" + format.GetName());
  for (const auto& kind : kKinds) lines.Add(std::string("#") + kind.letter + format.GetUnit(kind.unitKind));
  for (const auto& kind : kKinds) lines.Add(std::string("&") + kind.letter + ScaleText(format.GetScale(kind.unitKind)));
  lines.Add("@Dd" + format.GetDefaultText(kFrtInt16));
  lines.Add("@Df" + format.GetDefaultText(kFrtFloat));
  lines.Add("@Ds" + format.GetDefaultText(kFrtString));
  for (std::size_t i = 0; i < format.StringCount(); ++i) {
    const FrtFormatString* string = format.StringAt(i);
    // A string with empty text gets no record, even when it has variables or applications, and
    // takes up no line number.
    if (string->Text().empty()) continue;
    std::string record;
    const int code = FullRecord(*string, record);
    if (code != kFrtOk) return code;
    // The reader refuses longer lines; the instruments read them into buffers of that size.
    if (record.size() > FrtFileReader::kMaxLineLength) return kFrtInvalidFile;
    lines.Add(record);
  }
  return kFrtOk;
}

// The short form keeps only the name, the length and angle settings and the strings looked up
// below. Header texts, default texts and the temperature and pressure settings are not written.
int ShortFile(FrtFormat& format, Lines& lines) {
  // Each check names the line its value would be written on.
  const struct { bool writable; std::uint32_t line; } checks[] = {
      {!FrtHoldsLineBreak(format.GetName()), 2},
      {FrtShortLengthUnitAllowed(format.GetUnit(kFrtLength)), 3},
      {FrtShortAngleUnitAllowed(format.GetUnit(kFrtAngle)), 4},
      {FrtScaleWritable(format.GetScale(kFrtLength)), 5},
      {FrtScaleWritable(format.GetScale(kFrtAngle)), 6}};
  for (const auto& check : checks) {
    if (!check.writable) {
      lines.FailAt(check.line);
      return kFrtInvalidFile;
    }
  }

  // Length comes before angle here, unlike in the full form, and the checks above number their
  // lines by this order.
  lines.Add("@frt_orig");
  lines.Add("%N" + format.GetName());
  lines.Add(std::string("#L") + format.GetUnit(kFrtLength));
  lines.Add(std::string("#W") + format.GetUnit(kFrtAngle));
  lines.Add("&L" + ScaleText(format.GetScale(kFrtLength)));
  lines.Add("&W" + ScaleText(format.GetScale(kFrtAngle)));
  for (const auto& block : kFrtShortBlockLetters) {
    FrtFormatString* string = nullptr;
    // Only the output record string with code 0 is looked up for each block type; strings with
    // other codes do not reach the short file.
    format.FindString(&string, {kFrtOutputString, kFrtRecordString, static_cast<std::uint8_t>(block.number), 0});
    std::string line = std::string("$") + block.letter + QuotedText(string);
    if (string) {
      for (const FrtVarRef& variable : string->Variables()) {
        if (variable.code > 999) return kFrtInvalidFile;
        // Just the variable's code is written; its unit kind, value type, unit and flags have no
        // place in this form.
        line += crtFormat("%03u", unsigned{variable.code});
      }
    }
    constexpr std::size_t kBeforeTail = 3;  // "$", the letter, the opening quote
    // The tail is the encoded text, the closing quote and the codes: text AB with codes 5 and 17
    // gives AB"005017, which counts as 9 bytes.
    if (line.size() - kBeforeTail > kFrtShortRecordTailMax) return kFrtInvalidFile;
    lines.Add(line);
  }
  // A second pass over the same letters, so all block header lines follow all record lines.
  for (const auto& block : kFrtShortBlockLetters) {
    FrtFormatString* string = nullptr;
    format.FindBlockHeaderString(&string, block.number);
    lines.Add(std::string("@_") + block.letter + QuotedText(string));
  }
  for (const auto& application : kFrtShortWrittenApplications) {
    FrtFormatString* string = nullptr;
    format.FindApplicationString(&string, application.number);
    lines.Add(std::string("@A") + application.letter + QuotedText(string));
  }
  FrtFormatString* begin = nullptr;
  format.FindBeginString(&begin);
  lines.Add("@BA" + QuotedText(begin));
  FrtFormatString* end = nullptr;
  format.FindEndString(&end);
  lines.Add("@BE" + QuotedText(end));
  return kFrtOk;
}

}  // namespace

// failedLine may be null. It stays 0 on success and on failures that belong to no line, such as an
// unknown file kind or a failed save.
int FrtFileWriter::WriteFile(FrtFormat* format, const char* path, int fileKind, std::uint32_t* failedLine) {
  if (failedLine) *failedLine = 0;
  if (!format || !path) return kFrtNullArgument;
  // Clears what an earlier read or write left behind, so an error text found after this call comes
  // from this save.
  format->ReadState().fileError.clear();
  format->ReadState().fileErrorNumber = 0;
  if (fileKind != kFrtFullFile && fileKind != kFrtShortFile) return kFrtOutOfRange;
  Lines lines;
  const int code = fileKind == kFrtFullFile ? FullFile(*format, lines) : ShortFile(*format, lines);
  if (code != kFrtOk) {
    if (failedLine) *failedLine = lines.FailedLine();
    return code;
  }
  // Any line may hold a Ctrl-Z, so this is tested once all are built. A fault met while building
  // is therefore reported first, even when an earlier line holds a Ctrl-Z.
  if (lines.EndOfTextLine() != 0) {
    if (failedLine) *failedLine = lines.EndOfTextLine();
    return kFrtInvalidFile;
  }
  if (const platform::fs::Result saved = platform::fs::atomicSave(path, lines.Bytes(), platform::fs::userDocument(platform::fs::readsNothing())); !saved) {
    format->ReadState().fileError = saved.error;
    format->ReadState().fileErrorNumber = saved.code;
    return kFrtCannotSave;
  }
  return kFrtOk;
}

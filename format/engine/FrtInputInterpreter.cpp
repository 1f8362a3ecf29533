/*
 * Matches text that arrives in pieces against the bound format's input strings and hands the
 * values it reads to the host. Interpret needs BindInput first; it deals with the two begin
 * strings, then tries the record strings one after another. RunMatcher walks pattern and ring side
 * by side and leaves its result in the flags, from which Status makes the answer. Pattern
 * position, variable index and flags outlive a call, so a match that ran out of text resumes where
 * it stopped. Text stays in the ring until a match is complete, so that another string can read it
 * again.
 */
#include "format/engine/FrtInputInterpreter.h"

#include "format/engine/FrtCodes.h"
#include "format/engine/FrtFormat.h"
#include "format/engine/FrtFormatString.h"
#include "format/engine/IFrtHost.h"
#include "platform/text/Numbers.h"

#include <climits>
#include <cstring>
#include <string>

namespace {

constexpr int kFloatWidthLimit = 1928;
constexpr int kLastIntegerType = 7;

// ReadText ends at these four only. Vertical tab and form feed are skipped before a conversion but
// are kept inside a text.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsWhiteSpace(char c) { return IsBlank(c) || c == '\v' || c == '\f'; }
bool IsDecimal(char c) { return c >= '0' && c <= '9'; }
// strchr also finds the terminating NUL, so '\0' has to be ruled out first.
bool IsConversion(char c) { return c != '\0' && std::strchr("eEfgxdicso", c) != nullptr; }

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // 99 is above every base used, so the digit loop in ReadInteger ends at such a character.
  return 99;
}

}  // namespace

// Starts over completely: buffered text is lost, and the assignment to flags_ also removes
// stopped, finished and type-refused. The strings themselves are looked up later, by Interpret.
int FrtInputInterpreter::BindInput(FrtFormat* format, int blockType) {
  if (!format) return kFrtNullArgument;
  format_ = format;
  host_.BindFormat(format);
  blockType_ = static_cast<std::uint8_t>(blockType);
  ring_.Clear();
  string_ = nullptr;
  patternPosition_ = 0;
  variableIndex_ = 0;
  flags_ = kFrtFlagStarting;
  return kFrtOk;
}

// The order of the tests counts. Stopped outranks the rest, and incomplete has a meaning only
// beside matched: both flags together say that the text so far fits.
int FrtInputInterpreter::Status() const {
  if (Has(kFrtFlagStopped)) return kFrtStopped;
  if (!Has(kFrtFlagMatched)) return kFrtNoMatch;
  return Has(kFrtFlagIncomplete) ? kFrtInputIncomplete : kFrtOk;
}

// Null text marks the end of the input and appends nothing. Each public matching call resets
// appended_ before it gets here.
bool FrtInputInterpreter::AppendOnce(const char* text) {
  if (appended_) return true;
  appended_ = true;
  return !text || ring_.Append(text);
}

int FrtInputInterpreter::Interpret(const char* text) {
  appended_ = false;
  // Once stopped, Interpret reads no more text; only BindInput clears the flag.
  if (Has(kFrtFlagStopped)) {
    Set(kFrtFlagFinished);
    return Status();
  }
  if (Has(kFrtFlagFinished)) return Status();
  // BindInput sets kFrtFlagStarting, so flags of zero mean that nothing is bound yet.
  if (flags_ == 0) return kFrtStopped;

  if (Has(kFrtFlagStarting)) {
    int answer = kFrtOk;
    if (Has(kFrtFlagIncomplete)) {
      // A begin string still waiting for its text.
      if (!AppendOnce(text)) return kFrtOutOfMemory;
      if (!text) {
        // The input ended inside the begin string. Matched stays set, so the part that did fit is
        // reported as kFrtOk.
        Clear(kFrtFlagIncomplete);
        Set(kFrtFlagFinished);
        return Status();
      }
      // StartPattern is not called here: the match goes on from the saved pattern position and
      // variable index.
      RunMatcher();
      if (!Has(kFrtFlagMatched)) Clear(kFrtFlagIncomplete);
      if (!Has(kFrtFlagMatched)) {
        Set(kFrtFlagStopped | kFrtFlagFinished);
        return kFrtStopped;
      }
      if (!Has(kFrtFlagIncomplete)) ring_.ConsumeToRead();
      return Status();
    }
    if (!Has(kFrtFlagBeginDone) && !HandleBeginString(kFrtBeginString, kFrtFlagBeginDone, text, answer))
      return answer;
    if (!Has(kFrtFlagSecondBeginDone) &&
        !HandleBeginString(kFrtSecondBeginString, kFrtFlagSecondBeginDone, text, answer))
      return answer;
    // What the begin strings did not consume stays for the records.
    Clear(kFrtFlagStarting | kFrtFlagMatched);
    Set(kFrtFlagRecordStart);
    ring_.Rewind();
  }

  const int answer = InterpretRecords(text);
  if (answer == kFrtOutOfMemory) return answer;
  if (!text && !Has(kFrtFlagIncomplete)) Set(kFrtFlagFinished);
  return Status();
}

// Returns true only when the format has no such string. One that exists ends the call whatever its
// result, so text left behind it waits in the ring for the next Interpret.
bool FrtInputInterpreter::HandleBeginString(int subKind, std::uint16_t doneFlag, const char* text, int& answer) {
  FrtFormatString* begin = nullptr;
  const FrtStringKey key{kFrtInputString, static_cast<std::uint8_t>(subKind), blockType_, 0};
  if (format_->FindString(&begin, key) != kFrtOk) {
    Set(doneFlag);
    return true;
  }
  if (!AppendOnce(text)) {
    answer = kFrtOutOfMemory;
    return false;
  }
  StartPattern(begin);
  ring_.Rewind();
  if (ring_.Empty()) {
    // Nothing to match yet: the begin string waits for the next piece of text.
    if (text) {
      Set(kFrtFlagMatched | kFrtFlagIncomplete);
      // Marked done although it still waits: the next call resumes it through the incomplete
      // branch of Interpret, and must not start it again after that.
      Set(doneFlag);
    } else {
      Set(kFrtFlagFinished);
    }
    answer = Status();
    return false;
  }
  RunMatcher();
  if (!Has(kFrtFlagMatched)) Clear(kFrtFlagIncomplete);
  if (Has(kFrtFlagIncomplete) || Has(kFrtFlagMatched)) {
    Set(doneFlag);
    if (!Has(kFrtFlagIncomplete)) ring_.ConsumeToRead();
    if (!text && !Has(kFrtFlagIncomplete)) Set(kFrtFlagFinished);
    answer = Status();
    return false;
  }
  // Text that does not fit a begin string ends the interpretation, unlike a record mismatch, which
  // moves on to the next string.
  Set(kFrtFlagStopped | kFrtFlagFinished);
  answer = kFrtStopped;
  return false;
}

// Takes as many whole records as the ring holds, beginning with the first record string for each
// new one. A record still waiting from an earlier call is resumed before that.
int FrtInputInterpreter::InterpretRecords(const char* text) {
  if (!AppendOnce(text)) return kFrtOutOfMemory;
  while (!Has(kFrtFlagStopped)) {
    if (Has(kFrtFlagIncomplete)) {
      if (!text) {
        // No more text will come, so the waiting record ends here; matched stays set and Status
        // answers kFrtOk.
        Clear(kFrtFlagIncomplete | kFrtFlagRecordStart);
        break;
      }
      if (!MatchRecordStrings(true)) break;
      continue;
    }
    if (ring_.Empty()) break;
    FrtFormatString* first = nullptr;
    if (format_->FindString(&first, {kFrtInputString, kFrtRecordString, blockType_, 0}) != kFrtOk) {
      Set(kFrtFlagNoRecordString);
      Clear(kFrtFlagIncomplete);
      ring_.Drop();
      break;
    }
    string_ = first;
    if (!MatchRecordStrings(false)) break;
  }
  return kFrtOk;
}

// With the strings "A %d" and "B %d" and the text "B 5", the first fails at 'A', the ring is
// rewound and the second matches. Returns true only when a record was consumed and text is left
// for another.
bool FrtInputInterpreter::MatchRecordStrings(bool continuing) {
  for (;;) {
    if (!continuing) {
      StartPattern(string_);
      ring_.Rewind();
    }
    continuing = false;
    RunMatcher();
    if (Has(kFrtFlagStopped)) return false;
    if (!Has(kFrtFlagMatched)) Clear(kFrtFlagIncomplete);
    // A record string that reads nothing (a lone "%", "%*i") would match the same text
    // over and over: it cannot be taken as a record.
    if (Has(kFrtFlagMatched) && !Has(kFrtFlagIncomplete) && ring_.AtRecordStart()) Clear(kFrtFlagMatched);
    if (Has(kFrtFlagMatched)) {
      // The record start stays put, so if the rest fails to match later, the following strings can
      // still try the whole record.
      if (Has(kFrtFlagIncomplete)) return false;
      ring_.ConsumeToRead();
      Set(kFrtFlagRecordStart);
      return !ring_.Empty();
    }
    ring_.Rewind();
    FrtFormatString* next = nullptr;
    // No key is passed: the search goes on from the format's own place, so no other search on it
    // may come between.
    if (format_->FindNextString(&next) != kFrtOk) {
      Clear(kFrtFlagMatched);
      Set(kFrtFlagRecordStart | kFrtFlagNoRecordString);
      // When no string fits, everything buffered is dropped, not just one record.
      ring_.Drop();
      return false;
    }
    string_ = next;
  }
}

// Resumes only if this same string is waiting; otherwise it starts again at the record start.
// After a mismatch the text stays buffered, so the next call matches it again together with its
// own.
int FrtInputInterpreter::InterpretWithString(FrtFormatString* string, const char* text) {
  if (!string) return kFrtNullArgument;
  appended_ = false;
  if (!AppendOnce(text)) return kFrtOutOfMemory;
  if (!(Has(kFrtFlagIncomplete) && string_ == string)) {
    StartPattern(string);
    ring_.Rewind();
  }
  RunMatcher();
  if (!Has(kFrtFlagMatched)) Clear(kFrtFlagIncomplete);
  if (Has(kFrtFlagMatched) && !Has(kFrtFlagIncomplete)) ring_.ConsumeToRead();
  return Status();
}

// Resets the pattern side only. A caller that wants the record read from its start must also
// rewind the ring.
void FrtInputInterpreter::StartPattern(FrtFormatString* string) {
  string_ = string;
  patternPosition_ = 0;
  variableIndex_ = 0;
  Clear(kFrtFlagMatched | kFrtFlagIncomplete);
}

void FrtInputInterpreter::Refuse() {
  Set(kFrtFlagTypeRefused);
  Clear(kFrtFlagMatched | kFrtFlagIncomplete);
}

void FrtInputInterpreter::RunMatcher() {
  if (!string_) {
    Set(kFrtFlagStopped);
    return;
  }
  const std::string& pattern = string_->Text();
  // Without new text the flags stay as they are: a waiting match keeps waiting, and a freshly
  // started one stays unmatched.
  if (patternPosition_ < pattern.size() && ring_.AtEnd()) return;
  for (;;) {
    // Tested before the end of the text, so a pattern that ends together with the text is complete
    // and not incomplete.
    if (patternPosition_ >= pattern.size()) {
      Set(kFrtFlagMatched);
      Clear(kFrtFlagIncomplete);
      return;
    }
    if (ring_.AtEnd()) {
      // All text so far matched; the rest of the pattern waits for more.
      Set(kFrtFlagMatched | kFrtFlagIncomplete);
      return;
    }
    char literal = pattern[patternPosition_];
    std::size_t patternStep = 1;
    if (literal == '%') {
      if (patternPosition_ + 1 < pattern.size() && pattern[patternPosition_ + 1] == '%') {
        patternStep = 2;
      } else {
        if (!MatchConversion(patternPosition_)) return;
        continue;
      }
    }
    // Literals compare exactly. A blank in the pattern needs the same blank in the text and does
    // not stand for a run of white space.
    if (ring_.Peek() != literal) {
      Clear(kFrtFlagMatched | kFrtFlagIncomplete);
      return;
    }
    ring_.Advance();
    patternPosition_ += patternStep;
  }
}

bool FrtInputInterpreter::MatchConversion(std::size_t conversionStart) {
  const std::string& pattern = string_->Text();
  std::size_t p = conversionStart + 1;
  bool suppress = false;
  while (p < pattern.size() && pattern[p] == '*') {
    suppress = true;
    ++p;
  }
  bool widthGiven = false;
  int width = 0;
  while (p < pattern.size() && IsDecimal(pattern[p])) {
    widthGiven = true;
    // Growth stops at the limit, so the width never exceeds 1927 * 10 + 9 = 19279 and cannot
    // overflow.
    if (width < kFloatWidthLimit) width = width * 10 + (pattern[p] - '0');
    ++p;
  }
  bool isLong = false;
  if (p < pattern.size() && (pattern[p] == 'l' || pattern[p] == 'h')) {
    isLong = pattern[p] == 'l';
    ++p;
  }
  if (p >= pattern.size() || !IsConversion(pattern[p])) {
    // An unfinished conversion is dropped; the character that ended it is a literal.
    patternPosition_ = p;
    return true;
  }
  const char conversion = pattern[p];

  if (conversion != 'c') {
    while (!ring_.AtEnd() && IsWhiteSpace(ring_.Peek())) ring_.Advance();
    if (ring_.AtEnd()) {
      Set(kFrtFlagMatched | kFrtFlagIncomplete);
      // Goes back to the percent sign so that the conversion is parsed again when text arrives. No
      // variable has been selected yet, so the retry gets the same one; selecting earlier would
      // skip a variable.
      patternPosition_ = conversionStart;
      return false;
    }
  }
  if (widthGiven && width == 0) {
    Set(kFrtFlagStopped);
    Clear(kFrtFlagMatched | kFrtFlagIncomplete);
    return false;
  }
  FrtVarRef* reference = nullptr;
  if (!suppress) {
    if (string_->SelectVariable(variableIndex_, &reference) != kFrtOk) {
      Set(kFrtFlagStopped);
      Clear(kFrtFlagMatched | kFrtFlagIncomplete);
      return false;
    }
    ++variableIndex_;
  }

  bool read = true;
  switch (conversion) {
    // Consumes its variable, unless suppressed, but reads no text and delivers nothing.
    case 'i': break;
    case 'c':
    case 's': {
      // The literal that follows ends the text; "%%" is the literal percent sign.
      char terminator = '\0';
      // For "%s,%d" and the text "AB,5" the comma ends the text at "AB". Before another conversion
      // there is no terminator, and only a blank, the width or the end of the text stops it.
      if (p + 1 < pattern.size() && pattern[p + 1] != '%') terminator = pattern[p + 1];
      else if (p + 2 < pattern.size() && pattern[p + 1] == '%' && pattern[p + 2] == '%') terminator = '%';
      const int limit = widthGiven ? width : (conversion == 'c' ? 1 : INT_MAX);
      read = ReadText(conversion, limit, terminator, suppress, reference);
      break;
    }
    case 'd':
    case 'o':
    case 'x': read = ReadInteger(conversion, widthGiven ? width : INT_MAX, suppress, reference); break;
    default:
      read = ReadFloat(widthGiven && width < kFloatWidthLimit ? width : kFloatWidthLimit, isLong, suppress,
                       reference);
      break;
  }
  if (!read) {
    // Incomplete is left to the callers of RunMatcher, which clear it whenever matched is missing.
    Clear(kFrtFlagMatched);
    return false;
  }
  Set(kFrtFlagMatched);
  patternPosition_ = p + 1;
  return true;
}

bool FrtInputInterpreter::ReadText(char conversion, int width, char terminator, bool suppress,
                                   FrtVarRef* reference) {
  std::string text;
  while (static_cast<int>(text.size()) < width && !ring_.AtEnd()) {
    const char c = ring_.Peek();
    if (IsBlank(c) || (terminator != '\0' && c == terminator)) break;
    text += c;
    ring_.Advance();
  }
  if (text.empty()) return false;
  // A suppressed conversion has a null reference, so it must return before the type check.
  if (suppress) return true;
  const int accepted = conversion == 'c' ? kFrtChar : kFrtString;
  if (reference->valueType != kFrtAnyType && reference->valueType != accepted) {
    Refuse();
    return false;
  }
  host_.PutValue(*reference, text.c_str());
  return true;
}

// Sign and "0x" count against the width: "%4x" reads "0x1F" as 31, while "%3x" reads 1 and leaves
// the 'F'.
bool FrtInputInterpreter::ReadInteger(char conversion, int width, bool suppress, FrtVarRef* reference) {
  const int base = conversion == 'o' ? 8 : (conversion == 'x' ? 16 : 10);
  int used = 0;
  bool negative = false;
  if (used < width && !ring_.AtEnd() && (ring_.Peek() == '-' || ring_.Peek() == '+')) {
    negative = ring_.Peek() == '-';
    ring_.Advance();
    ++used;
  }
  std::uint32_t value = 0;
  bool digits = false;
  if (base == 16 && used < width && !ring_.AtEnd() && ring_.Peek() == '0') {
    ring_.Advance();
    ++used;
    // The zero is already a digit, so "0" and a bare "0x" both read as 0.
    digits = true;
    if (used < width && !ring_.AtEnd() && (ring_.Peek() == 'x' || ring_.Peek() == 'X')) {
      ring_.Advance();
      ++used;
    }
  }
  while (used < width && !ring_.AtEnd() && DigitValue(ring_.Peek()) < base) {
    // Unsigned arithmetic wraps without undefined behaviour: "4294967297" becomes 1. The sign is
    // applied the same way, by subtracting from zero.
    value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(DigitValue(ring_.Peek()));
    digits = true;
    ring_.Advance();
    ++used;
  }
  if (!digits) return false;
  if (negative) value = 0u - value;
  if (suppress) return true;
  if (reference->valueType > kLastIntegerType) {
    Refuse();
    return false;
  }
  const std::int32_t delivered = static_cast<std::int32_t>(value);
  // The host gets a pointer to a 32-bit integer, whichever integer type the variable has.
  host_.PutValue(*reference, &delivered);
  return true;
}

// Collects the accepted characters first and converts them at the end. "5." and ".5" are numbers,
// a lone "." or sign is not.
bool FrtInputInterpreter::ReadFloat(int width, bool isLong, bool suppress, FrtVarRef* reference) {
  std::string text;
  auto takeIf = [&](auto accept) {
    if (static_cast<int>(text.size()) >= width || ring_.AtEnd() || !accept(ring_.Peek())) return false;
    text += ring_.Peek();
    ring_.Advance();
    return true;
  };
  auto isSign = [](char c) { return c == '+' || c == '-'; };
  bool digits = false;
  takeIf(isSign);
  while (takeIf(IsDecimal)) digits = true;
  if (takeIf([](char c) { return c == '.'; }))
    while (takeIf(IsDecimal)) digits = true;
  if (!digits) return false;
  // An exponent counts only with a digit; otherwise its letter and sign stay unread.
  const std::uint16_t beforeExponent = ring_.ReadPosition();
  const std::size_t mantissaLength = text.size();
  if (takeIf([](char c) { return c == 'e' || c == 'E'; })) {
    takeIf(isSign);
    bool exponentDigits = false;
    while (takeIf(IsDecimal)) exponentDigits = true;
    if (!exponentDigits) {
      // "3em" reads 3 and leaves "em" for the rest of the pattern.
      ring_.SetReadPosition(beforeExponent);
      text.resize(mantissaLength);
    }
  }
  if (suppress) return true;
  const int accepted = isLong ? kFrtFloat : kFrtLongDouble;
  if (reference->valueType != kFrtAnyType && reference->valueType != accepted) {
    Refuse();
    return false;
  }
  const double value = platform::text::crtAtof(text);
  host_.PutValue(*reference, &value);
  return true;
}

#pragma once
// The reading half of the engine: takes text in pieces of any size, matches it against the
// input strings of one block type with scanf-like rules and hands every value it reads to
// the host (PutValue). Interpret answers the status: 0 stopped, 27 not matched, 24 matched
// so far but more text is needed, 1 matched, 2 the text did not fit into the buffer.

#include "format/engine/FrtInputRing.h"

#include <cstddef>
#include <cstdint>

class FrtFormat;
class FrtFormatString;
class IFrtHost;
struct FrtVarRef;

enum FrtInputFlag : std::uint16_t {
  kFrtFlagIncomplete = 1,
  kFrtFlagBeginDone = 2,
  kFrtFlagSecondBeginDone = 4,
  kFrtFlagMatched = 8,
  kFrtFlagStarting = 16,
  kFrtFlagRecordStart = 32,
  kFrtFlagTypeRefused = 64,
  kFrtFlagNoRecordString = 128,
  kFrtFlagStopped = 256,
  kFrtFlagFinished = 512,
};

class FrtInputInterpreter {
 public:
  explicit FrtInputInterpreter(IFrtHost& host) : host_(host) {}

  int BindInput(FrtFormat* format, int blockType);
  int Interpret(const char* text);
  bool InputFinished() const { return Has(kFrtFlagFinished); }
  // Matches text, appended to what is buffered, against string alone.
  int InterpretWithString(FrtFormatString* string, const char* text);

  std::uint16_t Flags() const { return flags_; }

 private:
  bool Has(std::uint16_t flag) const { return (flags_ & flag) != 0; }
  void Set(std::uint16_t flag) { flags_ |= flag; }
  void Clear(std::uint16_t flag) { flags_ &= static_cast<std::uint16_t>(~flag); }
  int Status() const;

  // Appends the call's text once per call; false when it does not fit.
  bool AppendOnce(const char* text);
  // One begin string (sub-kind 4 or 6); false when the call is to end with the status.
  bool HandleBeginString(int subKind, std::uint16_t doneFlag, const char* text, int& answer);
  int InterpretRecords(const char* text);
  // Tries the current string and the following ones from the record start; false ends the call.
  bool MatchRecordStrings(bool continuing);
  void StartPattern(FrtFormatString* string);
  void RunMatcher();
  bool MatchConversion(std::size_t conversionStart);
  bool ReadText(char conversion, int width, char terminator, bool suppress, FrtVarRef* reference);
  bool ReadInteger(char conversion, int width, bool suppress, FrtVarRef* reference);
  bool ReadFloat(int width, bool isLong, bool suppress, FrtVarRef* reference);
  void Refuse();

  IFrtHost& host_;
  std::uint16_t flags_ = 0;
  FrtInputRing ring_;
  FrtFormat* format_ = nullptr;
  FrtFormatString* string_ = nullptr;
  std::size_t patternPosition_ = 0;
  std::uint8_t blockType_ = 0;
  std::uint16_t variableIndex_ = 0;
  bool appended_ = false;
};

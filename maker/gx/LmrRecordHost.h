#pragma once
// The values of the record being written, by variable code of the format templates'
// variable pool (README.md), for the format engine's formatter.

#include "format/engine/IFrtHost.h"

#include <cstdint>
#include <map>
#include <string>

namespace LMR {

class RecordHost : public IFrtHost {
 public:
  void Clear();
  void SetNumber(int code, double value) { numbers_[code] = value; }
  void SetText(int code, std::string value) { texts_[code] = std::move(value); }
  // Date (code 5, "YYYY-MM-DD") and time (code 6, "HH:MM:SS") of a modified Julian date.
  void SetTime(double mjd);

  int GetVariableValue(FrtVarRef& reference, const void** value) override;
  int PutVariableValue(FrtVarRef&, const void*) override { return kFrtOk; }
  int GetValue(FrtVarRef& reference, const void** value, int requestedType) override;
  int PutValue(FrtVarRef&, const void*) override { return kFrtOk; }

 private:
  std::map<int, double> numbers_;
  std::map<int, std::string> texts_;
  std::string text_;
  std::uint16_t u16_ = 0;
  std::int16_t i16_ = 0;
  std::uint32_t u32_ = 0;
  std::int32_t i32_ = 0;
  double double_ = 0;
  char character_ = 0;
};

}  // namespace LMR

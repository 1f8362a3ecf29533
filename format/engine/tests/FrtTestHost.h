/*
 * Supplies variable values to the formatter from a list that a test fills directly. GetValue looks
 * up the reference's code, optionally overwrites the reference's type with a false claim, and
 * points the caller at storage inside the host. Numbers are kept as double and converted to the
 * requested type on each call. The pointers stay good only until the next GetValue call or a
 * change of the list, so a value must be used before the next one is fetched.
 */
#pragma once
// A host for formatter tests: the value of variable code n is values[n], delivered as the
// C type the conversion asks for (or as another type, to test the refusal).

#include "format/engine/IFrtHost.h"

#include <cstdint>
#include <string>
#include <vector>

struct FrtTestValue {
  enum class Kind { Missing, Number, Text, NullText, Character } kind = Kind::Missing;
  double number = 0;
  std::string text;
  char character = 0;
  int deliveredType = -1;  // the type the host claims to deliver; -1: the requested one
};

// Passing deliveredType makes the host claim that type: Num(1, kFrtUInt32) read by %d must be
// refused.
inline FrtTestValue Num(double number, int deliveredType = -1) {
  return {FrtTestValue::Kind::Number, number, {}, 0, deliveredType};
}
inline FrtTestValue Txt(std::string text) { return {FrtTestValue::Kind::Text, 0, std::move(text), 0, -1}; }
inline FrtTestValue NullTxt() { return {FrtTestValue::Kind::NullText, 0, {}, 0, -1}; }
inline FrtTestValue Chr(char c) { return {FrtTestValue::Kind::Character, 0, {}, c, -1}; }
inline FrtTestValue Missing() { return {}; }

class FrtTestHost : public IFrtHost {
 public:
  std::vector<FrtTestValue> values;

  int GetVariableValue(FrtVarRef&, const void**) override { return kFrtNotFound; }
  int PutVariableValue(FrtVarRef&, const void*) override { return kFrtOk; }
  int PutValue(FrtVarRef&, const void*) override { return kFrtOk; }

  // A code beyond the list and a Missing entry get the same answer, so tests can use either one
  // for a variable without a value.
  int GetValue(FrtVarRef& reference, const void** value, int requestedType) override {
    if (reference.code >= values.size()) return kFrtNotFound;
    const FrtTestValue& v = values[reference.code];
    // Only the claim changes. The storage below still follows requestedType, so the formatter has
    // to notice the mismatch from the reference.
    if (v.deliveredType >= 0) reference.valueType = static_cast<std::uint8_t>(v.deliveredType);
    switch (v.kind) {
      case FrtTestValue::Kind::Missing: return kFrtNotFound;
      case FrtTestValue::Kind::Text: *value = v.text.c_str(); return kFrtOk;
      // Success with a null pointer is different from not found: the formatter writes "(null)" and
      // no default text.
      case FrtTestValue::Kind::NullText: *value = nullptr; return kFrtOk;
      case FrtTestValue::Kind::Character: character_ = v.character; *value = &character_; return kFrtOk;
      case FrtTestValue::Kind::Number: break;
    }
    switch (requestedType) {
      case kFrtUInt16: u16_ = static_cast<std::uint16_t>(v.number); *value = &u16_; break;
      case kFrtInt16: i16_ = static_cast<std::int16_t>(v.number); *value = &i16_; break;
      // The step through a signed 64-bit integer makes -1 wrap to ffffffff. Converting a negative
      // double straight to an unsigned type is undefined.
      case kFrtUInt32: u32_ = static_cast<std::uint32_t>(static_cast<std::int64_t>(v.number)); *value = &u32_; break;
      case kFrtInt32:
      // A long is delivered as 32 bits, whatever the size of long on the platform.
      case kFrtLong: i32_ = static_cast<std::int32_t>(v.number); *value = &i32_; break;
      // Floating types all arrive as double, float included, so the receiver must read a double
      // even where the type says kFrtFloat.
      default: double_ = v.number; *value = &double_; break;
    }
    return kFrtOk;
  }

 private:
  // One slot per C type, so that the address handed out outlives the call.
  std::uint16_t u16_ = 0;
  std::int16_t i16_ = 0;
  std::uint32_t u32_ = 0;
  std::int32_t i32_ = 0;
  double double_ = 0;
  char character_ = 0;
};

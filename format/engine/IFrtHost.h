#pragma once
// What the engine asks of its host: values for the variables of a format string and a
// place for the values the input interpreter reads. Each operation answers an FrtCode;
// kFrtNotFound means "no value", upon which the engine takes the format's default text.

#include "format/engine/FrtCodes.h"
#include "format/engine/FrtVarRef.h"

class FrtFormat;

class IFrtHost {
 public:
  virtual ~IFrtHost() = default;

  // The value of the referenced variable, scaled by the variable's own settings.
  virtual int GetVariableValue(FrtVarRef& reference, const void** value) = 0;
  virtual int PutVariableValue(FrtVarRef& reference, const void* value) = 0;
  // The value for a conversion, as the C type of requestedType: std::uint16_t (1),
  // std::int16_t (2), std::uint32_t (3), std::int32_t (4, 6), double (8, 9, 10), char (12);
  // for type 11 *value is the NUL-terminated text itself (nullptr allowed). The host may
  // write the type it delivers into reference.valueType. *value must stay valid until the
  // next call.
  virtual int GetValue(FrtVarRef& reference, const void** value, int requestedType) = 0;
  virtual int PutValue(FrtVarRef& reference, const void* value) = 0;

  int BindFormat(FrtFormat* format) {
    if (!format) return kFrtNullArgument;
    format_ = format;
    return kFrtOk;
  }
  FrtFormat* BoundFormat() const { return format_; }

 private:
  FrtFormat* format_ = nullptr;
};

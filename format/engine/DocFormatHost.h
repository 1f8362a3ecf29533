#pragma once
// The editor's engine host: it gives every variable the sample value of its pool variable
// in the templates, so a preview shows what a format string will produce. Values the
// interpreter reads are accepted and dropped.

#include <cstdint>

#include "format/engine/IFrtHost.h"

namespace format {

class CFormatTemplateManager;
class CFTPoolVariable;

class CDocFormatHost : public IFrtHost {
 public:
  static constexpr std::size_t kTextBufferSize = 2048;

  explicit CDocFormatHost(const CFormatTemplateManager* templates = nullptr) : m_pTemplates(templates) {}
  void SetTemplateManager(const CFormatTemplateManager* templates) { m_pTemplates = templates; }

  int GetVariableValue(FrtVarRef& reference, const void** value) override;
  int PutVariableValue(FrtVarRef&, const void*) override { return kFrtOk; }
  // kFrtNotFound (the default text stands in) for a code without pool variable and for a
  // number asked of a text variable. A number outside the range of the requested integer
  // type is delivered as the nearest value of that type.
  int GetValue(FrtVarRef& reference, const void** value, int requestedType) override;
  int PutValue(FrtVarRef&, const void*) override { return kFrtOk; }

 private:
  const CFTPoolVariable* Find(const FrtVarRef& reference) const;
  const void* DeliverText(const CFTPoolVariable& variable, int requestedType);
  const void* DeliverNumber(double number, int requestedType);

  const CFormatTemplateManager* m_pTemplates;
  alignas(double) unsigned char m_number[sizeof(double)] = {};
  char m_text[kTextBufferSize] = {};
};

// value converted to the integer type T, saturating at its limits (NaN gives 0).
template <typename T>
T SaturatedCast(double value);

}  // namespace format

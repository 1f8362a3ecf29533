#pragma once
// One variable of a format string as the editor edits it: the pool variable it shows,
// whether it sits in an output (printf-like) or input (scanf-like) string, the settings of
// its conversion specification, its unit code and its own copy of the profile's flags.
// It reads a specification out of a stored text, writes it back in one canonical form and
// builds the nine-digit code the format keeps beside the text:
//   flags (1) unit (2) unit kind (1) value type (2) variable code (3).

#include <string>

#include "format/engine/DraloProfFlags.h"

namespace format {

class CDraloProfDefault;
class CDraloProfile;
class CFormatTemplateManager;
class CFTPoolVariable;

class CDraloEditVar {
 public:
  static constexpr std::size_t kCodeLength = 9;
  static constexpr int kMaxInputWidth = 20;

  // Takes the next nine characters off codes and the first conversion specification of
  // text, which then holds the variable's name between the bytes 0x01 and 0x02 in place of
  // the specification. *ok is false when the code names no pool variable, when text holds
  // no specification or when the specification is not in canonical form.
  CDraloEditVar(const CFormatTemplateManager& templates, const CDraloProfile& profile, std::string& text,
                std::string& codes, bool* ok, bool isExport);
  // A new variable with the defaults of its type. A code without pool variable gives a
  // variable of no data type, whose specification is empty.
  CDraloEditVar(const CFormatTemplateManager& templates, const CDraloProfile& profile, int code, bool isExport);

  std::string GetName() const;
  std::string BuildConversionSpec() const;
  // Empty when the flags or the unit code do not fit their single and double digit: such a
  // code would shift every later variable of the string.
  std::string BuildVariableCode() const;
  CDraloProfFlags* GetFlags() { return &m_flags; }
  void OnFlagsChanged() {}

  static const char* const s_strFlagMinus;
  static const char* const s_strFlagZero;
  static const char* const s_strFlagHash;
  static const char* const s_strFlagPlus;
  static const char* const s_strFlagStar;

  int m_nCode = 0;
  int m_nAlign = -1;
  int m_nRepresentation = -1;
  int m_nSign = -1;
  int m_nLength = 0;
  int m_nPrecision = 0;
  int m_nFillCharacter = -1;
  int m_nAlternateFormat = -1;
  int m_nSuppressAssignment = -1;
  int m_nDataType = 0;
  int m_nUnitCode = 0;
  bool m_bExport = true;
  CDraloProfFlags m_flags;
  const CDraloProfDefault* m_pDefaults = nullptr;
  const CFTPoolVariable* m_pPoolVariable = nullptr;

 private:
  void SetDataType(int type);
  std::string ConversionLetters() const;
  bool ParsePrintfSpec(const std::string& conversion);
  bool ParseScanfSpec(const std::string& conversion);
  int PoolType() const;
};

// The variables that take the angle unit 12 when their code carries none.
bool TakesAngleUnit12(int code);

// Where the first conversion specification of text starts and ends (inclusive); false
// when there is none. Runs of two percent signs are literal.
bool FindConversionSpec(const std::string& text, std::size_t& start, std::size_t& end);

}  // namespace format

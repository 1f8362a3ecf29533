#pragma once
// One variable a format-string definition allows, by its pool code (key Code<n> of the
// definition's "_Variables" section).

#include <string>

#include "format/engine/FTBase.h"

namespace format {

class CFormatTemplate;

class CFTVariable : public CFTBase {
 public:
  CFTVariable(CFormatTemplate& owner, std::string section, int number);

  bool Load() override;
  // True when the code is greater than 0; a missing or non-positive code ends the list
  // without a message.
  bool ReadEntries() override;

  int GetCode() const { return m_nCode; }
  const std::string& GetSection() const { return m_csSection; }
  int GetNumber() const { return m_nNumber; }

 private:
  CIniFile& m_ini;
  int m_nCode = 0;
  std::string m_csSection;
  int m_nNumber;
};

}  // namespace format

#pragma once
// An application of a template (section <template>_Application_<name>): the application
// number and the longest header string it may have (0: none).

#include <string>

#include "format/engine/FTBase.h"

namespace format {

class CFormatTemplate;

class CFTAppl : public CFTBase {
 public:
  CFTAppl(CFormatTemplate& owner, std::string section, std::string name);

  bool Load() override;
  bool ReadEntries() override;

  const std::string& GetName() const { return m_csName; }
  int GetId() const { return m_nId; }
  int GetHeader() const { return m_nHeader; }
  const std::string& GetSection() const { return m_csSection; }

 private:
  CIniFile& m_ini;
  std::string m_csName;
  int m_nId = 0;
  int m_nHeader = 0;
  std::string m_csSection;
};

}  // namespace format

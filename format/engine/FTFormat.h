#pragma once
// A format-string definition of a template: one output (Export) or input (Import) block,
// its block type ("ID"), its limits and the pool variables its strings may use. Section
// <template>_Export_<name> or <template>_Import_<name>; allowed variables in the section
// of the same name followed by "_Variables".

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "format/engine/FTBase.h"
#include "format/engine/FTVariable.h"

namespace format {

class CFormatTemplate;

inline constexpr int kOutputKind = 1;
inline constexpr int kInputKind = 0;

class CFTFormat : public CFTBase {
 public:
  CFTFormat(CFormatTemplate& owner, std::string section, std::string name, int kind);
  ~CFTFormat() override;

  // The definition's keys, then its allowed variables up to the first missing or
  // non-positive code. A code the pool lacks, or a block without any string, fails it.
  bool Load() override;
  bool ReadEntries() override;
  // How many strings the block holds at most.
  virtual int GetStringCount() const;

  int GetFormatKind() const { return m_nKind; }
  CFTVariable* FindVariable(int code);
  CFTVariable* GetFirstVariable();
  CFTVariable* GetNextVariable();

  const std::string& GetName() const { return m_csName; }
  int GetBlockType() const { return m_nBlockType; }
  int GetLength() const { return m_nLength; }
  int GetStrCount() const { return m_nStrCount; }
  int GetVarCount() const { return m_nVarCount; }
  int GetHeader() const { return m_nHeader; }
  const std::string& GetSection() const { return m_csSection; }

 protected:
  CFormatTemplate& m_template;
  CIniFile& m_ini;
  std::string m_csName;
  int m_nBlockType = 0;
  int m_nLength = 0;
  int m_nStrCount = 0;
  int m_nVarCount = 0;
  int m_nHeader = 0;
  std::string m_csSection;
  int m_nKind;
  std::vector<std::unique_ptr<CFTVariable>> m_variables;
  std::size_t m_variableCursor = 0;
};

class CFTExportFormat : public CFTFormat {
 public:
  CFTExportFormat(CFormatTemplate& owner, std::string section, std::string name, int kind = kOutputKind);
  // The block's strings, plus the printf default string when the template has one.
  int GetStringCount() const override;
};

class CFTImportFormat : public CFTFormat {
 public:
  CFTImportFormat(CFormatTemplate& owner, std::string section, std::string name);
  bool ReadEntries() override;
  // The block's strings, plus one for a restriction, plus one when "Header" is 1.
  int GetStringCount() const override;

  int GetRestriction() const { return m_nRestriction; }

 private:
  int m_nRestriction = 0;
};

}  // namespace format

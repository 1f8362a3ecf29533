#pragma once
// The format templates, Dralo.tpl, in the shared folder's "Templates/Dralo". Built after
// the profile: constructing the manager replaces the shared reader's content with the
// template file. Load reads every template of every instrument and the variable pool
// they share; false ends the editor's start-up.
//
// Layout of the file:
//   [FileHeader]   Type=FRT_TPL, Version, Company, Created, Comment
//   [Variables]    Name<n>, Code<n> 0..999, Type<n> 1..12, UnitType<n> 0..4, Default<n>
//   [Instruments]  InstrumentList=<instrument>,...
//   [Template_<instrument>] TemplateList=<template>,...
//   [<T>_Generalities] StrLength, FileHeader, FileHeaderLength, FileFooter,
//                      FileFooterLength, PrintFDefaultStrings
//   [<T>_Applications] List=<application>,...
//   [<T>_Application_<A>] Id 0..999, Header 0..10000
//   [<T>_Formatstring_List] Export=<definition>,..., Import=<definition>,...
//   [<T>_Export_<D>] / [<T>_Import_<D>] ID 0..99, Length, StrCount, VarCount, Header
//                                       (Import also Restriction 0..1)
//   [<T>_Export_<D>_Variables] Code<n> (pool codes, up to the first gap or 0)
// A list ends at its end or at its first empty element.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "format/engine/FTBase.h"
#include "format/engine/FTPoolVariable.h"
#include "format/engine/FormatTemplate.h"
#include "format/engine/IniFile.h"

namespace format {

class CFormatTemplateManager : public CFTBase {
 public:
  explicit CFormatTemplateManager(CIniFile& reader);
  ~CFormatTemplateManager() override;

  bool Load() override;
  // Reads and checks section "FileHeader".
  bool ReadEntries() override;
  bool LoadPool();

  CFormatTemplate* FindTemplate(const std::string& name);
  CFormatTemplate* GetFirstTemplate();
  CFormatTemplate* GetNextTemplate();
  const std::vector<std::string>& GetInstrumentList() const { return m_instruments; }

  CFTPoolVariable* FindPoolVariable(int code) const;
  // True when a pool variable has the code or, for a non-empty name, the name.
  bool HasPoolVariable(int code, const std::string& name) const;
  std::string GetPoolVariableName(int code) const;
  const std::vector<std::unique_ptr<CFTPoolVariable>>& GetPool() const { return m_pool; }

  CIniFile& GetReader() const { return *m_pReader; }
  const std::string& GetFileType() const { return m_csFileType; }
  const std::string& GetVersion() const { return m_csVersion; }
  const std::string& GetCompany() const { return m_csCompany; }
  const std::string& GetCreated() const { return m_csCreated; }
  const std::string& GetComment() const { return m_csComment; }

 private:
  bool ReportUnreadableFile();

  CIniFile* m_pReader;
  std::string m_csFileType;
  std::string m_csVersion;
  std::string m_csCompany;
  std::string m_csCreated;
  std::string m_csComment;
  std::size_t m_templateCursor = 0;
  std::vector<std::unique_ptr<CFormatTemplate>> m_templates;
  std::vector<std::unique_ptr<CFTPoolVariable>> m_pool;
  std::vector<std::string> m_instruments;
  IniLoadResult m_loadResult = IniLoadResult::NotOpened;
};

}  // namespace format

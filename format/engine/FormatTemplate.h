#pragma once
// One template of Dralo.tpl: the general limits of a format made for it (section
// <template>_Generalities), its applications (<template>_Applications "List") and its
// output and input format-string definitions (<template>_Formatstring_List "Export",
// "Import"). Lookups share the cursor of the list they walk, so a lookup moves that
// list's iteration.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "format/engine/FTAppl.h"
#include "format/engine/FTBase.h"
#include "format/engine/FTFormat.h"

namespace format {

class CFormatTemplateManager;
class CFTPoolVariable;

class CFormatTemplate : public CFTBase, public CFTItemOwner {
 public:
  CFormatTemplate(CFormatTemplateManager& manager, std::string name, std::string instrument);
  ~CFormatTemplate() override;

  // Reads the general section, then every application and definition, each even after an
  // earlier one failed; one message per fault.
  bool Load() override;
  bool ReadEntries() override;
  int NextItemNumber() override { return ++m_nItemCounter; }

  // kind: kOutputKind or kInputKind.
  CFTFormat* FindFormat(int blockType, int kind);
  std::string FindFormatName(int blockType, int kind);
  CFTAppl* FindApplication(int id);
  CFTFormat* GetFirstFormat();
  CFTFormat* GetNextFormat();
  CFTExportFormat* GetFirstExportFormat();
  CFTExportFormat* GetNextExportFormat();
  CFTImportFormat* GetFirstImportFormat();
  CFTImportFormat* GetNextImportFormat();
  int GetExportFormatCount() const { return static_cast<int>(m_exportFormats.size()); }
  int GetImportFormatCount() const { return static_cast<int>(m_importFormats.size()); }
  CFTAppl* GetFirstApplication();
  CFTAppl* GetNextApplication();
  // How many strings one format of this template holds at most.
  int GetFormatStringCount() const;

  bool HasPoolVariable(int code) const;
  CFTPoolVariable* FindPoolVariable(int code) const;
  std::string ForwardVariableLookup(int code) const;

  const std::string& GetName() const { return m_csName; }
  const std::string& GetInstrument() const { return m_csInstrument; }
  int GetStrLength() const { return m_nStrLength; }
  int GetFileHeader() const { return m_nFileHeader; }
  int GetFileHeaderLength() const { return m_nFileHeaderLength; }
  int GetFileFooter() const { return m_nFileFooter; }
  int GetFileFooterLength() const { return m_nFileFooterLength; }
  int GetPrintFDefaultStrings() const { return m_nPrintFDefaultStrings; }
  CFormatTemplateManager& GetManager() const { return m_manager; }
  CIniFile& GetReader() const;

 private:
  void LoadApplications(bool& ok);
  void LoadDefinitions(int kind, bool& ok);

  std::string m_csName;
  std::string m_csInstrument;
  int m_nStrLength = 0;
  int m_nFileHeader = 0;
  int m_nFileHeaderLength = 0;
  int m_nFileFooter = 0;
  int m_nFileFooterLength = 0;
  int m_nPrintFDefaultStrings = 0;
  CFormatTemplateManager& m_manager;
  std::vector<std::unique_ptr<CFTExportFormat>> m_exportFormats;
  std::vector<std::unique_ptr<CFTImportFormat>> m_importFormats;
  std::vector<CFTFormat*> m_allFormats;
  std::vector<std::unique_ptr<CFTAppl>> m_applications;
  int m_nItemCounter = 0;
  std::size_t m_applicationCursor = 0;
  std::size_t m_exportCursor = 0;
  std::size_t m_importCursor = 0;
  std::size_t m_formatCursor = 0;
};

}  // namespace format

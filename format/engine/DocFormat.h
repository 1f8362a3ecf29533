#pragma once
// The document side of one format definition: the editor creates new formats from the
// current template and the profile, loads, checks and saves .frt files, reads and changes
// the header placeholders and describes, stores and previews format strings by block id,
// all through this class and never through the engine objects themselves.
//
// Block id of a string: (key kind x 10 + sub-kind) x 1,000,000 + block type x 1,000 +
// number; application strings 13,000,000 + application number. Variable codes travel as
// nine-digit groups (flags 1, unit 2, unit kind 1, value type 2, code 3), application
// numbers as three-digit groups.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "format/engine/FrtCodes.h"
#include "format/engine/FrtFormat.h"
#include "format/engine/FrtFormatString.h"

class IFrtEngine;

namespace format {

class CDraloProfDefault;
class CDraloProfile;
class CFormatTemplate;
class CFormatTemplateManager;

class CDocFormat {
 public:
  static constexpr std::size_t kWorkBufferSize = 10000;

  // Binds engine (and its host) to the new, empty format.
  CDocFormat(const CDraloProfile& profile, const CFormatTemplateManager& templates, IFrtEngine& engine);
  ~CDocFormat();
  CDocFormat(const CDocFormat&) = delete;
  CDocFormat& operator=(const CDocFormat&) = delete;

  void SetTemplate(CFormatTemplate* formatTemplate) { m_pTemplate = formatTemplate; }
  CFormatTemplate* GetTemplate() const { return m_pTemplate; }
  FrtFormat* GetFormat() const { return m_pFormat.get(); }
  const CDraloProfile& GetProfile() const { return m_profile; }
  const CFormatTemplateManager& GetTemplateManager() const { return m_templates; }

  // Keys "%N", "#W" "#L" "#T" "#P", "&W" "&L" "&T" "&P", "@Dd" (float default), "@Df"
  // (integer default), "@Ds". An unknown key is a programming error: message and 0.
  int SetFileHeader(const std::string& key, const std::string& value);
  int GetFileHeader(const std::string& key, std::string& value) const;

  int InitNew();
  bool Save(const std::string& path);
  // Shows nothing: the caller decides how a failure is told (see LastEngineCode).
  bool Load(const std::string& path, std::string& templateName);
  int LoadAndCheck(const std::string& path);

  // What the engine answered for the last file read or written by Save, Load or
  // LoadAndCheck, and the number of the line it stopped at (0: before the first line, as
  // for a file that cannot be opened).
  int LastEngineCode() const { return m_nLastEngineCode; }
  std::uint32_t LastLine() const { return m_nLastLine; }
  // Why the file itself could not be read or written, naming it (UTF-8); empty when the
  // file was not the trouble.
  const std::string& LastFileError() const;
  // The system's error number behind LastFileError (ENOENT: no such file), else 0.
  int LastFileErrorNumber() const;

  // string null: the string with blockId. 0 when there is none.
  int DescribeFormatString(int blockId, std::string& text, std::string& codes, std::string& applications,
                           const FrtFormatString* string) const;
  // Creates, replaces or (with an empty text) clears the string of blockId, or fills string.
  // 0 after message 1116 when the list is full.
  int AddFormatString(int blockId, const std::string& text, const std::string& codes,
                      const std::string& applications, FrtFormatString* string);
  // The formatted text with the templates' sample values, or the engine message of a failure.
  // The engine is bound to this format first: it serves every open document in turn, and
  // a preview must use this format's scales and default texts.
  std::string ParseFormatString(const std::string& text, const std::string& codes);

  void AssignBlockId(FrtFormatString& string);
  static bool IsApplicationId(int blockId, int& application);

  void SetUnit(int unitKind, const std::string& text);
  std::string GetUnit(int unitKind) const;

 private:
  void AddVariables(FrtFormatString& string, const std::string& codes) const;
  static void AddApplications(FrtFormatString& string, const std::string& applications);
  static FrtStringKey KeyOfBlockId(int blockId);

  CFormatTemplate* m_pTemplate = nullptr;
  const CDraloProfDefault* m_pDefaults;
  std::unique_ptr<FrtFormat> m_pFormat;
  std::vector<char> m_workBuffer;
  FrtFormatString m_workString;
  const CDraloProfile& m_profile;
  const CFormatTemplateManager& m_templates;
  IFrtEngine& m_engine;
  int m_nLastEngineCode = kFrtOk;
  std::uint32_t m_nLastLine = 0;
};

}  // namespace format

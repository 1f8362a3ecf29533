#pragma once
// CCLDBInterface: the code-list database storage. Each code list lives in its database
// file (CCodelist::GetFilePath: the one it was read from or is written to, else
// "<location>/<name>.crf"; maker/tarn025); the project database's code-list file
// table (maker/stores, reached through the office database) records which exist and
// where. One object per connection: constructed (attaches the office database and gets
// the project database), Open, reads and writes, Close, destroyed.
//
// A save writes the new file beside the old one; CommitCodelist renames it over the old
// file and only then replaces the table entry, so a failure or a killed process leaves
// the old file and its entry as they were. Texts and paths are code page 936 with "/".

#include "Components/OfficeDatabase/Orvik/DatabaseTask.h"
#include "codelist/library/model/CLStorage.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "maker/tarn025/Tarn025.h"

class IProjDb;
struct CODELIST_FILE_ENTRY;
namespace stores {
class ICodelistFileTable;
}
namespace platform::fs {
class ReplacementFile;
}

class CCLDBInterface : public CCLStorage {
 public:
  // CDatabaseTaskException (1) when the office database cannot be attached or has no
  // project database.
  CCLDBInterface(CCLObjectManager* manager, const orvik::CApplicationInfo& application);
  ~CCLDBInterface() override;
  CCLDBInterface(const CCLDBInterface&) = delete;
  CCLDBInterface& operator=(const CCLDBInterface&) = delete;

  void Prepare() override {}
  void Close() override;
  void Open() override;
  void CreateCodelist(CCodelist& list) override;
  void CommitCodelist(CCodelist& list, const CCodelist* replaced) override;
  void RemoveCodelist(CCodelist& list) override;
  void ReadCodelist(unsigned index, CCodelist& list) override;
  int IndexOfCodelist(const std::string& name) override;
  std::uint16_t GetTemplateIdOfFile(const std::string& path) override;
  void AddLayer(CCodelist& list, CLayer& layer) override;
  void ReadLayer(int index, CCodelist& list, CLayer& layer) override;
  void AddCode(CCodelist& list, CLayer& layer, CCode& code) override;
  void ReadCode(int index, CCodelist& list, CLayer& layer, CCode& code) override;
  void AddAttribute(CCodelist& list, CCode& code, CAttribute& attribute) override;
  void ReadAttribute(int index, CCodelist& list, CCode& code, CAttribute& attribute) override;
  void ExportToIvra(CCodelist& list, const std::string& ivrPath, std::string crfPath) override;
  void AddCodelistFile(const std::string& path, bool create, const std::string& name) override;
  void CreateOrFindCodelist(CCodelist& list, std::uint32_t& id, double& date, bool create) override;
  std::string ReadCodelistFile(const std::string& path, CCodelist* list) override;
  std::string GetCodelistPath(const std::string& name) override;
  void PurgeMissingFiles() override;
  void ExtractFromControlDB(const std::string& folder, const std::string& name) override;
  virtual std::string GetFilePath(CCodelist& list);

  // Told the name of each step of a save as it is reached ("created", "layer", "code",
  // "attribute", "closed", "replaced", "registered"); lets tests stop a save there.
  using SaveStepObserver = std::function<void(const std::string& step)>;
  static void SetSaveStepObserver(SaveStepObserver observer);

 private:
  struct Pending;
  struct TableHold;

  short GetHandle(CCodelist& list);
  void OpenCodelistDatabase(CCodelist& list);
  // CCLDBException (-1, string 61460) when the list's file was written by a newer release.
  void CheckRelease(CCodelist& list);
  // reason: the file system's refusal; without one, a file that cannot be written gives the
  // system's error behind the status (a full disk).
  [[noreturn]] void ThrowDBError(short status, const std::string& functionName, std::string reason = {}) const;
  std::uint8_t ObjectTypeCode(const CCode& code) const;
  std::string ObjectTypeText(std::uint8_t type) const;
  TableHold Table();
  // The disk paths of the files a table entry may be of: the file its path text names or, where
  // a file whose name reads the same is spelt beside it in other bytes (UTF-8 and GBK twins),
  // the one of the two whose key (the entry's name, that disk path, its date) is the entry's
  // id. An entry keyed on its text by an earlier version may be of each twin there.
  std::vector<std::string> FilesOfEntry(const CODELIST_FILE_ENTRY& entry) const;
  // The disk path of a table entry's file; empty where it may be of more than one.
  std::string FileOfEntry(const CODELIST_FILE_ENTRY& entry) const;
  // Deletes the entries other than keep's whose file is the one at the disk path written,
  // however they spell it: a list saved over another list's file takes its place in the table.
  // Where a twin leaves it in doubt (FileOfEntry), the entry stays.
  void ForgetOtherEntriesOfFile(const std::string& written, std::uint32_t keep);
  void DiscardPending();
  // String 61230, the text of no default value: loaded once per connection.
  const std::string& NoneText();

  // The codes of a code list read so far, by layer record id, and where each layer's walk is.
  struct CodeWalk {
    bool read = false;
    std::map<std::uint16_t, std::vector<_TRN_THEMCODE>> byLayer;
    std::map<std::uint16_t, std::size_t> next;
  };

  std::map<std::uint32_t, short> handles_;
  std::map<std::uint32_t, CodeWalk> codeWalks_;
  // Files of code lists that were read from a file or are being written, by code-list id.
  std::map<std::uint32_t, std::string> files_;
  std::map<std::uint32_t, std::unique_ptr<Pending>> pending_;
  std::optional<std::string> noneText_;
  IProjDb* projectDb_ = nullptr;
  bool projectOpen_ = false;
};

// Makes kind 0 connections of every manager use CCLDBInterface for this application.
void InstallCodelistDatabaseStorage(const orvik::CApplicationInfo& application);

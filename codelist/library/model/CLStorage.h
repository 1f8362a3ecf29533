#pragma once
// The storage under the object manager: one object per connection (Open, the work, Close).
// Kind 0 is the code-list database, which the storage library registers; kinds 1 and 2
// are the empty storage. Every operation but the first four does what the empty storage
// does unless a storage overrides it. Texts and paths are code page 936; paths use "/".

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CCLObjectManager;
class CCodelist;
class CLayer;
class CCode;
class CAttribute;

class CCLStorage {
 public:
  explicit CCLStorage(CCLObjectManager* manager) : manager_(manager) {}
  virtual ~CCLStorage() = default;
  virtual void Prepare() = 0;
  virtual void Close() = 0;
  virtual void Open() = 0;
  // Fills codelist from the registered code list at index; leaves its name empty when
  // there is none.
  virtual void ReadCodelist(unsigned index, CCodelist& codelist) = 0;

  // Writes the header of a new database file for the code list (beside its file until
  // CommitCodelist) and makes the list Stored with its new id and date.
  virtual void CreateCodelist(CCodelist&) {}
  // Puts the written file in place and registers it; replaced, when given, is the code
  // list the file replaces (its entry goes, and its file when that lies elsewhere).
  virtual void CommitCodelist(CCodelist&, const CCodelist* /*replaced*/) {}
  virtual void RemoveCodelist(CCodelist&) {}
  virtual int IndexOfCodelist(const std::string&) { return -1; }
  virtual void NoOpCodelist(CCodelist&, int) {}
  virtual std::uint16_t GetTemplateIdOfFile(const std::string&) { return 0; }
  virtual void AddLayer(CCodelist&, CLayer&) {}
  // Reads the first (index 0) or the next layer; leaves the name empty after the last.
  virtual void ReadLayer(int, CCodelist&, CLayer&) {}
  virtual void NoOpLayer(CCodelist&, CLayer&) {}
  virtual void AddCode(CCodelist&, CLayer&, CCode&) {}
  virtual void NoOpCode(CCodelist&, CLayer&, CCode&) {}
  virtual void ReadCode(int, CCodelist&, CLayer&, CCode&) {}
  virtual void AddAttribute(CCodelist&, CCode&, CAttribute&) {}
  virtual void ReadAttribute(int, CCodelist&, CCode&, CAttribute&) {}
  virtual void ExportToIvra(CCodelist&, const std::string& /*ivrPath*/, std::string /*crfPath*/) {}
  virtual void AddCodelistFile(const std::string& /*path*/, bool /*create*/, const std::string& /*name*/) {}
  virtual void CreateOrFindCodelist(CCodelist&, std::uint32_t&, double&, bool) {}
  // The name of the code list in the database file at path; fills list when given.
  virtual std::string ReadCodelistFile(const std::string&, CCodelist*) { return {}; }
  virtual std::string GetCodelistPath(const std::string& name) { return name; }
  virtual void PurgeMissingFiles() {}
  virtual void ExtractFromControlDB(const std::string& /*folder*/, const std::string& /*name*/) {}

 protected:
  CCLObjectManager* GetManager() const { return manager_; }

 private:
  CCLObjectManager* manager_;
};

class CCLEmptyStorage : public CCLStorage {
 public:
  using CCLStorage::CCLStorage;
  void Prepare() override {}
  void Close() override {}
  void Open() override {}
  void ReadCodelist(unsigned, CCodelist&) override {}
};

// Makes the code-list database storage for a manager; null when the office database
// cannot be attached. The storage library installs it; with none installed, kind 0
// connections fail as a refused office database does.
using CLDatabaseStorageFactory = std::function<std::unique_ptr<CCLStorage>(CCLObjectManager*)>;
void SetCLDatabaseStorageFactory(CLDatabaseStorageFactory factory);
const CLDatabaseStorageFactory& GetCLDatabaseStorageFactory();

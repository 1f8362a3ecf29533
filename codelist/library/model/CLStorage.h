#pragma once
// The storage under the object manager: one object per connection (Open, the work, Close).
// Kind 0 is the code-list database, which the storage library registers; kinds 1 and 2
// are the empty storage. The storage library adds the record operations.

#include <functional>
#include <memory>

class CCLObjectManager;
class CCodelist;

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

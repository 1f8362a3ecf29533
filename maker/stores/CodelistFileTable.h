#pragma once
// The code-list file table of the project database: which code lists exist and where their
// database files lie, in registration order. Entries are handed out as the fixed 313-byte
// record the code-list library reads. Texts are code page 936 bytes.

#include <cstdint>

#pragma pack(push, 1)
struct CODELIST_FILE_ENTRY {
  char name[41];   // at most 40 bytes and the terminator
  char path[256];  // full path of the database file, at most 255 bytes and the terminator
  std::uint32_t codelistId;
  std::uint32_t unused;
  double created;  // MJD
};
#pragma pack(pop)
static_assert(sizeof(CODELIST_FILE_ENTRY) == 313);

namespace stores {

// One entry. Entries a table hands out (GetAt) belong to the table and are never released
// one by one; entries found on their own (FindCodelistFile, FindByName) are released.
class ICodelistFile {
 public:
  virtual const CODELIST_FILE_ENTRY* GetData() const = 0;
  // Removes the entry from the table (later indexes shift down); CDatabaseTaskException (2)
  // when the database refuses.
  virtual void Delete() = 0;
  virtual void Release() = 0;

 protected:
  ~ICodelistFile() = default;
};

class ICodelistFileTable {
 public:
  virtual int GetCount() const = 0;
  // CDatabaseTaskException (2) for an index outside the table.
  virtual ICodelistFile* GetAt(int index) = 0;
  // The first entry of that name (exact bytes), or null.
  virtual ICodelistFile* FindByName(const char* name) = 0;
  // Ends the use of the table and of the entries it handed out.
  virtual void Release() = 0;

 protected:
  ~ICodelistFileTable() = default;
};

}  // namespace stores

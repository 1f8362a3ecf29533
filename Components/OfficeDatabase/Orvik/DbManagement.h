#pragma once
// CDbManagement: what a database library calls to create, check, open, remove, rename,
// move and copy one kit database: the dictionary file written from the library's
// dictionary resource, the data files told to the kit, the database refused when its
// dictionary on disk differs from the library's, and new or changed initial-data files
// handed to the library's loader once the database is open.

#include <cstdint>
#include <string>
#include <vector>

#include "maker/rdm/Rdm.h"

namespace orvik {

// Where a database library keeps its resources: the dictionary bytes of (type, id), or null.
class IDbResourceModule {
 public:
  virtual ~IDbResourceModule() = default;
  virtual const std::string* FindResource(const char* type, unsigned id) const = 0;
};

// The database object of a database library: a kit database with a use count.
class CStoreDatabase : public StoreDb {
 public:
  std::int32_t m_nUseCount = 0;
  // Counted open and close.
  int OpenCounted();
  int CloseCounted();
};

class IInitialDataLoader {
 public:
  virtual ~IInitialDataLoader() = default;
  virtual void LoadInitialData(const char* part, const unsigned char* bytes, int count) = 0;
};

class CDbManagement {
 public:
  struct _DBIMPLINFO {
    const IDbResourceModule* pApplication = nullptr;
    char szResourceType[32] = {};
    std::uint16_t nResourceId = 0;
    CStoreDatabase* pDatabase = nullptr;
    char szDictionaryName[32] = {};
    std::uint8_t bFixedLocation = 0;
    std::uint8_t nLibraryIndex = 0;
    std::uint8_t nOptions = 0;  // bit 0: load initial data at opening; bit 7: OpenDB created the files
    IInitialDataLoader* pInitialDataLoader = nullptr;
  };
  static constexpr std::uint8_t kLoadInitialData = 0x01;
  static constexpr std::uint8_t kCreatedByOpen = 0x80;

  CDbManagement() = default;
  ~CDbManagement() = default;
  CDbManagement(const CDbManagement&) = default;  // the file table is a value: copies never share it
  CDbManagement& operator=(const CDbManagement&) = default;

  virtual int CreateDB(_DBIMPLINFO& info, const char* folder, const char* name);
  // -2 folder or dictionary unknown, 2 no dictionary file, 0 same dictionary, -1 differs.
  virtual int CheckDB(_DBIMPLINFO& info, const char* folder, const char* name, int showMessage);
  virtual int OpenDB(_DBIMPLINFO& info, const char* folder, const char* name);
  virtual int IsAvailable(_DBIMPLINFO& info, const char* folder, const char* name);
  virtual int RemoveDB(_DBIMPLINFO& info, const char* folder, const char* name);
  virtual int RenameDB(_DBIMPLINFO& info, const char* folder, const char* newName, const char* currentName);
  virtual int TransferDB(int copy, _DBIMPLINFO& info, const char* sourceFolder, const char* targetFolder,
                         const char* sourceName, const char* targetName);
  virtual const char* DictionaryName(_DBIMPLINFO& info);
  virtual const char* DatabaseDirectory(_DBIMPLINFO& info);
  int DatabaseDirectory(_DBIMPLINFO& info, const char* folder);
  virtual const char* DatabasePath() const { return m_strDatabasePath.c_str(); }
  virtual const char* DatabaseName() const { return m_strDatabaseName.c_str(); }

  // Names that could leave the folder are refused: "/", "\", ":" or "..".
  static bool IsSafeName(const char* name);

 private:
  int SetDbPathAndName(_DBIMPLINFO& info, const char* folder, const char* name);
  const std::string* GetDbdResource(_DBIMPLINFO& info);
  int GetFileTableInfo(_DBIMPLINFO& info);
  int CreateDbDictionary(_DBIMPLINFO& info, const std::string& folder);
  int CheckFileExistence(const std::string& folder) const;
  int RenameFilesInFileTableInfo(_DBIMPLINFO& info, const std::string& folder, const char* name);
  int RenameDBFiles(_DBIMPLINFO& info, const std::string& folder, const char* name);
  int IsValid() const { return !m_fileTable.empty(); }
  void LoadInitialData(_DBIMPLINFO& info);

  std::vector<std::string> m_originalTable;  // the file table as the dictionary gives it
  std::vector<std::string> m_fileTable;      // with the last name applied
  const char* m_pszName = nullptr;
  const std::string* m_pDictionary = nullptr;
  bool m_bDictionaryRefused = false;
  std::uint8_t m_nDictionaryVersion = 0;
  std::string m_strRegisteredName;
  std::string m_strDatabaseName;
  std::string m_strDatabasePath;
};

}  // namespace orvik

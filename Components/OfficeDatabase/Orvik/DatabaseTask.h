#pragma once
// The office database task: one per process, reached through IDatabaseTask from
// GetIDatabaseTask. A program attaches once (one application at a time holds the office
// database: a named lock from platform/process, held while attached and freed when the
// holder ends, also by kill -9), then gets the interfaces of the nine database libraries
// by number. The libraries are plug-ins ("libProjStore7.so" ...) loaded by full path from
// the library folder on first request; a failed load is never tried again.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Components/OfficeDatabase/Orvik/DatabaseTaskException.h"
#include "maker/rdm/Rdm.h"

namespace platform::process {
class NamedLock;
}

namespace orvik {

// What attaching needs of the program: its module file (empty: no instance) and the
// registry key it set ("Terrak\Gradia").
struct CApplicationInfo {
  std::string moduleFileName;
  std::string registryKey;
  // This process's executable (/proc/self/exe) and the given key.
  static CApplicationInfo ThisProcess(const std::string& registryKey);
};

// The runtime-class record a database library exports (extern "C" "class" + class name).
struct CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  void* (*m_pfnCreateObject)();
};

class IDatabaseTask {
 public:
  virtual int AttachApplication(const CApplicationInfo* application) = 0;
  // The interface object of database library n (1..9), or null.
  static void* QueryInterface(int n);
  static CRuntimeClass* QueryRuntimeClass(int n, const char* className);
  static void DefaultExceptionHandler(CDatabaseTaskException& exception, int quit);
  static int IsTransActionActiv();
  // The folder the database libraries are loaded from: the folder of the Orvik library
  // itself unless a host or a test set another.
  static void SetLibraryFolder(const std::string& folder);
  static std::string LibraryFolder();

 protected:
  IDatabaseTask() = default;
  IDatabaseTask(const IDatabaseTask&) = default;
  IDatabaseTask& operator=(const IDatabaseTask&) = default;
  ~IDatabaseTask() = default;
};

class CDatabaseTask : public StoreTask, public IDatabaseTask {
 public:
  CDatabaseTask();
  ~CDatabaseTask() override;
  CDatabaseTask(const CDatabaseTask& other);
  CDatabaseTask& operator=(const CDatabaseTask& other);

  int AttachApplication(const CApplicationInfo* application) override;
  // The instance-handle form: a stub that always fails.
  virtual int AttachApplication(std::uintptr_t instanceHandle);
  static void UnlockDatabase();
  // Unload: clears the attach record when this task owns it, and frees the attach lock.
  void ReleaseAttachment();

  operator IDatabaseTask*() { return this; }
  operator TransAction*() { return &m_TransAction; }

  // Transactions and messages.
  static void EndTransaction();
  static int IsTransactionAborted();
  int IsTransActionActiv() const { return m_nTransactionCount != 0; }
  unsigned GetTransactionCount() const { return m_nTransactionCount; }
  void ReInitialTransactionCount() { m_nTransactionCount = 0; }
  static int ErrorMessageDisabled();
  static void DisableErrorMessage();
  static void EnableErrorMessage();
  static int m_bErrorMessageDisabled;

  // The office database profile.
  static const char* Profile(int index);

  const std::string& ApplicationName() const { return m_strApplication; }
  bool IsAttached() const { return m_nAttachCount > 0; }
  // The initial-data map: upper-cased dictionary name -> entries "path>time" joined by "|".
  std::map<std::string, std::string>& InitialFileMap();

 private:
  friend class CTransAction;
  friend class CDbManagement;
  int CreateDirectoryA(const std::string& application);
  void CreateInitialFileMap(const std::string& folder);
  void IncTransactionCount() { ++m_nTransactionCount; }
  void DecTransactionCount() {
    if (m_nTransactionCount > 0) --m_nTransactionCount;
  }
  bool TakeApplicationLock(const CApplicationInfo& application);

  std::string m_strApplication;
  TransAction m_TransAction;
  std::uint32_t m_nTransactionCount = 0;
  std::uint32_t m_nAttachCount = 0;
  std::shared_ptr<platform::process::NamedLock> m_applicationLock;
  bool m_bOwnsRecord = false;  // this task wrote the attach record and clears it at unload
};

// The single task of the process.
IDatabaseTask* GetIDatabaseTask();
CDatabaseTask& TheDatabaseTask();

// The kit's error handler (registered by every task's constructor).
void KitErrorHandler(ROMErrInfo_S* info, void* context);

}  // namespace orvik

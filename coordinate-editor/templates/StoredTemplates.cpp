/*
 * Keeps template blocks as records of one kind in a project database, each looked up by its name.
 * Most functions hold an Access guard while they work on the record or table, and a RecordHandle
 * declared after the guard is released before access closes. Failures that throw go through fail,
 * which cancels the transaction first; unwinding then releases the record and closes access.
 */
#include "coordinate-editor/templates/StoredTemplates.h"

#include "Components/OfficeDatabase/Orvik/DatabaseTaskException.h"
#include "Components/OfficeDatabase/Orvik/TransAction.h"

#include <cstdlib>
#include <memory>

namespace mirel {
namespace {

constexpr int kInvalidInterface = 1;
constexpr int kInvalidResult = 2;
constexpr int kTemplateKind = stores::kRecordKindUserAsciiTemplate;

[[noreturn]] void fail(int kind) {
  orvik::CTransAction::Cancel();
  throw orvik::CDatabaseTaskException(kind);
}

// Open access for the life of the scope.
class Access {
 public:
  // If opening fails, the constructor throws, so the destructor does not run and CloseAccess is
  // not called from here.
  explicit Access(stores::IProjRecordStore& database) : database_(database) {
    if (!database_.OpenAccess(0, 0)) fail(kInvalidResult);
  }
  ~Access() { database_.CloseAccess(); }
  Access(const Access&) = delete;
  Access& operator=(const Access&) = delete;

 private:
  stores::IProjRecordStore& database_;
};

struct ReleaseRecord {
  void operator()(stores::IProjRecord* record) const { record->Release(); }
};
using RecordHandle = std::unique_ptr<stores::IProjRecord, ReleaseRecord>;

stores::IProjRecordTable& templateTable(stores::IProjRecordStore& database) {
  stores::IProjRecordTable* table = database.RecordTable(kTemplateKind);
  if (table == nullptr) fail(kInvalidInterface);
  return *table;
}

}  // namespace

bool ProjectDatabaseOpens(stores::IProjRecordStore& database) {
  const int opened = database.OpenAccess(0, 0);
  database.CloseAccess();
  database.ReleaseInterface();
  return opened != 0;
}

std::vector<std::string> StoredTemplateNames(stores::IProjRecordStore& database) {
  stores::IProjRecordTable* table;
  {
    const Access access(database);
    table = &templateTable(database);
  }
  table->SetPosition(0);
  std::vector<std::string> names;
  for (int i = 0; i < table->Count(); ++i)
    if (stores::IProjRecord* entry = table->EntryAt(i)) names.emplace_back(entry->Name());
  return names;
}

bool IsTemplateStored(stores::IProjRecordStore& database, const std::string& name) {
  const Access access(database);
  // The temporary handle lasts to the end of this statement, so the record is released before
  // access closes.
  return RecordHandle(database.FindRecord(name.c_str(), kTemplateKind)) != nullptr;
}

bool DeleteStoredTemplate(stores::IProjRecordStore& database, const std::string& name) {
  const Access access(database);
  const RecordHandle record(database.FindRecord(name.c_str(), kTemplateKind));
  // A missing record gives false without a call to Remove; a Remove that returns 0 gives false
  // too.
  return record && record->Remove() != 0;
}

void DeleteAllStoredTemplates(stores::IProjRecordStore& database) {
  const Access access(database);
  if (!templateTable(database).DeleteAll()) fail(kInvalidResult);
}

std::string ReadStoredTemplate(stores::IProjRecordStore& database, const std::string& name) {
  std::string block;
  {
    // This scope ends before ReleaseInterface, so the record is released and access closed while
    // the interface is still held.
    const Access access(database);
    const RecordHandle record(database.FindRecord(name.c_str(), kTemplateKind));
    // A record without a header counts as missing, not as unreadable.
    if (!record || record->Header() == nullptr) fail(kInvalidInterface);
    void* bytes = nullptr;
    std::int32_t length = 0;
    if (!record->ReadBlock(&bytes, &length)) fail(kInvalidResult);
    // Copied by length, so zero bytes inside the block survive; a null buffer leaves the block
    // empty. The buffer belongs to the caller and is freed below.
    if (bytes != nullptr) block.assign(static_cast<const char*>(bytes), static_cast<std::size_t>(length));
    std::free(bytes);
  }
  database.ReleaseInterface();
  return block;
}

void StoreTemplate(stores::IProjRecordStore& database, const std::string& name, const std::string& block) {
  const Access access(database);
  RecordHandle record(database.FindRecord(name.c_str(), kTemplateKind));
  // Only a new name creates a record; a known one has its block overwritten, so names stay unique.
  if (!record) record.reset(database.CreateRecord(name.c_str(), kTemplateKind));
  if (!record) fail(kInvalidInterface);
  if (!record->WriteBlock(block.data(), static_cast<std::int32_t>(block.size()))) fail(kInvalidResult);
}

}  // namespace mirel

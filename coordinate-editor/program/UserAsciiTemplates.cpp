/*
 * Loads one named template from the project database into a record. It attaches to the office
 * database, obtains the interface, reads the stored block and unpacks it. Each failure yields
 * false, and all but a missing interface are also reported through the default handler.
 */
#include "coordinate-editor/program/UserAsciiTemplates.h"

#include "Components/OfficeDatabase/Orvik/DatabaseTask.h"
#include "Components/OfficeDatabase/Orvik/DatabaseTaskException.h"
#include "Components/OfficeDatabase/startup/OfficeProgramStartup.h"
#include "coordinate-editor/templates/StoredTemplates.h"
#include "maker/stores/StoreInterfaces.h"
#include "maker/txq002/UserAsciiFile.h"

namespace mirel {
namespace {

constexpr int kProjectDatabase = 1;
constexpr int kInvalidResult = 2;

IProjDb* projectDatabase() {
  office_startup::AttachToOfficeDatabase(orvik::CApplicationInfo::ThisProcess(office_startup::kSuiteRegistryKey));
  return static_cast<IProjDb*>(orvik::IDatabaseTask::QueryInterface(kProjectDatabase));
}

}  // namespace

bool FetchStoredTemplate(const std::string& name, UserAsciiFile::_USERDEFTEMPLATE& record) {
  IProjDb* database = projectDatabase();
  if (database == nullptr) return false;
  std::string block;
  try {
    // Closes and releases the interface when it succeeds.
    block = ReadStoredTemplate(*database, name);
  } catch (orvik::CDatabaseTaskException& exception) {
    orvik::IDatabaseTask::DefaultExceptionHandler(exception, 0);
    // A failed read leaves the interface open, so it is released here, after the error has been
    // handled.
    database->ReleaseInterface();
    return false;
  }
  // A stored block comes from outside: a damaged one is an unreadable block.
  if (!UserAsciiFile::IUserAsciiFile::RestoreUserDefTemplate(block.data(), block.size(), &record)) {
    // No release on this path: the successful read has already given the interface back, and a
    // second one would be one too many.
    orvik::CDatabaseTaskException unreadable(kInvalidResult);
    orvik::IDatabaseTask::DefaultExceptionHandler(unreadable, 0);
    return false;
  }
  return true;
}

}  // namespace mirel

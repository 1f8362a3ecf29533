/*
 * Keeps code lists in database files through the TRN calls and records in the project database
 * which files belong to the project. A save runs CreateCodelist, then AddLayer, AddCode and
 * AddAttribute, then CommitCodelist: the new file is filled beside the old one and takes its place
 * at the end. Reading starts with ReadCodelist or ReadCodelistFile and goes on with layers, codes
 * and attributes over a handle opened on first use. Maps keyed by the list's ID tie these steps
 * together, so a list must keep its ID between them. The work folder is set again before a call
 * that names a list's file.
 */
#include "codelist/library/storage/CLDBInterface.h"

#include "Components/OfficeDatabase/Orvik/Hooks.h"
#include "Components/OfficeDatabase/Orvik/TransAction.h"
#include "codelist/library/conversion/CLConverter.h"
#include "codelist/library/model/CLObjectManager.h"
#include "codelist/library/model/CodelistFilePath.h"
#include "codelist/library/model/KdrConstants.h"
#include "codelist/library/model/LibraryResources.h"
#include "codelist/library/storage/CodelistKey.h"
#include "maker/stores/StoreInterfaces.h"
#include "maker/tarn025/Tarn025.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/FileStamp.h"
#include "platform/fs/Path.h"
#include "platform/strings/StringTable.h"
#include "platform/text/Codepage.h"
#include "platform/text/Gbk.h"
#include "platform/text/GbkPath.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// A static inside a function, built on first use and shared by all instances.
CCLDBInterface::SaveStepObserver& stepObserver() {
  static CCLDBInterface::SaveStepObserver observer;
  return observer;
}

// Does nothing while no observer is set. An exception thrown by the observer travels on through
// the save, so the save stops at the step just named.
void saveStep(const char* step) {
  if (stepObserver()) stepObserver()(step);
}

// Calls Cancel before throwing, so callers need not do so themselves.
[[noreturn]] void throwTaskException(int kind) {
  orvik::CTransAction::Cancel();
  throw orvik::CDatabaseTaskException(kind);
}

std::string nativeOf(const std::string& path) { return kdr::nativePathOf(path); }
bool fileExistsAt(const std::string& path) { return kdr::fileExistsAtPath(path); }

std::string folderOf(const std::string& path) { return kdr::folderOfPath(path); }
std::string fileNameOf(const std::string& path) { return kdr::fileNameOfPath(path); }
std::string codelistFilePath(const CCodelist& list) { return list.GetFilePath(); }
// A path without a disk form has no stamp, and the disk is not asked for one.
std::optional<platform::fs::FileStamp> stampOf(const std::string& path) {
  const std::string native = nativeOf(path);
  return native.empty() ? std::nullopt : platform::fs::fileStamp(native);
}

// Refuses a text instead of cutting it: it must be shorter than the field, so that a closing zero
// fits, and hold no zero byte. A field of 31 bytes takes 30 and refuses 31. A refused field keeps
// its old content; otherwise it is cleared first, so no old bytes remain behind the text.
template <std::size_t N>
bool putText(char (&field)[N], const std::string& text) {
  if (text.size() >= N || text.find('\0') != std::string::npos) return false;
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), text.size());
  return true;
}

// Stops at the field's end, so a field filled to its last byte without a closing zero is still
// read within its bounds.
template <std::size_t N>
std::string textOf(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// These two statuses mean that a search or walk has come to its end. Callers treat them as a
// normal result and throw on the others.
bool endOfRecords(short status) { return status == TRN_NOT_FOUND || status == TRN_NO_MORE; }

// A file's disk path and the paths of its twins, there or not: its name spelt beside it in the
// other of GBK bytes and UTF-8, which reads the same.
std::vector<std::string> fileAndTwins(const std::string& native) {
  // The file itself always comes first, with its twins after it.
  std::vector<std::string> files{native};
  const std::string diskName = platform::fs::nativeFileName(native);
  const std::optional<std::string> gbkName = platform::text::gbkFromDiskName(diskName);
  if (!gbkName) return files;
  // Both spellings are tried and the one equal to the disk name is skipped. A plain ASCII name is
  // the same in both, so it has no twin.
  for (const std::optional<std::string>& spelt : {gbkName, platform::text::gbkToUtf8Strict(*gbkName)})
    if (spelt && *spelt != diskName) files.push_back(platform::fs::join(platform::fs::directoryOf(native), *spelt));
  return files;
}

}  // namespace

// A new database file being written beside the file it is to replace.
struct CCLDBInterface::Pending {
  // Destroying this before the commit takes the new file away with it.
  std::unique_ptr<platform::fs::ReplacementFile> file;
  std::string path;  // the file it becomes (engine text)
};

// The project database's table, released on every way out.
struct CCLDBInterface::TableHold {
  // Takes over one reference to the table, which the destructor gives back.
  explicit TableHold(stores::ICodelistFileTable* t) : table(t) {}
  // The source is emptied, so that the reference is released once and not by both objects. Copying
  // is ruled out for the same reason.
  TableHold(TableHold&& other) noexcept : table(other.table) { other.table = nullptr; }
  TableHold(const TableHold&) = delete;
  TableHold& operator=(const TableHold&) = delete;
  ~TableHold() {
    if (table) table->Release();
  }
  stores::ICodelistFileTable* operator->() const { return table; }
  stores::ICodelistFileTable* table;
};

// Replaces the observer for all instances; an empty one turns the notices off.
void CCLDBInterface::SetSaveStepObserver(SaveStepObserver observer) { stepObserver() = std::move(observer); }

CCLDBInterface::CCLDBInterface(CCLObjectManager* manager, const orvik::CApplicationInfo& application)
    : CCLStorage(manager) {
  // Without the office database there is no project database to work on.
  if (!orvik::GetIDatabaseTask()->AttachApplication(&application)) throwTaskException(1);
  // Held from here until the destructor releases it. If the constructor throws, the destructor
  // does not run, but then there is no interface to release.
  projectDb_ = static_cast<IProjDb*>(orvik::IDatabaseTask::QueryInterface(1));
  if (!projectDb_) throwTaskException(1);
}

// Close has to come first, because it still calls the project database that is released next.
CCLDBInterface::~CCLDBInterface() {
  Close();
  if (projectDb_) projectDb_->Release();
  projectDb_ = nullptr;
}

// Opens the project database on the first call; later calls just purge the table again. After
// success the wait cursor stays on until Close, while a CDatabaseTaskException turns it off here.
void CCLDBInterface::Open() {
  orvik::ShowWaitCursor(true);
  try {
    if (!projectOpen_) {
      if (!projectDb_->Open(nullptr, nullptr)) throwTaskException(2);
      // Set before the purge, so that Close still closes the database if the purge throws.
      projectOpen_ = true;
    }
    PurgeMissingFiles();
  } catch (const orvik::CDatabaseTaskException&) {
    orvik::ShowWaitCursor(false);
    throw;
  }
}

// Ends all open work and may be called again, since the maps are then empty and the flag is
// cleared. Handles are closed before the pending files are discarded, because a file being written
// may still be open through its handle.
void CCLDBInterface::Close() {
  for (const auto& [id, handle] : handles_) TRN_Close(handle);
  handles_.clear();
  codeWalks_.clear();
  noneText_.reset();
  DiscardPending();
  if (projectOpen_) projectDb_->Close();
  if (projectOpen_) orvik::ShowWaitCursor(false);
  projectOpen_ = false;
}

// A list that was created but not committed loses its file here. Its entry in files_ goes too,
// since it names the replacement; the entries of lists that were read stay.
void CCLDBInterface::DiscardPending() {
  for (auto& [id, pending] : pending_) files_.erase(id);
  pending_.clear();
}

// Throws when there is no table, so callers can use the result without a null check.
CCLDBInterface::TableHold CCLDBInterface::Table() {
  stores::ICodelistFileTable* table = projectDb_->GetCodelistFileTable();
  if (!table) throwTaskException(1);
  return TableHold(table);
}

// Throws with the name of the TRN call that failed. The system's error is fetched only for
// TRN_CANNOT_WRITE, and only when the caller gave no reason, so a refusal text passed in is never
// replaced.
void CCLDBInterface::ThrowDBError(short status, const std::string& functionName, std::string reason) const {
  if (reason.empty() && status == TRN_CANNOT_WRITE)
    if (const int code = TRN_TakeSystemError(); code != 0) reason = std::strerror(code);
  throw CCLDBException(status, std::string(), kdr::STR_DB_VENDB, functionName, std::move(reason));
}

// Finds which file on disk an entry means when its text fits two twins. The ID decides: it is
// computed again from each candidate's own bytes, and a match gives that one file. An ID made from
// the text cannot tell twins apart, so those that exist are returned, possibly both. The result is
// empty only when the text has no disk path.
std::vector<std::string> CCLDBInterface::FilesOfEntry(const CODELIST_FILE_ENTRY& entry) const {
  const std::string text = textOf(entry.path);
  const std::string named = nativeOf(text);
  if (named.empty()) return {};
  const std::string name = textOf(entry.name);
  const std::vector<std::string> files = fileAndTwins(named);
  for (const std::string& file : files)
    if (MakeCodelistFileKey(name, file, entry.created) == entry.codelistId) return {file};
  // An ID that fits neither way of keying falls back to the file the text names.
  if (MakeCodelistKey(name, text, entry.created) != entry.codelistId) return {named};
  // Keyed on its text by an earlier version: of whichever twin is there.
  std::vector<std::string> there;
  for (const std::string& file : files)
    if (platform::fs::fileExists(file)) there.push_back(file);
  // With no candidate on disk the named file is returned, so callers can see for themselves that
  // it is missing.
  return there.empty() ? std::vector<std::string>{named} : there;
}

// Two candidates give an empty path: callers then get no file rather than one that might belong to
// another list.
std::string CCLDBInterface::FileOfEntry(const CODELIST_FILE_ENTRY& entry) const {
  const std::vector<std::string> files = FilesOfEntry(entry);
  return files.size() == 1 ? files.front() : std::string();
}

// Deletes the entries of which no candidate file exists. An entry without a disk path has no
// candidates at all, for which none_of is true, so it goes as well. The index moves on only past
// an entry that stays, because after a deletion the next entry takes the same place.
void CCLDBInterface::PurgeMissingFiles() {
  TableHold table = Table();
  for (int i = 0; i < table->GetCount();) {
    stores::ICodelistFile* entry = table->GetAt(i);
    const std::vector<std::string> files = FilesOfEntry(*entry->GetData());
    if (std::none_of(files.begin(), files.end(),
                     [](const std::string& file) { return platform::fs::fileExists(file); }))
      entry->Delete();
    else
      ++i;
  }
}

// Removes the other entries that lead to the file just written, so that the file ends up with a
// single entry. The one with the ID to keep is passed over.
void CCLDBInterface::ForgetOtherEntriesOfFile(const std::string& written, std::uint32_t keep) {
  if (written.empty()) return;
  TableHold table = Table();
  for (int i = 0; i < table->GetCount();) {
    stores::ICodelistFile* entry = table->GetAt(i);
    // Beside a twin, an entry goes only when its text and its id both lead to the file written:
    // a file renamed to its twin's spelling by another program keeps the entry of its list.
    const CODELIST_FILE_ENTRY& data = *entry->GetData();
    if (data.codelistId != keep && kdr::sameDiskFile(FileOfEntry(data), written) &&
        kdr::sameDiskFile(nativeOf(textOf(data.path)), written))
      entry->Delete();
    else
      ++i;
  }
}

// Creates a new file for the list or finds the stored list by name in its folder, and returns its
// ID and date. Both are set near the end, so most failures leave the caller's values alone. In
// create mode the new file waits in pending_ until CommitCodelist; Close discards it if the commit
// never comes.
void CCLDBInterface::CreateOrFindCodelist(CCodelist& list, std::uint32_t& id, double& date, bool create) {
  // A list without a folder has no file: it is never written relative to the root.
  if (list.GetLocation().empty()) ThrowDBError(TRN_NO_WORK_FOLDER, "TRN_SetWorkDB");
  _TRN_CODELIST record{};
  const std::string path = codelistFilePath(list);
  const std::string native = list.DiskPathOf(path);
  if (!putText(record.name, list.GetName())) ThrowDBError(TRN_BAD_RECORD, create ? "TRN_Create" : "TRN_Find");
  std::unique_ptr<Pending> pending;
  if (create) {
    if (!putText(record.author, list.GetAuthor())) ThrowDBError(TRN_BAD_RECORD, "TRN_Create");
    record.templateId = list.GetTemplateID();
    // The date goes into the ID below, so saving the same list again at another time normally
    // gives it another ID. CommitCodelist relies on this to tell the old entry from the new one.
    record.date = nowAsMjd();
    if (native.empty()) ThrowDBError(TRN_BAD_RECORD, "TRN_Create");
    pending = std::make_unique<Pending>();
    pending->file = std::make_unique<platform::fs::ReplacementFile>(native, platform::fs::userDocument(platform::fs::readsNothing()));
    pending->path = path;
    // A file that may not be replaced (read-only, or no regular file) is never written.
    if (!pending->file->refusal().empty()) ThrowDBError(TRN_CANNOT_WRITE, "TRN_Create", pending->file->refusal());
    // The record carries the replacement's name, not the final one, so TRN_Create writes beside
    // the old file. A name that has no engine text or does not fit the field is refused before
    // anything is created.
    const auto replacementName = kdr::engineNameOf(platform::fs::fileName(pending->file->name()));
    if (!replacementName || !putText(record.fileName, *replacementName)) ThrowDBError(TRN_BAD_RECORD, "TRN_Create");
  }
  // The new file is made in the folder of the file it replaces, by that folder's bytes.
  const std::string folder = create ? platform::fs::directoryOf(pending->file->name()) : nativeOf(list.GetLocation());
  if (const short status = TRN_SetWorkDB(folder.c_str())) ThrowDBError(status, "TRN_SetWorkDB");
  if (create) {
    if (const short status = TRN_Create(&record)) ThrowDBError(status, "TRN_Create");
  } else if (const short status = TRN_Find(&record, TRN_KEY_NAME, 1)) {
    ThrowDBError(status, "TRN_Find");
  }
  try {
    Table();  // only proves that the project database is there
  } catch (const orvik::CDatabaseTaskException&) {
    if (create) pending.reset();  // the new file goes with it
    throw;
  }
  date = record.date;
  // Keyed by the file's own bytes: twins, whose texts are alike, get ids of their own.
  id = MakeCodelistFileKey(list.GetName(), native, date);
  if (create) {
    // The replacement lies beside the file it becomes.
    files_[id] = path.substr(0, kdr::lastPathSeparator(path) + 1) + textOf(record.fileName);
    // Ownership passes to the map after the checks above, so a failure before this point drops the
    // new file with the local pointer.
    pending_[id] = std::move(pending);
  }
}

// Starts a save. Afterwards the list carries the new ID, by which AddLayer, AddCode and
// AddAttribute reach the pending file. The list is changed after the notice, so an observer that
// throws leaves its state, ID and date as they were.
void CCLDBInterface::CreateCodelist(CCodelist& list) {
  std::uint32_t id = 0;
  double date = 0.0;
  CreateOrFindCodelist(list, id, date, true);
  saveStep("created");
  list.SetState(CCode::Stored);
  list.SetID(static_cast<int>(id));
  list.SetDate(date);
}

// Ends a save in a fixed order: close the handle, put the new file in place, clear away the entry
// of the replaced list, then register the new one. Registering comes last, so the project database
// does not name the file before it is there.
void CCLDBInterface::CommitCodelist(CCodelist& list, const CCodelist* replaced) {
  const auto id = static_cast<std::uint32_t>(list.GetID());
  const auto found = pending_.find(id);
  // A commit needs a CreateCodelist for the same ID before it; without one it fails here and
  // nothing is changed.
  if (found == pending_.end()) ThrowDBError(TRN_BAD_HANDLE, "TRN_Close");
  // Moved out of the map into a local, so a throw before the commit destroys the new file and
  // leaves no trace of the ID in pending_ or files_.
  std::unique_ptr<Pending> pending = std::move(found->second);
  pending_.erase(found);
  files_.erase(id);
  // The file must be closed before it can take the place of the other. The handle leaves the map
  // before the status is checked, so Close will not close it a second time. If nothing was added
  // to the list there may be no handle.
  if (const auto handle = handles_.find(id); handle != handles_.end()) {
    const short status = TRN_Close(handle->second);
    handles_.erase(handle);
    if (status) ThrowDBError(status, "TRN_Close");
  }
  saveStep("closed");
  if (const platform::fs::Result committed = pending->file->commit(); !committed)
    ThrowDBError(TRN_CANNOT_WRITE, "TRN_Create", committed.error);
  saveStep("replaced");
  // An equal ID means that the old entry is also the new one, and it must stay.
  if (replaced && replaced->GetID() != list.GetID()) {
    if (stores::ICodelistFile* old = projectDb_->FindCodelistFile(static_cast<std::uint32_t>(replaced->GetID()))) {
      const bool samePath = kdr::sameDiskFile(FileOfEntry(*old->GetData()), list.DiskPathOf(pending->path));
      old->Release();
      // When both lists lead to the same disk file, the old content has already been overwritten,
      // so the entry alone is deleted. RemoveCodelist would here take a list out of the file just
      // written. If the list has moved to another file, the old one is cleared through
      // RemoveCodelist.
      if (samePath) {
        old = projectDb_->FindCodelistFile(static_cast<std::uint32_t>(replaced->GetID()));
        if (old) {
          old->Delete();
          old->Release();
        }
      } else {
        // RemoveCodelist takes a list it may change, while the replaced one is const, hence the
        // copy.
        CCodelist copy(GetManager(), replaced->GetName(), replaced->GetID(), CCode::Stored, replaced->GetDate(),
                       replaced->GetAuthor(), replaced->GetLocation());
        RemoveCodelist(copy);
      }
    }
  }
  ForgetOtherEntriesOfFile(list.DiskPathOf(pending->path), id);
  // Registers the final path, not the replacement's. By now the new file is in place, so a failure
  // here leaves it on disk without an entry.
  if (!projectDb_->AddCodelistFile(list.GetName().c_str(), pending->path.c_str(), id, list.GetDate()))
    throwTaskException(2);
  saveStep("registered");
}

// Takes a list out of its file and then out of the project. A list that has no entry is left alone
// without an error.
void CCLDBInterface::RemoveCodelist(CCodelist& list) {
  stores::ICodelistFile* entry = projectDb_->FindCodelistFile(static_cast<std::uint32_t>(list.GetID()));
  if (!entry) return;
  // Releases the entry on every way out, including the throws below.
  struct Releaser {
    stores::ICodelistFile* entry;
    ~Releaser() { entry->Release(); }
  } releaser{entry};
  const std::string path = entry->GetData()->path;
  // The list is taken out of its file only where the entry's text reaches that very file: beside
  // a twin that the text names instead, both files are left as they are.
  const std::string file = FileOfEntry(*entry->GetData());
  if (platform::fs::fileExists(file) && kdr::sameDiskFile(file, nativeOf(path))) {
    if (const short status = TRN_SetWorkDB(nativeOf(folderOf(path)).c_str())) ThrowDBError(status, "TRN_SetWorkDB");
    _TRN_CODELIST record{};
    putText(record.name, textOf(entry->GetData()->name));
    if (!putText(record.fileName, fileNameOf(path))) ThrowDBError(TRN_BAD_RECORD, "TRN_Find");
    const short found = TRN_Find(&record, TRN_KEY_NAME, 1);
    if (found == TRN_OK) {
      // Set again because the find works on the same record; the removal must go to this file
      // whatever the find wrote there.
      putText(record.fileName, fileNameOf(path));
      if (const short status = TRN_Remove(&record)) ThrowDBError(status, "TRN_Remove");
    } else if (!endOfRecords(found)) {
      ThrowDBError(found, "TRN_Find");
    }
  }
  // Comes last, so a failed TRN call above leaves the list registered.
  entry->Delete();
}

// Fills the list from the table entry at this index. If the index is too high, the file is gone or
// the file does not hold the name, it returns without an error and the list stays as it was. A
// missing file also costs the entry its place, which moves the later entries down by one.
void CCLDBInterface::ReadCodelist(unsigned index, CCodelist& list) {
  TableHold table = Table();
  if (index >= static_cast<unsigned>(table->GetCount())) return;
  stores::ICodelistFile* entry = table->GetAt(static_cast<int>(index));
  // Copied, so the values below do not depend on the entry any more.
  const CODELIST_FILE_ENTRY data = *entry->GetData();
  const std::uint32_t codelistId = data.codelistId;
  const std::string path = textOf(data.path);
  if (!fileExistsAt(path)) {
    entry->Delete();
    return;
  }
  if (const short status = TRN_SetWorkDB(nativeOf(folderOf(path)).c_str())) ThrowDBError(status, "TRN_SetWorkDB");
  _TRN_CODELIST record{};
  if (!putText(record.name, textOf(data.name)) || !putText(record.fileName, fileNameOf(path)))
    ThrowDBError(TRN_BAD_RECORD, "TRN_Find");
  if (const short status = TRN_Find(&record, TRN_KEY_NAME, 1)) {
    if (endOfRecords(status)) return;
    ThrowDBError(status, "TRN_Find");
  }
  list.SetID(static_cast<int>(codelistId));
  list.SetName(textOf(record.name));
  list.SetAuthor(textOf(record.author));
  list.SetDate(record.date);
  list.SetLocation(folderOf(path));
  list.SetFile(path, nativeOf(path), stampOf(path));
  list.SetState(CCode::Stored);
  list.SetTemplateID(record.templateId);
  // Must be set before CheckRelease, which opens the file and looks up its path by this ID.
  files_[codelistId] = path;

  CheckRelease(list);
}

// Refuses a file written by a newer release than the manager's: the major numbers are compared
// first and the minor ones only when those are equal. A 2.1 file is refused by a 2.0 manager, a
// 1.9 file is accepted. The handle opened here stays in the map for the reads that follow.
void CCLDBInterface::CheckRelease(CCodelist& list) {
  _TRN_RELEASE file{};
  _TRN_RELEASE manager{};
  const short handle = GetHandle(list);
  if (const short status = TRN_GetVersion(handle, TRN_DB_CODELIST, &file)) ThrowDBError(status, "TRN_GetVersion");
  if (const short status = TRN_GetTRNVersion(TRN_DB_CODELIST, &manager)) ThrowDBError(status, "TRN_GetTRNVersion");
  if (file.major > manager.major || (file.major == manager.major && file.minor > manager.minor)) {
    const std::string a = std::to_string(file.major) + "." + std::to_string(file.minor);
    const std::string b = std::to_string(manager.major) + "." + std::to_string(manager.minor);
    const std::string message = platform::strings::insertArgs(kdr::loadText(61460), {a, b});
    throw CCLDBException(-1, message, kdr::STR_DB_VENDB, std::string());
  }
}

// Compares without regard to case and returns -1 if nothing matches. The loop runs to the end, so
// the last of several matches wins.
int CCLDBInterface::IndexOfCodelist(const std::string& name) {
  TableHold table = Table();
  int found = -1;
  for (int i = 0; i < table->GetCount(); ++i)
    if (platform::text::equalsNoCase(table->GetAt(i)->GetData()->name, name)) found = i;
  return found;
}

// Searches by file name, since the name of the list inside is not known here. A missing file or
// one without a record gives 0; other failures throw.
std::uint16_t CCLDBInterface::GetTemplateIdOfFile(const std::string& path) {
  if (!fileExistsAt(path)) return 0;
  if (const short status = TRN_SetWorkDB(nativeOf(folderOf(path)).c_str())) ThrowDBError(status, "TRN_SetWorkDB");
  _TRN_CODELIST record{};
  if (!putText(record.fileName, fileNameOf(path))) ThrowDBError(TRN_BAD_RECORD, "TRN_Find");
  if (const short status = TRN_Find(&record, TRN_KEY_FILE_NAME, 1)) {
    if (endOfRecords(status)) return 0;
    ThrowDBError(status, "TRN_Find");
  }
  return record.templateId;
}

// Returns the open handle of the list and opens its file on first use. If that fails the result is
// -1 rather than an exception, and the caller's own TRN call receives that number.
short CCLDBInterface::GetHandle(CCodelist& list) {
  const auto id = static_cast<std::uint32_t>(list.GetID());
  if (const auto found = handles_.find(id); found != handles_.end()) return found->second;
  try {
    OpenCodelistDatabase(list);
  } catch (const CCLDBException&) {
    return -1;
  } catch (const orvik::CDatabaseTaskException&) {
    return -1;
  }
  // Looked up again, because the opening can also return without a handle, when the registered
  // file no longer exists.
  const auto found = handles_.find(id);
  return found != handles_.end() ? found->second : -1;
}

// Works out which file to open. The path known for the ID comes first, then the entry found in the
// project table by the list's name. If neither gives one, the file name stays empty and the list's
// own folder is used.
void CCLDBInterface::OpenCodelistDatabase(CCodelist& list) {
  const auto id = static_cast<std::uint32_t>(list.GetID());
  std::string file;  // engine text; none: the list is looked for by its name in its folder
  if (const auto known = files_.find(id); known != files_.end()) {
    file = known->second;
  } else {
    TableHold table = Table();
    if (stores::ICodelistFile* entry = table->FindByName(list.GetName().c_str())) {
      const std::string path = entry->GetData()->path;
      // The entry of a vanished file is deleted and no handle is stored. An entry from FindByName
      // is released here on both ways, unlike those the table returns through GetAt.
      if (!fileExistsAt(path)) {
        entry->Delete();
        entry->Release();
        return;
      }
      entry->Release();
      file = path;
    }
  }
  // The folder by its bytes where they are known: a file being written lies beside the file it
  // replaces, and the list's own file where it was read from, whatever folder its text would
  // name now.
  std::string folder;
  if (const auto writing = pending_.find(id); writing != pending_.end())
    folder = platform::fs::directoryOf(writing->second->file->name());
  else
    folder = file.empty() ? nativeOf(list.GetLocation()) : platform::fs::directoryOf(list.DiskPathOf(file));
  if (const short status = TRN_SetWorkDB(folder.c_str())) ThrowDBError(status, "TRN_SetWorkDB");
  _TRN_CODELIST record{};
  if (!putText(record.name, list.GetName()) || !putText(record.fileName, fileNameOf(file)))
    ThrowDBError(TRN_BAD_RECORD, "TRN_Open");
  short handle = -1;
  // Only a file being written is opened for writing: reading leaves files as they are.
  const short mode = pending_.count(id) ? TRN_MODE_EDIT : TRN_MODE_SHOW;
  // A file of an older release counts as opened; only the other statuses are failures.
  if (const short status = TRN_Open(&record, &handle, mode); status != TRN_OK && status != TRN_OLDER_RELEASE)
    ThrowDBError(status, "TRN_Open");
  // The handle is not in the map yet, so nothing else would close it if this step fails.
  if (const short status = TRN_SetSecurityLevel(handle, 2)) {
    TRN_Close(handle);
    ThrowDBError(status, "TRN_SetSecurityLevel");
  }
  handles_[id] = handle;
}

// The ID given by TRN_Add goes back into the layer. AddCode writes it into its records, so a layer
// must be added before its codes.
void CCLDBInterface::AddLayer(CCodelist& list, CLayer& layer) {
  _TRN_LAYER record{};
  if (!putText(record.name, layer.GetName())) ThrowDBError(TRN_BAD_RECORD, "TRN_Add");
  if (const short status = TRN_Add(GetHandle(list), &record)) ThrowDBError(status, "TRN_Add");
  layer.SetID(record.id);
  saveStep("layer");
}

// The index only tells the first read from a following one, so layers have to be asked for in
// order from 0. At the end of the records the layer stays unchanged.
void CCLDBInterface::ReadLayer(int index, CCodelist& list, CLayer& layer) {
  _TRN_LAYER record{};
  if (const short status = TRN_Read(GetHandle(list), &record, index ? TRN_READ_NEXT : TRN_READ_FIRST)) {
    if (endOfRecords(status)) return;
    ThrowDBError(status, "TRN_Read");
  }
  layer.SetID(record.id);
  layer.SetName(textOf(record.name));
}

// Writes up to two records: the code and, if it has one, its short cut. The second refers to the
// ID the first was given, so their order is fixed.
void CCLDBInterface::AddCode(CCodelist& list, CLayer& layer, CCode& code) {
  const short handle = GetHandle(list);
  _TRN_THEMCODE record{};
  record.layerId = static_cast<std::uint16_t>(layer.GetID());
  if (!putText(record.code, code.GetCodeText()) || !putText(record.name, code.GetName()))
    ThrowDBError(TRN_BAD_RECORD, "TRN_Add");
  record.objectType = ObjectTypeCode(code);
  if (const short status = TRN_Add(handle, &record)) ThrowDBError(status, "TRN_Add");
  // A code without a short cut gets no second record. The text 0 is not empty, so it is stored as
  // the number 0.
  if (!code.GetShortCut().empty()) {
    TRN_CODE_SHORTCUT shortCut{record.id, static_cast<std::uint16_t>(std::strtoul(code.GetShortCut().c_str(), nullptr, 10))};
    if (const short status = TRN_Add(handle, &shortCut)) ThrowDBError(status, "TRN_Add");
  }
  code.SetID(record.id);
  code.SetState(CCode::Stored);
  saveStep("code");
}

// Hands out the codes of one layer, one per call. Index 0 starts the layer again and a higher
// index simply takes the next code, so calls must run upwards from 0. With codes stored for the
// layers 1, 2, 1, layer 1 gets the first and third and layer 2 the second.
void CCLDBInterface::ReadCode(int index, CCodelist& list, CLayer& layer, CCode& code) {
  const short handle = GetHandle(list);
  const auto listId = static_cast<std::uint32_t>(list.GetID());
  const auto layerId = static_cast<std::uint16_t>(layer.GetID());
  // The codes of a list are walked once, in stored order, and handed out layer by layer:
  // a file whose layers are interleaved (an imported one) loses none of them.
  CodeWalk& walk = codeWalks_[listId];
  if (index == 0 && !walk.read) {
    _TRN_THEMCODE record{};
    for (short status = TRN_Read(handle, &record, TRN_READ_FIRST);; status = TRN_Read(handle, &record, TRN_READ_NEXT)) {
      if (endOfRecords(status)) break;
      if (status) ThrowDBError(status, "TRN_Read");
      walk.byLayer[record.layerId].push_back(record);
    }
    walk.read = true;
  }
  // The position is kept per layer, so reading one layer does not disturb another.
  std::size_t& next = walk.next[layerId];
  if (index == 0) next = 0;
  const auto codes = walk.byLayer.find(layerId);
  // Past the last code, or for a layer without codes, the code object is left untouched.
  if (codes == walk.byLayer.end() || next >= codes->second.size()) return;
  const _TRN_THEMCODE record = codes->second[next++];
  // The short cut is a record of its own, found by the code's ID. Not finding one is normal, and
  // the code's short cut is then not set.
  TRN_CODE_SHORTCUT shortCut{record.id, 0};
  const short found = TRN_Find(handle, &shortCut, TRN_KEY_OF_CODE, 1);
  if (found != TRN_OK && !endOfRecords(found)) ThrowDBError(found, "TRN_Find");
  code.SetID(record.id);
  code.SetCodeText(textOf(record.code));
  code.SetName(textOf(record.name));
  if (found == TRN_OK) code.SetShortCut(static_cast<unsigned short>(shortCut.shortCut));
  code.SetObjectType(ObjectTypeText(record.objectType));
  code.SetState(CCode::Stored);
}

// Packs an attribute into one record. The flags hold 0x04 for Mandatory, 0x10 for Fixed, 0x01 for
// a choice list, 0x02 for a range and 0x08 for a default value. A mandatory range with a default
// gives 0x04 + 0x02 + 0x08 = 0x0E. ReadAttribute takes the same bits apart, so both must change
// together.
void CCLDBInterface::AddAttribute(CCodelist& list, CCode& code, CAttribute& attribute) {
  _TRN_ATTRIB record{};
  record.codeId = static_cast<std::uint16_t>(code.GetID());
  if (!putText(record.name, attribute.GetName())) ThrowDBError(TRN_BAD_RECORD, "TRN_Add");
  switch (attribute.GetValueType()) {
    case CKDRDefaultValues::Real: record.valueType = 2; break;
    case CKDRDefaultValues::Integer: record.valueType = 3; break;
    default: record.valueType = 1; break;
  }
  if (attribute.GetAttrType() == CKDRDefaultValues::Mandatory) record.flags = 0x04;
  if (attribute.GetAttrType() == CKDRDefaultValues::Fixed) record.flags = 0x10;
  if (attribute.GetValueRegion() == CKDRDefaultValues::ChoiceList) record.flags += 0x01;
  if (attribute.GetValueRegion() == CKDRDefaultValues::Range) record.flags += 0x02;
  // The one text field has two uses: with a region it holds the value list, without one it may
  // hold the default of a Character attribute.
  std::string text = attribute.GetValueRegion() == CKDRDefaultValues::NoRegion ? std::string() : attribute.GetValueList();
  const std::string& none = NoneText();
  // The default counts as given when it differs from the resource text for none. If that text is
  // empty the two cannot be told apart, and no default is stored.
  if (attribute.GetDefaultValue() != none && !none.empty()) {
    record.flags += 0x08;
    if (attribute.GetValueRegion() == CKDRDefaultValues::NoRegion && attribute.GetValueType() == CKDRDefaultValues::Character) {
      text = attribute.GetDefaultValue();
      // The default itself is in the text here, and ReadAttribute does not look at this number in
      // that case.
      record.defaultValue = 1.0;
    } else {
      record.defaultValue = attribute.GetDefaultValueAsNumber();
    }
  }
  if (!putText(record.text, text)) ThrowDBError(TRN_BAD_RECORD, "TRN_Add");
  if (const short status = TRN_Add(GetHandle(list), &record)) ThrowDBError(status, "TRN_Add");
  attribute.SetID(record.id);
  saveStep("attribute");
}

// Loaded on first use and kept until Close resets it, so the reference must not be held beyond
// that.
const std::string& CCLDBInterface::NoneText() {
  if (!noneText_) noneText_ = kdr::loadText(61230);
  return *noneText_;
}

// Index 0 finds the first attribute of the code, and later calls read on from there, so they must
// follow in order. Reading stops at a record of another code, which relies on the attributes of
// one code lying together. At the end the attribute stays unchanged.
void CCLDBInterface::ReadAttribute(int index, CCodelist& list, CCode& code, CAttribute& attribute) {
  const short handle = GetHandle(list);
  _TRN_ATTRIB record{};
  record.codeId = static_cast<std::uint16_t>(code.GetID());
  if (index == 0) {
    if (const short status = TRN_Find(handle, &record, TRN_KEY_OF_CODE, 1)) {
      if (endOfRecords(status)) return;
      ThrowDBError(status, "TRN_Find");
    }
  } else {
    const short status = TRN_Read(handle, &record, TRN_READ_NEXT);
    // The code ID is compared only after a successful read; otherwise the record still holds the
    // ID set above.
    if (endOfRecords(status) || (status == TRN_OK && record.codeId != static_cast<std::uint16_t>(code.GetID()))) return;
    if (status) ThrowDBError(status, "TRN_Read");
  }
  attribute.SetID(record.id);
  attribute.SetName(textOf(record.name));
  // 0x14 joins the bits 0x04 and 0x10. Flags of 0x0E leave 0x04, so the attribute is Mandatory;
  // the lower bits then give 2 for a range, and 0x08 says that a default follows. With both type
  // bits set the type is not changed.
  switch (record.flags & 0x14) {
    case 0x00: attribute.SetAttrType(CKDRDefaultValues::Normal); break;
    case 0x04: attribute.SetAttrType(CKDRDefaultValues::Mandatory); break;
    case 0x10: attribute.SetAttrType(CKDRDefaultValues::Fixed); break;
    default: break;
  }
  switch (record.valueType) {
    case 1: attribute.SetValueType(CKDRDefaultValues::Character); break;
    case 2: attribute.SetValueType(CKDRDefaultValues::Real); break;
    case 3: attribute.SetValueType(CKDRDefaultValues::Integer); break;
    default: break;
  }
  switch (record.flags & 0x03) {
    case 0: attribute.SetValueRegion(CKDRDefaultValues::NoRegion); break;
    case 1: attribute.SetValueRegion(CKDRDefaultValues::ChoiceList); break;
    case 2: attribute.SetValueRegion(CKDRDefaultValues::Range); break;
    default: break;
  }
  // Without a region the text may be a Character default, so it must not turn up as a value list.
  attribute.SetValueList(attribute.GetValueRegion() == CKDRDefaultValues::NoRegion ? std::string() : textOf(record.text));
  // Follows the choice made in AddAttribute: the text for a Character attribute without a region,
  // else the number. It uses the region set just above, so the order matters. Without the flag the
  // default is not touched.
  if (record.flags & 0x08) {
    if (record.valueType == 1 && attribute.GetValueRegion() == CKDRDefaultValues::NoRegion)
      attribute.SetDefaultValue(textOf(record.text));
    else
      attribute.SetDefaultValueByNumber(record.defaultValue);
  }
}

// Turns the object type's text into its stored number by comparing it with the manager's own
// texts; the first match wins. Without a manager or a match the result is 1, the number of Point.
std::uint8_t CCLDBInterface::ObjectTypeCode(const CCode& code) const {
  const CCLObjectManager* manager = GetManager();
  if (!manager) return 1;
  const std::pair<CKDRDefaultValues::CodeDefaultObjectType, std::uint8_t> order[] = {
      {CKDRDefaultValues::Point, 1}, {CKDRDefaultValues::Free, 4}, {CKDRDefaultValues::Line, 2},
      {CKDRDefaultValues::Polygon, 3}};
  kdr::LibraryResources resources;
  for (const auto& [key, value] : order)
    if (code.GetObjectType() == manager->GetCodeObjectType(key)) return value;
  return 1;
}

// The way back from ObjectTypeCode: 1 Point, 2 Line, 3 Polygon, 4 Free. An unknown number, or a
// list without a manager, gives an empty text.
std::string CCLDBInterface::ObjectTypeText(std::uint8_t type) const {
  const CCLObjectManager* manager = GetManager();
  if (!manager) return {};
  kdr::LibraryResources resources;
  switch (type) {
    case 1: return manager->GetCodeObjectType(CKDRDefaultValues::Point);
    case 2: return manager->GetCodeObjectType(CKDRDefaultValues::Line);
    case 3: return manager->GetCodeObjectType(CKDRDefaultValues::Polygon);
    case 4: return manager->GetCodeObjectType(CKDRDefaultValues::Free);
    default: return {};
  }
}

// Writes the list's file out through the converter. A converter failure is shown to the user here
// and not passed on, so the caller cannot tell it from success.
void CCLDBInterface::ExportToIvra(CCodelist& list, const std::string& ivrPath, std::string crfPath) {
  try {
    // The list's own file is read by the bytes it was read from or written to, whatever file
    // its text would name now.
    CCLConverter converter;
    converter.ExportCodelistToIvra(list.DiskPathOf(crfPath), nativeOf(ivrPath));
  } catch (const CCLConverterException& error) {
    // Told as the user knows the files: the list's own file by its drive path, else (an import
    // not saved yet, read from a private working file) the list by its name.
    const std::string source = list.GetLocation().empty() ? list.GetName() : kdr::shownDiskPath(list.DiskPathOf(crfPath));
    // Built just to be shown: it keeps the ID and the reason but names the files in the form the
    // user knows.
    CCLConverterException(static_cast<unsigned>(error.GetID()), source, kdr::shownFilePath(ivrPath), {}, error.GetReason())
        .ReportError();
  }
}

// Without a name the title is the file name up to its last dot, so Roads.old.x gives Roads.old. A
// path without a file does nothing.
void CCLDBInterface::AddCodelistFile(const std::string& path, bool create, const std::string& name) {
  if (!fileExistsAt(path)) return;
  std::string title = name;
  if (title.empty()) {
    title = fileNameOf(path);
    if (const std::size_t dot = title.find_last_of('.'); dot != std::string::npos) title.erase(dot);
  }
  CCodelist temporary(GetManager(), title, -1, CCode::New, -1.0, std::string(), std::string());
  temporary.SetLocation(folderOf(path));
  std::uint32_t id = 0;
  double date = 0.0;
  CreateOrFindCodelist(temporary, id, date, create);
}

// Reads the list stored in a given file, with no need of an entry in the project table. It returns
// the name, or an empty text if the file is missing or holds no list. With a null list the name is
// all that is read.
std::string CCLDBInterface::ReadCodelistFile(const std::string& path, CCodelist* list) {
  if (!fileExistsAt(path)) return {};
  if (const short status = TRN_SetWorkDB(nativeOf(folderOf(path)).c_str())) ThrowDBError(status, "TRN_SetWorkDB");
  _TRN_CODELIST record{};
  if (!putText(record.fileName, fileNameOf(path))) ThrowDBError(TRN_BAD_RECORD, "TRN_Find");
  if (const short status = TRN_Find(&record, TRN_KEY_FILE_NAME, 1)) {
    if (endOfRecords(status)) return {};
    ThrowDBError(status, "TRN_Find");
  }
  const std::string name = textOf(record.name);
  if (list) {
    list->SetName(name);
    list->SetAuthor(textOf(record.author));
    list->SetDate(record.date);
    list->SetLocation(folderOf(path));
    const std::string native = nativeOf(path);
    list->SetFile(path, native, stampOf(path));
    list->SetTemplateID(record.templateId);
    // Made in the same way as in CreateOrFindCodelist, so the same name, file and date lead to the
    // same ID. The path is stored under it before the release check, which opens the file through
    // it.
    const std::uint32_t id = MakeCodelistFileKey(name, native, record.date);
    list->SetID(static_cast<int>(id));
    files_[id] = path;
    // A file written by a newer manager is refused here as a registered one is.
    CheckRelease(*list);
  }
  return name;
}

// Goes from name to index to ID to path: ReadCodelist puts the ID into the temporary list, and
// GetFilePath looks the entry up by it. An unknown name gives an empty path.
std::string CCLDBInterface::GetCodelistPath(const std::string& name) {
  const int index = IndexOfCodelist(name);
  if (index < 0) return {};
  CCodelist temporary(GetManager(), name, -1, CCode::New, -1.0, std::string(), std::string());
  ReadCodelist(static_cast<unsigned>(index), temporary);
  return GetFilePath(temporary);
}

// Unlike GetCodelistPath with an unknown name, this throws when the list has no entry. The path is
// copied before the entry that holds it is released.
std::string CCLDBInterface::GetFilePath(CCodelist& list) {
  stores::ICodelistFile* entry = projectDb_->FindCodelistFile(static_cast<std::uint32_t>(list.GetID()));
  if (!entry) throwTaskException(1);
  const std::string path = entry->GetData()->path;
  entry->Release();
  return path;
}

// The folder is set first, since the record passes on nothing but the list's name.
void CCLDBInterface::ExtractFromControlDB(const std::string& folder, const std::string& name) {
  if (const short status = TRN_SetWorkDB(nativeOf(folder).c_str())) ThrowDBError(status, "TRN_SetWorkDB");
  _TRN_CODELIST record{};
  if (!putText(record.name, name)) ThrowDBError(TRN_BAD_RECORD, "TRN_ExtractCLstFromCtrlDB");
  if (const short status = TRN_ExtractCLstFromCtrlDB(&record)) ThrowDBError(status, "TRN_ExtractCLstFromCtrlDB");
}

// Registers a factory that builds this storage on demand. The application data is captured by
// value, so the factory can run after the caller's object is gone. If the database task cannot be
// set up, the factory returns null; other exceptions pass through.
void InstallCodelistDatabaseStorage(const orvik::CApplicationInfo& application) {
  SetCLDatabaseStorageFactory([application](CCLObjectManager* manager) -> std::unique_ptr<CCLStorage> {
    try {
      return std::make_unique<CCLDBInterface>(manager, application);
    } catch (const orvik::CDatabaseTaskException&) {
      return nullptr;
    }
  });
}

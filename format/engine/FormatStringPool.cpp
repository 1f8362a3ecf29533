/*
 * Keeps format strings in a map in memory and merges them with a file that other editors also
 * write. Add, Remove and SetModified with a name note that name in m_changedKeys and raise
 * m_bChanged; Save and Refresh read the file again under its lock and replay just the noted names
 * over it. A stamp of the file, kept after a successful read or write, lets Refresh skip a file
 * that has not changed. Pointers handed out belong to the map, so they end with their entry and
 * also when Load, Save or Refresh puts a new map in place.
 */
#include "format/engine/FormatStringPool.h"

#include "format/engine/FrtCodes.h"
#include "format/engine/PoolFile.h"
#include "format/engine/Utility.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/Path.h"
#include "platform/profile/LockedFile.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/Codepage.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

namespace format {

namespace {

// Counted from zero, so this is the fifth descriptive text, the template name that Matches
// compares.
constexpr std::size_t kTemplateText = 4;

bool IsRecordSubKind(int subKind) { return subKind == kFrtRecordString || subKind == kFrtGeneralRecordString; }

const std::string& FirstText(const FrtFormatString& string) { return string.GetDescriptions()[0]; }

}  // namespace

CFormatStringPool::CFormatStringPool(std::string path) : m_csFilePath(std::move(path)) {}

CFormatStringPool::~CFormatStringPool() {
  // Starts as a failure so that an exception out of Save still leads to the message below. No
  // exception may leave a destructor, hence the catch-all around both halves.
  int code = kFrtCannotSave;
  try {
    code = Save();
  } catch (const std::exception& e) {
    m_csLastError = m_csFilePath + ": " + e.what();
  } catch (...) {
    m_csLastError = m_csFilePath;
  }
  if (code == kFrtOk) return;
  try {
    platform::prompt::Message message;
    // The engine message is GBK and is converted before the error text is joined to it;
    // m_csLastError goes in unconverted.
    message.text = platform::text::gbkToUtf8(CUtility::GetEngineMessage(kFrtCannotSave)) + "\n" + m_csLastError;
    message.icon = platform::prompt::Icon::Error;
    message.stringId = 1118 + kFrtCannotSave;
    platform::prompt::show(message);
  } catch (...) {
    // Nothing more can be said while the program ends; the old file is untouched.
  }
}

// The first path wins: once one is set, a further call changes nothing and still answers success.
int CFormatStringPool::SetFileName(const char* name) {
  if (!name) return kFrtNullArgument;
  if (m_csFilePath.empty()) {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    // If the current folder cannot be determined, "." keeps the path relative.
    m_csFilePath = platform::fs::join(error ? std::string(".") : current.string(), name);
  }
  return kFrtOk;
}

// Device and inode tell a file that was replaced from one written in place; size and time tell the
// rest. Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
std::optional<CFormatStringPool::FileStamp> CFormatStringPool::StampNow() const {
  struct stat st {};
  if (::stat(m_csFilePath.c_str(), &st) != 0) return std::nullopt;
  return FileStamp{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
                   static_cast<unsigned long long>(st.st_size),
                   static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

bool CFormatStringPool::ReadFile(Entries& entries, std::optional<FileStamp>& stamp) {
  entries.clear();
  const std::string path = m_csFilePath;
  // Taken before the bytes are read. If the file is written between the two steps, the kept stamp
  // is the older one and the next Refresh reads again; the other order could hide that write.
  stamp = StampNow();
  // A file that is there but cannot be read is not an empty pool: saving over it would lose it.
  if (!stamp) return true;
  std::string bytes;
  const platform::fs::Result read = platform::fs::readFile(path, bytes, kPoolFileLimit);
  if (!read) {
    m_csLastError = read.error;
    return false;
  }
  PoolFileError error;
  // Strings are keyed by their first text as they arrive, so a later one of the same name replaces
  // the earlier. Those that arrived before an error stay in entries, and Load relies on that.
  const bool ok = ReadPoolFile(
      bytes, [&entries](std::unique_ptr<FrtFormatString> string) { entries[FirstText(*string)] = std::move(string); },
      error);
  if (ok) return true;
  m_csLastError = m_csFilePath + ": damaged at byte " + std::to_string(error.offset) + ": " + error.reason;
  return false;
}

// A noted name that m_entries still holds was added or replaced, one it lacks was removed. With A
// and B noted and only A held, A is written over the file's A, B is erased, and a C from another
// editor stays. Strings are copied, not moved, because m_entries must stay whole if the save then
// fails.
void CFormatStringPool::ApplyChanges(Entries& entries) const {
  for (const std::string& key : m_changedKeys) {
    const auto mine = m_entries.find(key);
    if (mine == m_entries.end()) entries.erase(key);
    else entries[key] = std::make_unique<FrtFormatString>(*mine->second);
  }
}

int CFormatStringPool::Load() {
  if (m_csFilePath.empty()) return kFrtOk;
  Entries entries;
  std::optional<FileStamp> stamp;
  if (!ReadFile(entries, stamp)) {
    // What was read before the damage stays, as it always did.
    for (auto& [key, string] : entries) m_entries[key] = std::move(string);
    return kFrtFileIncomplete;
  }
  m_entries = std::move(entries);
  m_changedKeys.clear();
  m_stamp = stamp;
  return kFrtOk;
}

// The stamps are compared without the lock, so an unchanged file costs one stat call. Two absent
// stamps are equal, so a file that was missing and still is counts as Unchanged.
CFormatStringPool::RefreshResult CFormatStringPool::Refresh(std::chrono::milliseconds lockBound) {
  if (m_csFilePath.empty() || StampNow() == m_stamp) return RefreshResult::Unchanged;
  platform::profile::ProfileLock lock(m_csFilePath, lockBound);
  if (!lock.locked()) {
    m_csLastError = lock.error();
    return RefreshResult::Unreadable;
  }
  Entries entries;
  std::optional<FileStamp> stamp;
  if (!ReadFile(entries, stamp)) return RefreshResult::Unreadable;
  // The noted names are kept afterwards: they are not in the file yet, and Save has to replay
  // them.
  ApplyChanges(entries);
  m_entries = std::move(entries);
  m_stamp = stamp;
  return RefreshResult::Changed;
}

int CFormatStringPool::Save(const std::function<bool()>& cancelled) {
  if (!m_bChanged || m_csFilePath.empty()) return kFrtOk;
  const std::string path = m_csFilePath;
  // Held until the function returns, so an editor that takes the same lock cannot write between
  // the read and the replacement.
  platform::profile::ProfileLock lock(path, platform::fs::FileLock::kDefaultBound, cancelled);
  if (!lock.locked()) {
    m_csLastError = lock.error();
    return kFrtCannotSave;
  }
  // All work is done on this copy. Each early return below leaves m_entries, the noted names and
  // m_bChanged alone, so Save can be tried again.
  Entries merged;
  std::optional<FileStamp> stamp;
  if (!ReadFile(merged, stamp)) return kFrtCannotSave;
  ApplyChanges(merged);
  auto position = merged.begin();
  // The count goes in first; the lambda then hands out the merged strings in key order, and a null
  // pointer after the last.
  const std::string bytes = WritePoolFile(static_cast<std::uint32_t>(merged.size()), [&]() {
    return position == merged.end() ? nullptr : (position++)->second.get();
  });
  // ReadFile passes the same limit when it reads, so the size is checked before the old file is
  // touched.
  if (bytes.size() > kPoolFileLimit) {
    m_csLastError = m_csFilePath + ": the pool would take " + std::to_string(bytes.size()) + " bytes, more than the " +
                    std::to_string(kPoolFileLimit) + " a pool file may hold; remove pooled strings before saving";
    return kFrtCannotSave;
  }
  const platform::fs::Result saved = platform::fs::atomicSave(path, bytes, platform::fs::userDocument(platform::fs::readsNothing()));
  if (!saved) {
    m_csLastError = saved.error;
    return kFrtCannotSave;
  }
  m_entries = std::move(merged);
  m_changedKeys.clear();
  // Stamped anew, because the stamp from ReadFile describes the file just replaced. With the old
  // one the next Refresh would read this editor's own write back.
  m_stamp = StampNow();
  m_bChanged = false;
  return kFrtOk;
}

// The strings in memory stay as edited; only the record of the edits goes, so Save and the
// destructor write nothing.
void CFormatStringPool::ForgetChanges() {
  m_changedKeys.clear();
  m_bChanged = false;
}

int CFormatStringPool::Add(std::unique_ptr<FrtFormatString> string) {
  if (!string) return kFrtNullArgument;
  // Copied before the string is moved into the map. An entry of the same name is replaced, which
  // destroys the old string.
  const std::string key = FirstText(*string);
  m_entries[key] = std::move(string);
  m_changedKeys.insert(key);
  m_bChanged = true;
  return kFrtOk;
}

int CFormatStringPool::Remove(const std::string& key) {
  if (m_entries.erase(key) == 0) return kFrtNotFound;
  m_changedKeys.insert(key);
  m_bChanged = true;
  return kFrtOk;
}

void CFormatStringPool::SetModified(const std::string& key) {
  // A name the pool lacks must not be noted: ApplyChanges would take it for a removal and erase it
  // from the file.
  if (m_entries.count(key)) m_changedKeys.insert(key);
  m_bChanged = true;
}

int CFormatStringPool::Get(const std::string& key, FrtFormatString*& string) const {
  const auto found = m_entries.find(key);
  if (found == m_entries.end()) return kFrtNotFound;
  string = found->second.get();
  return kFrtOk;
}

int CFormatStringPool::Lookup(const std::string& key, FrtFormatString*& string) const {
  // Get leaves the caller's pointer alone when the name is not found; here it becomes null.
  string = nullptr;
  return Get(key, string);
}

bool CFormatStringPool::Matches(const FrtFormatString& string) const {
  const FrtStringKey& key = string.Key();
  if (key.kind != m_searchKey.kind || key.blockType != m_searchKey.blockType) return false;
  if (key.subKind != m_searchKey.subKind && IsRecordSubKind(key.subKind) != IsRecordSubKind(m_searchKey.subKind))
    return false;
  return string.GetDescriptions()[kTemplateText] == m_csSearchTemplate;
}

// Remembers the key of the hit so that FindNext can go on behind it. Without a hit the position is
// cleared, and FindNext answers null until another Find succeeds.
FrtFormatString* CFormatStringPool::FirstMatchFrom(Entries::iterator position) {
  for (; position != m_entries.end(); ++position) {
    if (Matches(*position->second)) {
      m_searchPosition = position->first;
      return position->second.get();
    }
  }
  m_searchPosition.reset();
  return nullptr;
}

int CFormatStringPool::Find(const FrtStringKey& key, const std::string& templateName, FrtFormatString*& string) {
  if (m_entries.empty()) return kFrtNotFound;
  m_searchKey = key;
  m_csSearchTemplate = templateName;
  FrtFormatString* found = FirstMatchFrom(m_entries.begin());
  if (!found) return kFrtNotFound;
  string = found;
  return kFrtOk;
}

FrtFormatString* CFormatStringPool::FindNext(void*) {
  if (m_entries.empty() || !m_searchPosition) return nullptr;
  // Gives the first key after the last hit, even if that entry has gone since: with keys A, B, D
  // and the last hit B, the search goes on at D whether or not B is still there.
  return FirstMatchFrom(m_entries.upper_bound(*m_searchPosition));
}

int CFormatStringPool::CountOfType(int kind, int blockType) const {
  int count = 0;
  for (const auto& [name, string] : m_entries) {
    if (string->Key().kind != kind) continue;
    // A block type of -1 counts strings of every block type.
    if (blockType != -1 && string->Key().blockType != blockType) continue;
    ++count;
  }
  return count;
}

FrtFormatString* CFormatStringPool::GetNext(void*) {
  if (m_entries.empty()) return nullptr;
  // m_nextPosition is the key to hand out next, and unset means start again: keys A, B, C come as
  // A, B, C, A. If that key was removed, lower_bound gives the one after it, and the line below
  // wraps round when none follows.
  auto position = m_nextPosition ? m_entries.lower_bound(*m_nextPosition) : m_entries.begin();
  if (position == m_entries.end()) position = m_entries.begin();
  FrtFormatString* string = position->second.get();
  ++position;
  if (position == m_entries.end()) m_nextPosition.reset();
  else m_nextPosition = position->first;
  return string;
}

}  // namespace format

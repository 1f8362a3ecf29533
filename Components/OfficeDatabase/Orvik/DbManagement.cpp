/*
 * Finds, checks, creates, opens, copies, moves and removes office databases, each a dictionary
 * file (.dbd) plus the data files its dictionary resource names. GetDbdResource fetches the
 * resource, GetFileTableInfo reads the file names from it, and DictionaryName derives the .dbd
 * name, which info then keeps. OpenDB settles the folder, writes or compares the dictionary,
 * registers the file paths with the store task and may create missing files before it opens. Name,
 * folder and file table live in the object between these steps, so the name has to be set before
 * the dictionary name is first asked for.
 */
#include "Components/OfficeDatabase/Orvik/DbManagement.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "Components/OfficeDatabase/Orvik/DatabaseTask.h"
#include "Components/OfficeDatabase/Orvik/FileUtil.h"
#include "Components/OfficeDatabase/Orvik/Messages.h"
#include "Components/OfficeDatabase/Orvik/OfficeProfile.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/CopyFile.h"
#include "platform/fs/DiskFile.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/MoveFile.h"
#include "platform/fs/Path.h"
#include "platform/fs/RegularFile.h"
#include "platform/fs/RemoveFile.h"
#include "platform/text/Gbk.h"
#include "platform/text/ShownName.h"

namespace orvik {

namespace {

// The file count stands in bytes 8 and 9 of the header; the entries follow it without gaps.
constexpr std::size_t kHeaderSize = 22;
constexpr std::size_t kEntrySize = 60;
// 64 MiB, which also keeps the size within the int that the initial-data loader takes.
constexpr std::size_t kMaxInitialData = 64u << 20;
constexpr char kSignature[] = "V3.00\x1A";

bool empty(const char* text) { return !text || !*text; }

// The dot belongs to the result, so a new stem can be put straight in front: "gps.d01" gives
// ".d01", a name without a dot gives nothing.
std::string extensionOf(const std::string& entry) {
  const std::size_t dot = entry.rfind('.');
  return dot == std::string::npos ? std::string() : entry.substr(dot);
}

// Cuts at the last dot: "a.b.dat" gives "a.b". Without a dot rfind returns npos and the whole name
// stays.
std::string stemOf(const std::string& entry) { return entry.substr(0, entry.rfind('.')); }

// One file of a database and where a copy or move puts it.
struct FilePair {
  std::string from;
  std::string to;
};

// The same file under two names (another spelling of its folder, a hard link, a bind mount).
// A link at the target name is no spelling of the source: it would leave the copy sharing the
// source's file, and is refused by the copy instead.
bool sameFile(const FilePair& pair) {
  // A target that does not exist yet sets error and gives false, so the pair counts as two files
  // and is transferred.
  std::error_code error;
  struct stat at {};
  return std::filesystem::equivalent(pair.from, pair.to, error) &&
         !(::lstat(pair.to.c_str(), &at) == 0 && S_ISLNK(at.st_mode));
}

// The failure of an operation on files, each of them named by its drive path, as the user
// reads every path.
void report(std::string failure, const std::vector<FilePair>& files) {
  // The failure text may name any file of the set, so both paths of each pair are looked for in
  // it.
  for (const FilePair& pair : files)
    for (const std::string& path : {pair.from, pair.to}) failure = platform::fs::reasonShowing(std::move(failure), path);
  ShowText(platform::text::shownName(failure), 0, MessageIcon::Error);
}

// A copy is made whole beside every target first, and only then do all take their places
// together: a copy over an existing database that fails (a full disk) leaves it as it was.
bool copyDatabase(const std::vector<FilePair>& files) {
  // The sources are gathered in full before the first copy is prepared, so each preparation is
  // given the whole list.
  platform::fs::SourceFiles sources = platform::fs::readsNothing();
  for (const FilePair& pair : files) sources.add(pair.from);
  std::vector<platform::fs::PreparedCopy> copies;
  platform::fs::ReplacementSet set;
  // A failure in this loop returns before the commit, so no target has been replaced by then.
  for (const FilePair& pair : files) {
    copies.emplace_back(pair.from, pair.to, platform::fs::intoFolder(sources));
    if (!copies.back().prepared()) {
      report(copies.back().prepared().error, files);
      return false;
    }
  }
  for (platform::fs::PreparedCopy& copy : copies) copy.addTo(set);
  if (const platform::fs::Result committed = set.commit(); !committed) {
    report(committed.error, files);
    return false;
  }
  return true;
}

// Why a move must not put a file at target: another database's file, or something else
// standing there (named as what it is); empty when nothing stands there.
std::string moveRefusal(const std::string& target) {
  // lstat does not follow links, so a link whose target is gone still counts as something standing
  // there.
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0) return {};
  if (S_ISREG(st.st_mode)) return "another database has that name";
  if (S_ISLNK(st.st_mode)) {
    const std::string leadsTo = platform::fs::linkTarget(target);
    return "it is a link to " +
           (leadsTo.empty() ? std::string("a file it cannot read") : platform::fs::shownPathMarked(leadsTo));
  }
  return std::string("it is ") + platform::fs::describeFileType(st.st_mode) + ", not a regular file";
}

// A move never replaces another database, and one that cannot finish puts back what it
// moved (platform/fs's move of a set): the database stays whole in one place.
bool moveDatabase(const std::vector<FilePair>& files) {
  std::vector<platform::fs::FileMove> moves;
  // All targets are looked at before the first file moves, so a refusal leaves the whole database
  // where it was.
  for (const FilePair& pair : files) {
    if (const std::string refusal = moveRefusal(pair.to); !refusal.empty()) {
      report("cannot move " + pair.from + " to " + pair.to + ": " + refusal, files);
      return false;
    }
    moves.push_back({pair.from, pair.to});
  }
  // Keep is asked for although moveRefusal has looked: a file may have appeared at a target since
  // then.
  if (const platform::fs::Result moved = platform::fs::moveFileSet(moves, platform::fs::ExistingTarget::Keep); !moved) {
    report(moved.error, files);
    return false;
  }
  return true;
}

}  // namespace

// Counts only an open that succeeded, so a failed one needs no CloseCounted.
int CStoreDatabase::OpenCounted() {
  const int result = Open();
  if (result) ++m_nUseCount;
  return result;
}

// Closes when the last user leaves: with a count of 2 the first call leaves 1 and returns 0 with
// the database still open, the second returns what Close gives. A call at count 0 does not go
// below it.
int CStoreDatabase::CloseCounted() {
  if (m_nUseCount > 0) --m_nUseCount;
  if (m_nUseCount == 0 && IsOpen()) return Close();
  return 0;
}

// Names are joined to a folder to form paths, so one that would lead out of it is refused. Null
// passes because it stands for the names given in the resource.
bool CDbManagement::IsSafeName(const char* name) { return !name || platform::fs::staysInFolder(name); }

// Keeps a pointer to the application's bytes, not a copy, so these must outlive its use here. A
// missing or empty resource is looked for again at the next call; one with a wrong signature is
// refused for good.
const std::string* CDbManagement::GetDbdResource(_DBIMPLINFO& info) {
  if (m_pDictionary && !m_pDictionary->empty()) return m_pDictionary;
  if (m_bDictionaryRefused || !info.pApplication) return nullptr;
  const std::string type(info.szResourceType, strnlen(info.szResourceType, sizeof info.szResourceType));
  const std::string* bytes = info.pApplication->FindResource(type.c_str(), info.nResourceId);
  if (!bytes || bytes->empty()) return nullptr;
  if (bytes->size() < 6 || bytes->compare(0, 6, std::string(kSignature, 6)) != 0) {
    m_bDictionaryRefused = true;
    return nullptr;
  }
  // atoi starts after the "V" and stops at the dot, so "V3.00" gives 3, the one version
  // GetFileTableInfo accepts.
  m_nDictionaryVersion = static_cast<std::uint8_t>(std::atoi(bytes->c_str() + 1));
  m_pDictionary = bytes;
  return m_pDictionary;
}

int CDbManagement::GetFileTableInfo(_DBIMPLINFO& info) {
  const std::string* bytes = GetDbdResource(info);
  if (!bytes) return false;
  if (IsValid()) return true;
  if (bytes->size() < kHeaderSize || m_nDictionaryVersion != 3) return false;
  // The count is stored low byte first: bytes 02 00 mean two files, which need at least 22 + 2 *
  // 60 = 142 bytes of resource.
  const std::size_t count = static_cast<unsigned char>((*bytes)[8]) | (static_cast<unsigned char>((*bytes)[9]) << 8);
  if (count == 0 || bytes->size() < kHeaderSize + count * kEntrySize) return false;
  std::vector<std::string> table;
  for (std::size_t i = 0; i < count; ++i) {
    const char* entry = bytes->data() + kHeaderSize + i * kEntrySize;
    // An entry need not be terminated: at most 59 of its 60 bytes are read, so the next entry
    // never runs into the name.
    std::string name(entry, strnlen(entry, kEntrySize - 1));
    if (name.empty() || !IsSafeName(name.c_str())) return false;
    table.push_back(std::move(name));
  }
  // The original names stay as the resource gives them, while m_fileTable may be renamed; later
  // renames, copies and removals take their extensions from the original. Both are set only once
  // every entry has passed.
  m_originalTable = table;
  m_fileTable = std::move(table);
  return true;
}

// The first answer is stored in info and returned from then on, even if m_pszName changes. With
// the name "Job" and library 3 it is "Job3"; without a name, or at a fixed location, it is the
// stem of the first table entry, "gps" for "gps.d01".
const char* CDbManagement::DictionaryName(_DBIMPLINFO& info) {
  if (info.szDictionaryName[0]) return info.szDictionaryName;
  if (!GetFileTableInfo(info)) return nullptr;
  std::string name = stemOf(m_originalTable.front());
  if (!empty(m_pszName) && !info.bFixedLocation) {
    if (info.nLibraryIndex < 1 || info.nLibraryIndex > 9) return nullptr;
    name = std::string(m_pszName) + std::to_string(info.nLibraryIndex);
  }
  // A name that does not fit with its terminating null is refused, not shortened, since a cut name
  // could match another database.
  if (name.size() >= sizeof info.szDictionaryName) return nullptr;
  std::memcpy(info.szDictionaryName, name.c_str(), name.size() + 1);
  return info.szDictionaryName;
}

// The recorded folder of a fixed database, or null when none is recorded or FindFolder does not
// find it. The result points into a static string that the next call overwrites.
const char* CDbManagement::DatabaseDirectory(_DBIMPLINFO& info) {
  static std::string folder;
  if (!info.bFixedLocation) return nullptr;
  const char* dictionary = DictionaryName(info);
  if (!dictionary) return nullptr;
  folder = GetOfficeProfileString(dictionary, kKeyDatabasePath, nullptr);
  if (folder.empty() || !FindFolder(folder.c_str())) return nullptr;
  return folder.c_str();
}

int CDbManagement::DatabaseDirectory(_DBIMPLINFO& info, const char* folder) {
  if (!info.bFixedLocation || empty(folder) || !FindFolder(folder)) return false;
  const char* dictionary = DictionaryName(info);
  if (!dictionary) return false;
  std::string value = folder;
  // One trailing slash is dropped before recording, "/data/" to "/data", but the root "/" stays.
  if (value.size() > 1 && value.back() == '/') value.pop_back();
  return WriteOfficeProfileString(dictionary, kKeyDatabasePath, value.c_str());
}

// A null folder is allowed only for a fixed location. The recorded folder is then used, or else a
// default one is made under the base folder and recorded, so that the next call finds it.
int CDbManagement::SetDbPathAndName(_DBIMPLINFO& info, const char* folder, const char* name) {
  if (!IsSafeName(name)) return false;
  m_pszName = name;
  if (!folder && !info.bFixedLocation) return false;
  std::string chosen = folder ? folder : "";
  if (chosen.empty()) {
    if (const char* recorded = DatabaseDirectory(info)) {
      chosen = recorded;
    } else {
      const std::string base = BaseFolder();
      if (base.empty() || !HideFile(base.c_str())) return false;
      chosen = base + "/" + kFixedFolder;
      if (!MakePath(chosen.c_str()) || !HideFile(chosen.c_str())) return false;
      const char* dictionary = DictionaryName(info);
      if (!dictionary) return false;
      chosen = WithSeparator(chosen) + dictionary;
      if (!MakePath(chosen.c_str())) return false;
      if (!DatabaseDirectory(info, chosen.c_str())) return false;
    }
  }
  // The path is stored with its separator because file names are appended to it directly.
  m_strDatabasePath = WithSeparator(chosen);
  return true;
}

int CDbManagement::CreateDbDictionary(_DBIMPLINFO& info, const std::string& folder) {
  const std::string* bytes = GetDbdResource(info);
  if (folder.empty() || !bytes || !info.pDatabase) return false;
  if (!MakePath(folder.c_str())) return false;
  const char* dictionary = DictionaryName(info);
  if (!dictionary) return false;
  m_strDatabaseName = dictionary;
  const std::string path = WithSeparator(folder) + dictionary;
  // An existing dictionary is left alone even if its bytes differ; telling the two apart is the
  // job of CheckDB.
  if (!FileExists((path + ".dbd").c_str()) && !platform::fs::atomicSave(path + ".dbd", *bytes, platform::fs::intoFolder(platform::fs::readsNothing()))) return false;
  // If the current task already knows a database by this path, the registered name is set and
  // OpenDB skips its checks; otherwise the database object takes the path as its name.
  StoreTask* task = StoreTask::GetCurrTask();
  if (task && task->GetDb(path.c_str()))
    m_strRegisteredName = path;
  else
    info.pDatabase->SetName(path.c_str());
  return true;
}

// Gives each file the new stem and its original extension: "Job" turns "gps.d01" into "Job.d01". A
// null name leaves the table as it stands. The new names are gathered apart, so one of 60
// characters or more fails without changing the table.
int CDbManagement::RenameFilesInFileTableInfo(_DBIMPLINFO& info, const std::string& folder, const char* name) {
  if (folder.empty() || !GetFileTableInfo(info)) return false;
  if (!IsSafeName(name)) return false;
  if (!name) return true;
  std::vector<std::string> renamed;
  for (const std::string& entry : m_originalTable) {
    std::string file = std::string(name) + extensionOf(entry);
    if (file.size() >= kEntrySize) return false;
    renamed.push_back(std::move(file));
  }
  m_fileTable = std::move(renamed);
  return true;
}

int CDbManagement::RenameDBFiles(_DBIMPLINFO& info, const std::string& folder, const char* name) {
  if (folder.empty() || !RenameFilesInFileTableInfo(info, folder, name) || !info.pDatabase) return false;
  const char* dictionary = DictionaryName(info);
  if (!dictionary) return false;
  m_strDatabaseName = dictionary;
  m_strRegisteredName = WithSeparator(folder) + dictionary;
  StoreTask* task = StoreTask::GetCurrTask();
  if (!task) return false;
  // An open database keeps the file paths it was opened with, so nothing is renamed under it and
  // the call succeeds.
  StoreDb* known = task->GetDb(m_strRegisteredName.c_str());
  if (!known)
    info.pDatabase->SetName(m_strRegisteredName.c_str());
  else if (known->IsOpen())
    return true;
  // The position in the table is the file number handed to the store, so the order of the entries
  // must not change.
  for (std::size_t i = 0; i < m_fileTable.size(); ++i) {
    const std::string path = folder + m_fileTable[i];
    if (task->renfile(m_strRegisteredName.c_str(), static_cast<std::int16_t>(i), path.c_str()) != 0) return false;
  }
  return true;
}

// The folder must end in its separator, as the names are appended directly. One missing file is
// enough for false.
int CDbManagement::CheckFileExistence(const std::string& folder) const {
  if (folder.empty() || !IsValid()) return false;
  for (const std::string& entry : m_fileTable)
    if (!FileExists((folder + entry).c_str())) return false;
  return true;
}

// Returns 0 when the dictionary on disk equals the resource, -1 when it differs, 2 when it cannot
// be opened and -2 when folder, resource or name cannot be settled. OpenDB stops only on the
// negative ones.
int CDbManagement::CheckDB(_DBIMPLINFO& info, const char* folder, const char* name, int showMessage) {
  if (!SetDbPathAndName(info, folder, name)) return -2;
  const std::string* bytes = GetDbdResource(info);
  const char* dictionary = bytes ? DictionaryName(info) : nullptr;
  if (!dictionary) return -2;
  const std::string path = m_strDatabasePath + dictionary + ".dbd";
  const int handle = OpenFileHandle(path.c_str(), kGenericRead, kOpenExisting, 0, 0);
  if (handle == kInvalidHandle) return 2;
  // Equal means the same length and the same bytes; never read more than one byte past the resource.
  std::string onDisk(bytes->size() + 1, '\0');
  std::size_t got = 0;
  // read may deliver less than asked for, so it is repeated until the buffer is full, the file
  // ends or an error occurs.
  for (ssize_t n; got < onDisk.size() && (n = ::read(handle, onDisk.data() + got, onDisk.size() - got)) > 0;)
    got += static_cast<std::size_t>(n);
  CloseFileHandle(handle);
  // For a resource of 100 bytes the buffer holds 101: a longer file fills it and differs in
  // length, a shorter one is cut to what was read.
  onDisk.resize(got);
  if (onDisk == *bytes) return 0;
  if (showMessage) ShowMessage(kMessageOldComponent, MessageIcon::None);
  return -1;
}

int CDbManagement::OpenDB(_DBIMPLINFO& info, const char* folder, const char* name) {
  if (!SetDbPathAndName(info, folder, name) || !CreateDbDictionary(info, m_strDatabasePath)) return 0;
  // The name is registered by CreateDbDictionary or by an earlier RenameDBFiles; the files are
  // then known to the store and only the open is counted.
  if (!m_strRegisteredName.empty()) return info.pDatabase->OpenCounted();
  if (CheckDB(info, folder, name, 1) < 0) return 0;
  if (!RenameDBFiles(info, m_strDatabasePath, name)) return 0;
  if (!CheckFileExistence(m_strDatabasePath)) {
    // Files missing from a folder the caller named are a failure; they are created only in the
    // recorded or default folder.
    if (!empty(folder)) return 0;
    // The null name keeps the file names that RenameDBFiles has just put in the table.
    if (!CreateDB(info, m_strDatabasePath.c_str(), nullptr)) return 0;
    info.nOptions |= kCreatedByOpen;
  }
  const int result = info.pDatabase->OpenCounted();
  if ((info.nOptions & kLoadInitialData) && info.pInitialDataLoader) LoadInitialData(info);
  return result;
}

void CDbManagement::LoadInitialData(_DBIMPLINFO& info) {
  const char* dictionary = DictionaryName(info);
  if (!dictionary) return;
  std::map<std::string, std::string>& map = TheDatabaseTask().InitialFileMap();
  const auto found = map.find(platform::text::asciiUpper(dictionary));
  if (found == map.end()) return;
  // A copy, because the erase below removes the map entry while the loop is still walking its
  // text.
  const std::string value = found->second;
  // For "a>1|b>2", 7 characters long, start goes 0, 4, 8 and the loop ends. The last entry has no
  // bar after it, so the end of the text stands in for one.
  for (std::size_t start = 0; start <= value.size();) {
    std::size_t bar = value.find('|', start);
    if (bar == std::string::npos) bar = value.size();
    const std::string entry = value.substr(start, bar - start);
    start = bar + 1;
    const std::size_t first = entry.find('>');
    if (first == std::string::npos) continue;
    // The path ends at the first ">" and the time begins after the last one.
    const std::string path = entry.substr(0, first);
    const std::string time = entry.substr(entry.rfind('>') + 1);
    // "/d/Proj.Ell.dat" gives the profile key "Proj.Ell" and the part "Ell"; a key without a dot
    // gives an empty part.
    const std::string profileKey = stemOf(platform::fs::fileName(path));
    const std::size_t dot = profileKey.find('.');
    const std::string part = dot == std::string::npos ? std::string() : profileKey.substr(dot + 1);
    std::string bytes;
    const platform::fs::Result read = platform::fs::readFile(path, bytes, kMaxInitialData);
    if (!read) {
      if (!FileExists(path.c_str())) continue;  // a file that does not open keeps its key
    } else if (!bytes.empty()) {
      info.pInitialDataLoader->LoadInitialData(part.c_str(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                               static_cast<int>(bytes.size()));
      // The time is recorded only after the bytes went to the loader, so an unread or empty file
      // leaves no record of having been loaded.
      WriteOfficeProfileString(kSectionInitialData, profileKey.c_str(), time.c_str());
    }
    map.erase(platform::text::asciiUpper(dictionary));
  }
}

int CDbManagement::CreateDB(_DBIMPLINFO& info, const char* folder, const char* name) {
  if (empty(folder) || !IsSafeName(name)) return false;
  m_pszName = name;
  m_strDatabasePath = WithSeparator(folder);
  if (!MakePath(m_strDatabasePath.c_str()) || !GetDbdResource(info)) return false;
  if (!CreateDbDictionary(info, m_strDatabasePath) || !RenameDBFiles(info, m_strDatabasePath, name)) return false;
  // Files that all exist are not initialised again, so creating over a complete database keeps its
  // data.
  if (CheckFileExistence(m_strDatabasePath)) return true;
  if (!info.pDatabase->OpenCounted()) return false;
  for (std::size_t i = 0; i < m_fileTable.size(); ++i)
    if (info.pDatabase->initfile(static_cast<std::int16_t>(i)) != 0) return false;
  // Gives back the open that initialising needed; OpenDB counts its own afterwards.
  info.pDatabase->CloseCounted();
  return true;
}

// Renames the file table as a side effect but leaves m_strDatabasePath alone. The dictionary file
// is not looked for, only the data files.
int CDbManagement::IsAvailable(_DBIMPLINFO& info, const char* folder, const char* name) {
  if (empty(folder)) return false;
  m_pszName = name;
  const std::string path = WithSeparator(folder);
  return RenameFilesInFileTableInfo(info, path, name) && CheckFileExistence(path);
}

int CDbManagement::RemoveDB(_DBIMPLINFO& info, const char* folder, const char* name) {
  if (empty(folder) || !IsSafeName(name)) return false;
  m_pszName = name;
  if (!GetFileTableInfo(info)) return false;
  const char* dictionary = DictionaryName(info);
  if (!dictionary) return false;
  const std::string path = WithSeparator(folder);
  // As a set: a file held or missing keeps every file of the database.
  std::vector<std::string> files{path + dictionary + ".dbd"};
  // Names are built from the original table, so an earlier rename in this object does not decide
  // which files go: "Job" and "gps.d01" give "Job.d01", a null name gives "gps.d01".
  for (const std::string& entry : m_originalTable) files.push_back(name ? path + name + extensionOf(entry) : path + entry);
  return static_cast<bool>(platform::fs::removeFileSet(files));
}

// A nonzero copy copies, zero moves. A null name on either side stands for the names in the
// resource.
int CDbManagement::TransferDB(int copy, _DBIMPLINFO& info, const char* sourceFolder, const char* targetFolder,
                              const char* sourceName, const char* targetName) {
  if (empty(sourceFolder) || empty(targetFolder) || !IsSafeName(sourceName) || !IsSafeName(targetName)) return false;
  m_pszName = sourceName;
  if (!GetFileTableInfo(info)) return false;
  const std::string source = WithSeparator(sourceFolder);
  const std::string target = WithSeparator(targetFolder);
  const char* dictionary = DictionaryName(info);
  if (!dictionary) return false;
  // Built by hand because DictionaryName keeps the source's name in info. For the folder "/b", the
  // name "New" and library 3 it is "/b/New3", at a fixed location "/b/New".
  std::string targetDictionary;
  if (targetName) {
    targetDictionary = target + targetName;
    if (!info.bFixedLocation) {
      if (info.nLibraryIndex < 1 || info.nLibraryIndex > 9) return false;
      targetDictionary += std::to_string(info.nLibraryIndex);
    }
  } else {
    targetDictionary = target + stemOf(m_originalTable.front());
  }
  if (!MakePath(target.c_str())) return false;
  // A file whose target is itself (the same name, or another spelling of the same file)
  // stays as it is and counts as done.
  std::vector<FilePair> files;
  // Without this check a move onto the same file would be refused as another database's name.
  auto add = [&](FilePair pair) {
    if (!sameFile(pair)) files.push_back(std::move(pair));
  };
  add({source + dictionary + ".dbd", targetDictionary + ".dbd"});
  for (const std::string& entry : m_originalTable)
    add({sourceName ? source + sourceName + extensionOf(entry) : source + entry,
         targetName ? target + targetName + extensionOf(entry) : target + entry});
  if (files.empty()) return true;
  return copy ? copyDatabase(files) : moveDatabase(files);
}

// Equal names, or null for both, succeed without touching a file. Otherwise it is a move within
// the folder, so a database already using the new name stops it.
int CDbManagement::RenameDB(_DBIMPLINFO& info, const char* folder, const char* newName, const char* currentName) {
  const bool sameName = newName == currentName || (newName && currentName && std::strcmp(newName, currentName) == 0);
  if (sameName) return true;
  return TransferDB(0, info, folder, folder, currentName, newName);
}

}  // namespace orvik

#pragma once
// Format strings the user saved under a name, to load them later into another format of
// the same template. The pool owns its strings; they are kept by their first descriptive
// text (the name) in byte order, in the file pool.dat. Texts 2 to 5 are description,
// author, creation date and template name. Answers are engine codes: 1 success,
// 3 not found, 13 null argument, 21 cannot write the file, 28 cannot read the file.
//
// Several editors share pool.dat. The pool remembers which names this editor added,
// replaced or removed since it last wrote; Save takes the lock beside the file, reads the
// file as it is now, applies only those changes and replaces the file in one step, so
// another editor's changes stay. Refresh shows what another editor wrote meanwhile; it
// never waits for another editor's lock, so a window that refreshes stays alive.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "format/engine/FrtFormatString.h"
#include "format/engine/FrtStringKey.h"

namespace format {

class CFormatStringPool {
 public:
  explicit CFormatStringPool(std::string path);
  // Saves a changed pool. A failure is reported (engine code 21, naming the file) and the
  // old file stays as it was.
  ~CFormatStringPool();
  CFormatStringPool(const CFormatStringPool&) = delete;
  CFormatStringPool& operator=(const CFormatStringPool&) = delete;

  // The current folder + name, when no path is set yet.
  int SetFileName(const char* name);
  // No file is an empty pool. 28 for a file that cannot be read or is damaged.
  int Load();
  // Writes this editor's changes into the file as it is now (above); the pool then holds
  // the file's strings. 21 leaves the old file as it was and the pool changed: also when
  // the pool would not fit the size a pool file may hold (PoolFile.h).
  int Save();
  enum class RefreshResult { Unchanged, Changed, Unreadable };
  // When another editor changed the file since this one last read or wrote it: reads it
  // again under its lock, keeping this editor's unsaved changes on top. Another editor that
  // holds the lock is waited for at most lockBound (by default not at all). Unreadable (the
  // lock held, the file unreadable or damaged; why in GetLastError) keeps the pool as it was.
  RefreshResult Refresh(std::chrono::milliseconds lockBound = std::chrono::milliseconds::zero());

  int Add(std::unique_ptr<FrtFormatString> string);
  int Remove(const std::string& key);
  int Get(const std::string& key, FrtFormatString*& string) const;
  int Lookup(const std::string& key, FrtFormatString*& string) const;
  // Pooled strings of the key's kind and block type, of a sub-kind that agrees with it
  // (record and general record strings agree with each other, all others among
  // themselves) and of the template.
  int Find(const FrtStringKey& key, const std::string& templateName, FrtFormatString*& string);
  FrtFormatString* FindNext(void* ignored = nullptr);
  int CountOfType(int kind, int blockType) const;
  // The strings in key order, over and over, from wherever the last call stopped.
  FrtFormatString* GetNext(void* ignored = nullptr);
  int GetCount() const { return static_cast<int>(m_entries.size()); }
  void SetModified() { m_bChanged = true; }
  // The string of that name was changed in place (its descriptive texts).
  void SetModified(const std::string& key);

  bool IsChanged() const { return m_bChanged; }
  const std::string& GetFilePath() const { return m_csFilePath; }
  // What went wrong in the last failed Load, Save or Refresh, naming the file.
  const std::string& GetLastError() const { return m_csLastError; }

 private:
  using Entries = std::map<std::string, std::unique_ptr<FrtFormatString>>;
  struct FileStamp {
    unsigned long long device = 0, inode = 0, size = 0;
    long long modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
  };
  // The file's strings now; false with the error on a file that cannot be read or is
  // damaged. A missing file has none.
  bool ReadFile(Entries& entries, std::optional<FileStamp>& stamp);
  std::optional<FileStamp> StampNow() const;
  // This editor's changes applied to entries.
  void ApplyChanges(Entries& entries) const;
  bool Matches(const FrtFormatString& string) const;
  FrtFormatString* FirstMatchFrom(Entries::iterator position);

  Entries m_entries;
  bool m_bChanged = false;
  // Names this editor added, replaced or removed since it last wrote.
  std::set<std::string> m_changedKeys;
  // The file as this editor last read or wrote it.
  std::optional<FileStamp> m_stamp;
  // Positions are kept as keys, so a removed entry is never referred to.
  std::optional<std::string> m_searchPosition;
  std::string m_csFilePath;
  FrtStringKey m_searchKey;
  std::string m_csSearchTemplate;
  std::optional<std::string> m_nextPosition;
  std::string m_csLastError;
};

}  // namespace format

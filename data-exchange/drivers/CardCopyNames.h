#pragma once
// The name a PC file or folder gets in the instrument folder it is sent to. The instrument
// keeps 8.3 names only, so a copy's name is made from the names in that folder, never from
// the item's PC neighbours, and the driver notes for each copy it made the name the copy
// stands for (the PC name in code page 936). A copy sent again takes the entry noted for its
// name while that entry is as the copy left it (a file of the size and date listed after the
// copy, a folder): it replaces its own earlier copy and never another item's. Without such an
// entry it gets a name free in the folder. The notes are kept in the user's registry between
// runs (the most recent ones), read when a driver first needs them and, after each upload,
// merged into what the registry holds then: two programs sending at once keep each other's
// notes.

#include "platform/fs/ShortName.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace drivers {

// An entry of an instrument folder as its listing gives it.
struct CardEntry {
  std::string name;  // code page 936
  bool folder = false;
  std::uint32_t size = 0;
  std::uint16_t date = 0, time = 0;
};

// The entries of the instrument's current folder.
std::vector<CardEntry> CurrentCardEntries();
// How often this process has listed an instrument folder whole: the cost of an operation is
// the difference.
std::size_t CardFolderListings();
// The entry of the current folder with this name; an empty name when there is none.
CardEntry ListedCardEntry(const std::string& name);

// The entries of one instrument folder as an upload writing into it knows them: listed whole
// when first needed (the instrument's current folder is that folder then) and kept up to date
// with the copies the upload makes there, so each copy is named among the folder's names
// without listing the folder again.
class CardFolderEntries {
 public:
  CardFolderEntries() = default;
  // A folder whose entries are known already (a folder the upload just made holds none).
  explicit CardFolderEntries(std::vector<CardEntry> listed);
  const std::vector<CardEntry>& entries();
  // The folder's entry of name is now listed (ListedCardEntry(name)). An entry of another
  // name (none, or one a pattern in the name matched) leaves the folder to be listed again.
  void put(const std::string& name, const CardEntry& listed);
  // A write into the folder failed part way: it is listed again when next needed.
  void doubt() { known_ = false; }
  // The names this upload's copies took in the folder (each put, each madeByUpload): no other
  // item of the same upload is given one of them, so two PC items never end in one card entry.
  const std::vector<std::string>& madeInRun() const { return made_; }
  // The upload put one of its items at name (a copy written, a folder entered): no other item
  // of the same upload takes that name, whatever its own name reads as on the instrument.
  void madeByUpload(const std::string& name);
  bool takenByUpload(const std::string& name) const;
  // The listed entry of name (any ASCII case), or none: one look, however many entries.
  const CardEntry* entryNamed(const std::string& name);
  // Where the tail searches of short names start in this folder: one for its entries, one for
  // its entries and the upload's names (each only grows until the folder is listed again).
  platform::fs::TailHints& entryTails() { return entryTails_; }
  platform::fs::TailHints& uploadTails() { return uploadTails_; }

 private:
  void index();

  std::vector<CardEntry> entries_;
  std::unordered_map<std::string, std::size_t> byName_;  // upper-case name -> entries_ index
  std::vector<std::string> made_;
  std::unordered_set<std::string> madeNames_;  // upper case
  platform::fs::TailHints entryTails_, uploadTails_;
  bool known_ = false;
};

// What a copy is: a PC file sent as it is, a file the driver named (a converted "*.TESK", a
// code list for the internal memory: an extension of more than three characters stays), a
// PC folder.
enum class CopyKind { File, NamedFile, Folder };

class CardCopyNotes {
 public:
  // The name in the instrument folder `folder` (its tree path), which holds `entries`, for
  // the copy of longName (code page 936): its own earlier copy's, else a free short name.
  // A name another item of the same upload took (madeInRun) is never given again: that item
  // takes a free numbered form ("CASE~1.TXT") instead, so items whose names fold to one
  // (case, a GBK name beside its UTF-8 twin) each have a copy of their own.
  std::string nameFor(const std::string& folder, const std::string& longName, CopyKind kind,
                      const std::vector<CardEntry>& entries, const std::vector<std::string>& madeInRun = {}) const;
  // The same for an item of an upload into the folder whose entries `folder` knows: a name
  // another item of that upload took already (a twin in GBK bytes, a name differing only in
  // case, one whose GBK form lost characters as another's did) gives way to a free numbered
  // short name (nameFor with the names the upload made), so no item of one upload replaces
  // another's copy.
  std::string nameInUpload(const std::string& folder, const std::string& longName, CopyKind kind,
                           CardFolderEntries& entries) const;
  // Notes that `entry` of the folder now holds the copy of longName; a note of another long
  // name for the same entry goes.
  void note(const std::string& folder, const std::string& longName, const CardEntry& entry);
  // The notes kept in the registry, read in place of these.
  void load();
  // The notes noted since the last save put over those the registry holds now (another
  // program's included), written back and kept as these; with none noted the registry is only
  // read. False when the registry could not be written (platform::registry::lastError() says
  // why); the notes stay to be saved again.
  bool save();

  struct Note {
    std::string folder, longName;
    CardEntry entry;
  };

  // Notes of one set: at most one for each long name and one for each entry of a folder (a
  // note put takes the place of both), each found in one look; kept in the order noted.
  class NoteList {
   public:
    NoteList() = default;
    explicit NoteList(const std::vector<Note>& notes);
    void put(const Note& added);
    const Note* ofLongName(const std::string& folder, const std::string& longName) const;
    std::vector<Note> inOrder() const;
    bool empty() const { return byLongName_.empty(); }

   private:
    void drop(std::unordered_map<std::string, std::size_t>& index, const std::string& key);

    std::vector<Note> items_;
    std::vector<bool> live_;
    std::unordered_map<std::string, std::size_t> byLongName_, byEntry_;
  };

 private:
  // The name of the copy among the folder's entries (entryNamed, entryTaken) and the names the
  // upload made (made), its tail searches starting where the folder's hints say.
  struct Folder;
  std::string nameIn(const std::string& folder, const std::string& longName, CopyKind kind, const Folder& in) const;

  mutable std::mutex mutex_;
  NoteList notes_;
  NoteList unsaved_;
};

}  // namespace drivers

/*
 * Chooses the short name a file or folder gets when it is copied to the card, and remembers the
 * choice in the user's registry so that copying it again finds the same entry. CardFolderEntries
 * holds the folder's listing, read when first needed, and the names the running upload has made.
 * nameInUpload joins it with the notes: an unchanged noted entry wins, otherwise a name is built
 * that avoids the others. note records a copy in memory, and save merges it with what other
 * programs have stored. A mutex guards the notes, but the folder entries take no lock.
 */
#include "data-exchange/drivers/CardCopyNames.h"

#include "data-exchange/drivers/InstrumentNames.h"
#include "data-exchange/drivers/OstraE.h"
#include "platform/fs/ShortName.h"
#include "platform/process/NamedLock.h"
#include "platform/registry/Registry.h"
#include "platform/text/Gbk.h"

#include <algorithm>
#include <functional>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace drivers {

namespace {

CardEntry cardEntryOf(const FIL_DSTAT& listed) {
  return CardEntry{MakeEntryName(listed), (listed.attribute & FIL_ATTR_DIRECTORY) != 0, listed.size, listed.date,
                   listed.time};
}

// Counts the full listings made by CurrentCardEntries; the lookup of a single name is not counted.
std::atomic<std::size_t> folderListings{0};

const char kNotesKey[] = "Software\\Terrak\\Gradia\\Vexa\\Card Copies";
const char kNotesValue[] = "Notes";
// The notes kept: the most recent ones, so the value stays small.
constexpr std::size_t kKeptNotes = 2000;

// Lowest byte first: 0x1234 in two bytes is stored as 34 12. Bits beyond the given bytes are cut
// off, so the caller picks a width that holds the value.
void putNumber(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The length takes two bytes, so a text must stay below 65,536 bytes to be read back whole.
void putText(std::vector<std::uint8_t>& out, const std::string& text) {
  putNumber(out, static_cast<std::uint32_t>(text.size()), 2);
  out.insert(out.end(), text.begin(), text.end());
}

// Reads the kept notes' bytes front to back; a short or damaged value ends the reading.
class NoteReader {
 public:
  // Keeps a reference, so the bytes must outlive the reader.
  explicit NoteReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  bool number(std::uint32_t& value, int bytes) {
    // Checked before anything is read, so a number that does not fit leaves the position and the
    // value as they were.
    if (at_ + static_cast<std::size_t>(bytes) > bytes_.size()) return false;
    value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint32_t>(bytes_[at_++]) << (8 * i);
    return true;
  }
  bool text(std::string& value) {
    std::uint32_t size = 0;
    // The length comes from the stored value itself, so it is held against the bytes left before
    // the text is copied.
    if (!number(size, 2) || at_ + size > bytes_.size()) return false;
    value.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + size));
    at_ += size;
    return true;
  }
  bool done() const { return at_ == bytes_.size(); }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t at_ = 0;
};

// Tells whether an entry is still the one noted. Folders match by being folders alone; files need
// the same size, date and time, so a file changed on the card since then no longer matches.
bool sameState(const CardEntry& a, const CardEntry& b) {
  if (a.folder || b.folder) return a.folder == b.folder;
  return a.size == b.size && a.date == b.date && a.time == b.time;
}

// A converted file's name keeps its long extension ("*.TESK"): a title of 8.3 form that GBK
// holds whole stays, another (one whose GBK form lost characters too) gets the first tail
// number whose name with that extension is free. taken answers for a whole name.
std::string nameWithLongExtension(const std::string& longName, std::size_t dot,
                                  const std::function<bool(const std::string&)>& taken, platform::fs::TailHints& hints) {
  const std::string title = longName.substr(0, dot), extension = longName.substr(dot);
  // The whole name is tested, since the same title with another extension is a different entry.
  const auto titleTaken = [&](const std::string& candidate) { return taken(candidate + extension); };
  if (!InstrumentFormKeepsName(title))
    return platform::fs::numberedShortName83(InstrumentFormOf(title), titleTaken, hints) + extension;
  // Without a taken test shortName83 gives the plain short form; if that equals the title in
  // capitals, the title already fits. The long name is then returned even if it is listed, so the
  // copy goes onto that entry.
  if (platform::fs::shortName83(title, nullptr) == platform::text::asciiUpper(title)) return longName;
  return platform::fs::shortName83(title, titleTaken, hints) + extension;
}

std::string upper(const std::string& name) { return platform::text::asciiUpper(name); }

// Case does not count. The line break cannot occur in a file name and keeps the parts apart: "AB"
// with "C" and "A" with "BC" give different keys.
std::string noteKey(const std::string& folder, const std::string& name) { return upper(folder) + '\n' + upper(name); }

using Note = CardCopyNotes::Note;

// The fields are read in the order and widths store writes them, and a change to one needs the
// same change in the other. Reading stops at the first incomplete note; the whole ones before it
// are kept.
std::vector<Note> storedNotes() {
  const std::optional<std::vector<std::uint8_t>> bytes =
      platform::registry::readBinary(platform::registry::Hive::CurrentUser, kNotesKey, kNotesValue);
  std::vector<Note> read;
  if (!bytes) return read;
  NoteReader in(*bytes);
  while (!in.done()) {
    Note n;
    std::uint32_t folder = 0, size = 0, date = 0, time = 0;
    if (!in.text(n.folder) || !in.text(n.longName) || !in.text(n.entry.name) || !in.number(folder, 1) ||
        !in.number(size, 4) || !in.number(date, 2) || !in.number(time, 2))
      break;
    n.entry.folder = folder != 0;
    n.entry.size = size;
    n.entry.date = static_cast<std::uint16_t>(date);
    n.entry.time = static_cast<std::uint16_t>(time);
    read.push_back(n);
  }
  return read;
}

bool store(const std::vector<Note>& notes) {
  std::vector<std::uint8_t> out;
  // The oldest notes stand in front, so the cut falls on them: of 2,050 notes the first 50 are
  // left out.
  const std::size_t first = notes.size() > kKeptNotes ? notes.size() - kKeptNotes : 0;
  for (std::size_t i = first; i < notes.size(); ++i) {
    const Note& n = notes[i];
    putText(out, n.folder);
    putText(out, n.longName);
    putText(out, n.entry.name);
    putNumber(out, n.entry.folder ? 1 : 0, 1);
    putNumber(out, n.entry.size, 4);
    putNumber(out, n.entry.date, 2);
    putNumber(out, n.entry.time, 2);
  }
  return platform::registry::writeBinary(platform::registry::Hive::CurrentUser, kNotesKey, kNotesValue, out);
}

// The lock every program takes around its read and write of the notes; a holder that does
// not let go within a bound leaves the merge to run without it.
std::unique_ptr<platform::process::NamedLock> notesLock() {
  // 100 tries 20 ms apart make about two seconds; then the caller gets null and goes on without
  // the lock.
  for (int tries = 0; tries < 100; ++tries) {
    if (auto lock = platform::process::NamedLock::tryAcquire("VexaCardCopies")) return lock;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return nullptr;
}

}  // namespace

// Lists the library's current folder, which the caller must have set. A status other than 0 ends
// the loop whatever its cause, and the listing is closed even if it never started.
std::vector<CardEntry> CurrentCardEntries() {
  ++folderListings;
  std::vector<CardEntry> entries;
  FIL_DSTAT listed;
  for (short status = FIL_StartList("*.*", listed); status == 0; status = FIL_NextList(listed)) {
    CardEntry entry = cardEntryOf(listed);
    if (entry.name != "." && entry.name != "..") entries.push_back(entry);
  }
  FIL_EndList();
  return entries;
}

std::size_t CardFolderListings() { return folderListings; }

// A name that is not found gives an entry with an empty name, which note ignores.
CardEntry ListedCardEntry(const std::string& name) {
  FIL_DSTAT listed;
  const short status = FIL_StartList(name.c_str(), listed);
  FIL_EndList();
  return status == 0 ? cardEntryOf(listed) : CardEntry{};
}

// The given listing counts as known, so the card is not asked.
CardFolderEntries::CardFolderEntries(std::vector<CardEntry> listed) : entries_(std::move(listed)), known_(true) {
  index();
}

void CardFolderEntries::index() {
  byName_.clear();
  // Names that differ just in case share one key, and the later entry is the one found.
  for (std::size_t i = 0; i < entries_.size(); ++i) byName_[upper(entries_[i].name)] = i;
  // Listed anew, the folder may hold fewer names than the hints counted on.
  entryTails_.clear();
  uploadTails_.clear();
}

const std::vector<CardEntry>& CardFolderEntries::entries() {
  if (!known_) {
    entries_ = CurrentCardEntries();
    index();
  }
  known_ = true;
  return entries_;
}

// The pointer leads into the entries and holds until the next put or a new listing.
const CardEntry* CardFolderEntries::entryNamed(const std::string& name) {
  entries();
  const auto found = byName_.find(upper(name));
  return found == byName_.end() ? nullptr : &entries_[found->second];
}

void CardFolderEntries::put(const std::string& name, const CardEntry& listed) {
  // Recorded before the check below, so the name counts as taken by this upload even while the
  // listing is not known.
  madeByUpload(name);
  if (!known_) return;
  // The card may have stored another name than the one asked for, and entering that under this key
  // would make the index wrong. An empty name, as ListedCardEntry returns for a missing entry,
  // ends here too.
  if (!platform::text::equalsNoCase(listed.name, name)) {
    doubt();
    return;
  }
  // A new key gets the present size as its index, the very place push_back fills next; a known one
  // has its entry replaced where it stands.
  const auto [at, added] = byName_.try_emplace(upper(name), entries_.size());
  if (added) entries_.push_back(listed);
  else entries_[at->second] = listed;
}

void CardFolderEntries::madeByUpload(const std::string& name) {
  // The set of capital names keeps repeats out of the list, which holds the spelling first given.
  if (madeNames_.insert(upper(name)).second) made_.push_back(name);
}

bool CardFolderEntries::takenByUpload(const std::string& name) const { return madeNames_.count(upper(name)) != 0; }

// ---- notes of one set

CardCopyNotes::NoteList::NoteList(const std::vector<Note>& notes) {
  for (const Note& n : notes) put(n);
}

// Removes a note through either index. Both keys are erased so that the two maps stay in step; the
// position is copied first because erasing makes found invalid. The item itself stays as a gap
// marked not live.
void CardCopyNotes::NoteList::drop(std::unordered_map<std::string, std::size_t>& index, const std::string& key) {
  const auto found = index.find(key);
  if (found == index.end()) return;
  const std::size_t at = found->second;
  live_[at] = false;
  byLongName_.erase(noteKey(items_[at].folder, items_[at].longName));
  byEntry_.erase(noteKey(items_[at].folder, items_[at].entry.name));
}

// Keeps at most one note for a long name and one for an entry in a folder. If A is noted with X
// and B with Y, putting A with Y drops both old notes, because Y now holds the copy of A.
void CardCopyNotes::NoteList::put(const Note& added) {
  const std::string longKey = noteKey(added.folder, added.longName), entryKey = noteKey(added.folder, added.entry.name);
  drop(byLongName_, longKey);
  drop(byEntry_, entryKey);
  // Dropped notes leave gaps: the list is laid out again once they are as many as the notes.
  if (items_.size() > 2 * byLongName_.size() + 64) *this = NoteList(inOrder());
  byLongName_[longKey] = items_.size();
  byEntry_[entryKey] = items_.size();
  items_.push_back(added);
  live_.push_back(true);
}

// The pointer holds until the list changes, so the caller must keep the mutex while using it.
const CardCopyNotes::Note* CardCopyNotes::NoteList::ofLongName(const std::string& folder,
                                                               const std::string& longName) const {
  const auto found = byLongName_.find(noteKey(folder, longName));
  return found == byLongName_.end() ? nullptr : &items_[found->second];
}

// Oldest first, the order by which store decides what to leave out.
std::vector<CardCopyNotes::Note> CardCopyNotes::NoteList::inOrder() const {
  std::vector<Note> notes;
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (live_[i]) notes.push_back(items_[i]);
  return notes;
}

// ---- names

struct CardCopyNotes::Folder {
  // Borrows the folder's state through references, so it must not outlive the call it is made for.
  std::function<const CardEntry*(const std::string&)> entryNamed;
  std::function<bool(const std::string&)> made;
  // Two sets of hints because two tests are used: entryTails goes with names checked against the
  // listing, uploadTails with names checked against the listing and the upload's own.
  platform::fs::TailHints& entryTails;
  platform::fs::TailHints& uploadTails;
};

std::string CardCopyNotes::nameIn(const std::string& folder, const std::string& longName, CopyKind kind,
                                  const Folder& in) const {
  const bool isFolder = kind == CopyKind::Folder;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (const Note* n = notes_.ofLongName(folder, longName)) {
      const CardEntry* e = in.entryNamed(n->entry.name);
      // The noted entry is used again if it is still there, of the same type, unchanged and not
      // yet written by this upload. If one of these fails, the name is worked out anew below.
      if (e != nullptr && e->folder == isFolder && sameState(*e, n->entry) && !in.made(e->name)) return e->name;
    }
  }
  const auto listed = [&in](const std::string& name) { return in.entryNamed(name) != nullptr; };
  const auto taken = [&](const std::string& name) { return listed(name) || in.made(name); };
  const std::size_t dot = platform::text::gbkFindLastOf(longName, ".");
  // The dot is counted: ".TESK" is 5 and takes this branch, ".txt" is 4 and goes the usual way.
  if (kind == CopyKind::NamedFile && dot != std::string::npos && longName.size() - dot > 4) {
    const std::string name = nameWithLongExtension(longName, dot, listed, in.entryTails);
    // The first name is chosen against the listing alone. If this upload has already made it,
    // another long name has shortened to the same one, and a numbered name keeps the second file
    // from replacing the first.
    if (!in.made(name)) return name;
    const std::string extension = longName.substr(dot);
    return platform::fs::numberedShortName83(InstrumentFormOf(longName.substr(0, dot)),
                                             [&](const std::string& candidate) { return taken(candidate + extension); },
                                             in.uploadTails) +
           extension;
  }
  // The same two steps as for a long extension: first the listing, then a number that also avoids
  // this upload's names.
  const std::string own = InstrumentShortName(longName, listed, in.entryTails);
  if (!in.made(own)) return own;
  return platform::fs::numberedShortName83(InstrumentFormOf(longName), taken, in.uploadTails);
}

std::string CardCopyNotes::nameFor(const std::string& folder, const std::string& longName, CopyKind kind,
                                   const std::vector<CardEntry>& entries, const std::vector<std::string>& madeInRun) const {
  // Works on a copy of the given listing and never asks the card. Index and hints are built anew
  // for each call, so nameInUpload suits a run of many names better.
  CardFolderEntries known(entries);
  for (const std::string& name : madeInRun) known.madeByUpload(name);
  return nameInUpload(folder, longName, kind, known);
}

std::string CardCopyNotes::nameInUpload(const std::string& folder, const std::string& longName, CopyKind kind,
                                        CardFolderEntries& entries) const {
  entries.entries();  // listed before any name is made: a listing starts the hints anew
  const Folder in{[&entries](const std::string& name) { return entries.entryNamed(name); },
                  [&entries](const std::string& name) { return entries.takenByUpload(name); }, entries.entryTails(),
                  entries.uploadTails()};
  return nameIn(folder, longName, kind, in);
}

// Replaces the notes in memory, and those not yet saved are lost. The registry is read before the
// mutex is taken, so other threads do not wait for it.
void CardCopyNotes::load() {
  NoteList read(storedNotes());
  std::lock_guard<std::mutex> lock(mutex_);
  notes_ = std::move(read);
  unsaved_ = NoteList();
}

bool CardCopyNotes::save() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (unsaved_.empty()) {
    // Nothing to write: only what another program saved meanwhile is taken.
    notes_ = NoteList(storedNotes());
    return true;
  }
  // Held until the return, so that reading, merging and writing are one step for the other
  // programs.
  const auto shared = notesLock();
  NoteList merged(storedNotes());
  // The stored notes are read anew and this program's unsaved ones put over them: the others'
  // notes survive, and on the same name the unsaved one wins.
  for (const Note& n : unsaved_.inOrder()) merged.put(n);
  // A failed write leaves both lists as they were, so a later save can try again.
  if (!store(merged.inOrder())) return false;
  notes_ = std::move(merged);
  unsaved_ = NoteList();
  return true;
}

void CardCopyNotes::note(const std::string& folder, const std::string& longName, const CardEntry& entry) {
  // Without a name on the card there is nothing to find again.
  if (entry.name.empty()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  const Note added{folder, longName, entry};
  // notes_ answers lookups at once, while unsaved_ holds what the next save has to merge.
  notes_.put(added);
  unsaved_.put(added);
}

}  // namespace drivers

#include "data-exchange/drivers/CardCopyNames.h"

#include "data-exchange/drivers/InstrumentNames.h"
#include "data-exchange/drivers/OstraE.h"
#include "platform/fs/ShortName.h"
#include "platform/process/NamedLock.h"
#include "platform/registry/Registry.h"
#include "platform/text/Gbk.h"

#include <algorithm>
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

std::atomic<std::size_t> folderListings{0};

const char kNotesKey[] = "Software\\Terrak\\Gradia\\Vexa\\Card Copies";
const char kNotesValue[] = "Notes";
// The notes kept: the most recent ones, so the value stays small.
constexpr std::size_t kKeptNotes = 2000;

void putNumber(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void putText(std::vector<std::uint8_t>& out, const std::string& text) {
  putNumber(out, static_cast<std::uint32_t>(text.size()), 2);
  out.insert(out.end(), text.begin(), text.end());
}

// Reads the kept notes' bytes front to back; a short or damaged value ends the reading.
class NoteReader {
 public:
  explicit NoteReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  bool number(std::uint32_t& value, int bytes) {
    if (at_ + static_cast<std::size_t>(bytes) > bytes_.size()) return false;
    value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint32_t>(bytes_[at_++]) << (8 * i);
    return true;
  }
  bool text(std::string& value) {
    std::uint32_t size = 0;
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

bool sameState(const CardEntry& a, const CardEntry& b) {
  if (a.folder || b.folder) return a.folder == b.folder;
  return a.size == b.size && a.date == b.date && a.time == b.time;
}

bool holds(const std::vector<CardEntry>& entries, const std::string& name) {
  return std::any_of(entries.begin(), entries.end(),
                     [&name](const CardEntry& e) { return platform::text::equalsNoCase(e.name, name); });
}

// A converted file's name keeps its long extension ("*.TESK"): a title of 8.3 form that GBK
// holds whole stays, another (one whose GBK form lost characters too) gets the first tail
// number whose name with that extension is free.
std::string nameWithLongExtension(const std::string& longName, std::size_t dot, const std::vector<CardEntry>& entries) {
  const std::string title = longName.substr(0, dot), extension = longName.substr(dot);
  const auto taken = [&](const std::string& candidate) { return holds(entries, candidate + extension); };
  if (!InstrumentFormKeepsName(title)) return platform::fs::numberedShortName83(InstrumentFormOf(title), taken) + extension;
  if (platform::fs::shortName83(title, nullptr) == platform::text::asciiUpper(title)) return longName;
  return platform::fs::shortName83(title, taken) + extension;
}

using Note = CardCopyNotes::Note;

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

// Puts `added` in notes: a note of the same long name, or of the same entry, in its folder goes.
void putNote(std::vector<Note>& notes, const Note& added) {
  notes.erase(std::remove_if(notes.begin(), notes.end(),
                             [&](const Note& n) {
                               return platform::text::equalsNoCase(n.folder, added.folder) &&
                                      (platform::text::equalsNoCase(n.longName, added.longName) ||
                                       platform::text::equalsNoCase(n.entry.name, added.entry.name));
                             }),
              notes.end());
  notes.push_back(added);
}

// The lock every program takes around its read and write of the notes; a holder that does
// not let go within a bound leaves the merge to run without it.
std::unique_ptr<platform::process::NamedLock> notesLock() {
  for (int tries = 0; tries < 100; ++tries) {
    if (auto lock = platform::process::NamedLock::tryAcquire("VexaCardCopies")) return lock;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return nullptr;
}

}  // namespace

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

CardEntry ListedCardEntry(const std::string& name) {
  FIL_DSTAT listed;
  const short status = FIL_StartList(name.c_str(), listed);
  FIL_EndList();
  return status == 0 ? cardEntryOf(listed) : CardEntry{};
}

const std::vector<CardEntry>& CardFolderEntries::entries() {
  if (!known_) entries_ = CurrentCardEntries();
  known_ = true;
  return entries_;
}

void CardFolderEntries::put(const std::string& name, const CardEntry& listed) {
  madeByUpload(name);
  if (!known_) return;
  if (!platform::text::equalsNoCase(listed.name, name)) {
    doubt();
    return;
  }
  const auto same = [&name](const CardEntry& e) { return platform::text::equalsNoCase(e.name, name); };
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), same), entries_.end());
  entries_.push_back(listed);
}

void CardFolderEntries::madeByUpload(const std::string& name) {
  if (!takenByUpload(name)) made_.push_back(name);
}

bool CardFolderEntries::takenByUpload(const std::string& name) const {
  return std::any_of(made_.begin(), made_.end(), [&name](const std::string& n) { return platform::text::equalsNoCase(n, name); });
}

std::string CardCopyNotes::nameFor(const std::string& folder, const std::string& longName, CopyKind kind,
                                   const std::vector<CardEntry>& entries, const std::vector<std::string>& madeInRun) const {
  const bool isFolder = kind == CopyKind::Folder;
  const auto madeHere = [&madeInRun](const std::string& name) {
    return std::any_of(madeInRun.begin(), madeInRun.end(),
                       [&name](const std::string& made) { return platform::text::equalsNoCase(made, name); });
  };
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Note& n : notes_) {
      if (!platform::text::equalsNoCase(n.folder, folder) || !platform::text::equalsNoCase(n.longName, longName))
        continue;
      for (const CardEntry& e : entries)
        if (e.folder == isFolder && platform::text::equalsNoCase(e.name, n.entry.name) && sameState(e, n.entry) &&
            !madeHere(e.name))
          return e.name;
    }
  }
  const std::size_t dot = platform::text::gbkFindLastOf(longName, ".");
  if (kind == CopyKind::NamedFile && dot != std::string::npos && longName.size() - dot > 4) {
    const std::string name = nameWithLongExtension(longName, dot, entries);
    if (!madeHere(name)) return name;
    const std::string extension = longName.substr(dot);
    return platform::fs::numberedShortName83(InstrumentFormOf(longName.substr(0, dot)), [&](const std::string& candidate) {
             return holds(entries, candidate + extension) || madeHere(candidate + extension);
           }) +
           extension;
  }
  std::vector<std::string> names;
  for (const CardEntry& e : entries) names.push_back(e.name);
  const std::string own = InstrumentShortName(longName, names);
  if (!madeHere(own)) return own;
  return platform::fs::numberedShortName83(InstrumentFormOf(longName), [&](const std::string& candidate) {
    return holds(entries, candidate) || madeHere(candidate);
  });
}

std::string CardCopyNotes::nameInUpload(const std::string& folder, const std::string& longName, CopyKind kind,
                                        CardFolderEntries& entries) const {
  const std::vector<CardEntry>& listed = entries.entries();
  return nameFor(folder, longName, kind, listed, entries.madeInRun());
}

void CardCopyNotes::load() {
  std::vector<Note> read = storedNotes();
  std::lock_guard<std::mutex> lock(mutex_);
  notes_ = std::move(read);
  unsaved_.clear();
}

bool CardCopyNotes::save() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (unsaved_.empty()) {
    // Nothing to write: only what another program saved meanwhile is taken.
    notes_ = storedNotes();
    return true;
  }
  const auto shared = notesLock();
  std::vector<Note> merged = storedNotes();
  for (const Note& n : unsaved_) putNote(merged, n);
  if (!store(merged)) return false;
  notes_ = std::move(merged);
  unsaved_.clear();
  return true;
}

void CardCopyNotes::note(const std::string& folder, const std::string& longName, const CardEntry& entry) {
  if (entry.name.empty()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  const Note added{folder, longName, entry};
  putNote(notes_, added);
  putNote(unsaved_, added);
}

}  // namespace drivers

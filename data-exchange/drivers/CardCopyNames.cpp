#include "data-exchange/drivers/CardCopyNames.h"

#include "data-exchange/drivers/InstrumentNames.h"
#include "data-exchange/drivers/OstraE.h"
#include "platform/fs/ShortName.h"
#include "platform/text/Gbk.h"

#include <algorithm>

namespace drivers {

namespace {

CardEntry cardEntryOf(const FIL_DSTAT& listed) {
  return CardEntry{MakeEntryName(listed), (listed.attribute & FIL_ATTR_DIRECTORY) != 0, listed.size, listed.date,
                   listed.time};
}

bool sameState(const CardEntry& a, const CardEntry& b) {
  if (a.folder || b.folder) return a.folder == b.folder;
  return a.size == b.size && a.date == b.date && a.time == b.time;
}

bool holds(const std::vector<CardEntry>& entries, const std::string& name) {
  return std::any_of(entries.begin(), entries.end(),
                     [&name](const CardEntry& e) { return platform::text::equalsNoCase(e.name, name); });
}

// A converted file's name keeps its long extension ("*.TESK"): a title of 8.3 form stays,
// another gets the first tail number whose name with that extension is free.
std::string nameWithLongExtension(const std::string& longName, std::size_t dot, const std::vector<CardEntry>& entries) {
  const std::string title = longName.substr(0, dot), extension = longName.substr(dot);
  if (platform::fs::shortName83(title, nullptr) == platform::text::asciiUpper(title)) return longName;
  return platform::fs::shortName83(title, [&](const std::string& candidate) { return holds(entries, candidate + extension); }) +
         extension;
}

}  // namespace

std::vector<CardEntry> CurrentCardEntries() {
  std::vector<CardEntry> entries;
  FIL_DSTAT listed;
  for (short status = FIL_StartList("*.*", listed); status == 0; status = FIL_NextList(listed)) {
    CardEntry entry = cardEntryOf(listed);
    if (entry.name != "." && entry.name != "..") entries.push_back(entry);
  }
  FIL_EndList();
  return entries;
}

CardEntry ListedCardEntry(const std::string& name) {
  FIL_DSTAT listed;
  const short status = FIL_StartList(name.c_str(), listed);
  FIL_EndList();
  return status == 0 ? cardEntryOf(listed) : CardEntry{};
}

std::string CardCopyNotes::nameFor(const std::string& folder, const std::string& longName, CopyKind kind,
                                   const std::vector<CardEntry>& entries) const {
  const bool isFolder = kind == CopyKind::Folder;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Note& n : notes_) {
      if (!platform::text::equalsNoCase(n.folder, folder) || !platform::text::equalsNoCase(n.longName, longName))
        continue;
      for (const CardEntry& e : entries)
        if (e.folder == isFolder && platform::text::equalsNoCase(e.name, n.entry.name) && sameState(e, n.entry))
          return e.name;
    }
  }
  const std::size_t dot = platform::text::gbkFindLastOf(longName, ".");
  if (kind == CopyKind::NamedFile && dot != std::string::npos && longName.size() - dot > 4)
    return nameWithLongExtension(longName, dot, entries);
  std::vector<std::string> names;
  for (const CardEntry& e : entries) names.push_back(e.name);
  return InstrumentShortName(longName, names);
}

void CardCopyNotes::note(const std::string& folder, const std::string& longName, const CardEntry& entry) {
  if (entry.name.empty()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  notes_.erase(std::remove_if(notes_.begin(), notes_.end(),
                              [&](const Note& n) {
                                return platform::text::equalsNoCase(n.folder, folder) &&
                                       (platform::text::equalsNoCase(n.longName, longName) ||
                                        platform::text::equalsNoCase(n.entry.name, entry.name));
                              }),
               notes_.end());
  notes_.push_back(Note{folder, longName, entry});
}

}  // namespace drivers

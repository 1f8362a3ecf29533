#include "platform/fs/FileFromText.h"

#include "platform/fs/DriveMap.h"
#include "platform/fs/FolderListing.h"
#include "platform/fs/NameReasons.h"
#include "platform/text/Codepage.h"
#include "platform/text/FileNameCase.h"
#include "platform/text/NameSeparators.h"
#include "platform/text/ShownName.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform::fs {
namespace {

namespace stdfs = std::filesystem;

struct Part {
  std::string name;
  bool afterBackslash = false;  // the separator before it was a '\'
};

// Where a text starts and the parts it walks.
struct Walk {
  stdfs::path start;
  std::vector<Part> parts;
  std::string refusal;
};

bool hasDriveLetter(std::string_view text) {
  return text.size() >= 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0])) != 0;
}

// A relative base ("." the working folder) is the real working folder's: a relative text names
// the same file whoever later acts on its path, and "../w/x" names x in the working folder's
// sibling w.
stdfs::path fullFolder(const stdfs::path& base) {
  if (base.is_absolute()) return base;
  std::error_code error;
  stdfs::path folder = (stdfs::current_path(error) / base).lexically_normal();
  if (folder.has_relative_path() && folder.filename().empty()) folder = folder.parent_path();
  return folder;
}

stdfs::path parentOf(const stdfs::path& folder) {
  return folder.has_relative_path() ? folder.parent_path() : folder;
}

Walk walkOf(std::string_view text, const stdfs::path& base) {
  Walk walk;
  std::size_t at = 0;
  stdfs::path floor;
  if (hasDriveLetter(text)) {
    const std::optional<Drive> letter = drive(text[0]);
    if (!letter) {
      walk.refusal = text::shownName(text) + ": no drive holds it";
      return walk;
    }
    walk.start = letter->folder;
    floor = walk.start;
    at = 2;
  } else if (!text.empty() && (text[0] == '/' || text[0] == '\\')) {
    walk.start = "/";
    floor = walk.start;
  } else {
    walk.start = base.empty() ? stdfs::path("/") : fullFolder(base);
  }
  bool afterBackslash = false;
  for (;;) {
    const std::size_t separator = text::findNameSeparator(text, at);
    const std::string name(text.substr(at, separator == std::string_view::npos ? std::string_view::npos : separator - at));
    if (name == "..") {
      if (!walk.parts.empty()) walk.parts.pop_back();
      else if (walk.start != floor) walk.start = parentOf(walk.start);
    } else if (!name.empty() && name != ".") {
      walk.parts.push_back({name, afterBackslash});
    }
    if (separator == std::string_view::npos) break;
    // The separator found is a '/' or a backslash standing as a character of its own.
    afterBackslash = text[separator] != '/';
    at = separator + 1;
  }
  return walk;
}

bool onDisk(const stdfs::path& path) {
  std::error_code error;
  return stdfs::exists(stdfs::symlink_status(path, error));
}

bool isFolder(const stdfs::path& path) {
  std::error_code error;
  return stdfs::is_directory(path, error);
}

std::string joinedShown(const stdfs::path& folder, const std::vector<Part>& parts, std::size_t from) {
  std::string shown = shownPath(folder);
  for (std::size_t i = from; i < parts.size(); ++i) {
    if (!text::endsInNameSeparator(shown)) shown += '\\';
    shown += text::shownName(parts[i].name);
  }
  return shown;
}

class Resolver {
 public:
  // gbk: the text was engine text, whose parts name first the entries of their own GBK bytes
  // (as a program of code page 936 named them).
  // listings: those of the run the text belongs to; null: the resolver's own.
  Resolver(const std::vector<Part>& parts, bool gbk, FolderListings* listings)
      : parts_(parts), gbk_(gbk), listings_(listings ? *listings : own_) {}

  // Every way the parts from index lead from folder to an entry, up to two.
  void walk(const stdfs::path& folder, std::size_t index, std::vector<stdfs::path>& found) {
    if (index > deepest_ || deepestFolder_.empty()) {
      deepest_ = index;
      deepestFolder_ = folder;
    }
    if (index == parts_.size()) {
      found.push_back(folder);
      return;
    }
    std::string name = parts_[index].name;
    for (std::size_t last = index; last < parts_.size(); ++last) {
      if (last > index) {
        if (!parts_[last].afterBackslash) break;
        name += '\\';
        name += parts_[last].name;
      }
      // A name holding the backslash is taken by its very bytes alone: looking for how it
      // reads would read the folder at every backslash of every text.
      const std::vector<std::string> entries = last == index ? candidates(folder, name) : exactly(folder, name);
      for (const std::string& entry : entries) {
        const stdfs::path next = folder / entry;
        if (last + 1 < parts_.size() && !isFolder(next)) continue;
        walk(next, last + 1, found);
        if (found.size() >= 2) return;
      }
    }
  }

  std::size_t deepest() const { return deepest_; }
  const stdfs::path& deepestFolder() const { return deepestFolder_; }

 private:
  // The entries of folder name answers: its very bytes, else those that read as it (or as it
  // with the twin mark), else those that read as it without regard to ASCII case.
  // The entry of the name's very bytes: for engine text, its GBK bytes first.
  std::vector<std::string> exactly(const stdfs::path& folder, const std::string& name) const {
    if (gbk_) {
      const std::optional<std::string> own = text::utf8ToGbkStrict(name);
      if (own && *own != name && onDisk(folder / *own)) return {*own};
    }
    if (onDisk(folder / name)) return {name};
    return {};
  }

  std::vector<std::string> candidates(const stdfs::path& folder, const std::string& name) {
    if (std::vector<std::string> exact = exactly(folder, name); !exact.empty()) return exact;
    return listings_.readingAs(folder, name);
  }

  const std::vector<Part>& parts_;
  const bool gbk_;
  FolderListings own_{FolderListings::Keep::No};
  FolderListings& listings_;
  std::size_t deepest_ = 0;
  stdfs::path deepestFolder_;
};

const std::string kTwoFiles(kEitherOfTwoFiles);

}  // namespace

namespace {

std::atomic<std::size_t> resolves{0};

FileFromText resolve(std::string_view text, const stdfs::path& base, LastPart last, bool gbk,
                     FolderListings* listings = nullptr) {
  ++resolves;
  if (text.empty()) return {std::nullopt, "no file is named"};
  const Walk walk = walkOf(text, base);
  if (!walk.refusal.empty()) return {std::nullopt, walk.refusal};
  // Parts separated by '/' alone that name an entry by their very bytes could name nothing
  // else: the path as it is.
  const bool slashesOnly = std::none_of(walk.parts.begin(), walk.parts.end(), [](const Part& part) { return part.afterBackslash; });
  if (slashesOnly && !gbk) {
    stdfs::path whole = walk.start;
    for (const Part& part : walk.parts) whole /= part.name;
    if (onDisk(whole)) return {DiskFile(whole), {}};
  }
  Resolver resolver(walk.parts, gbk, listings);
  std::vector<stdfs::path> found;
  resolver.walk(walk.start, 0, found);
  if (found.size() == 1) return {DiskFile(found.front()), {}};
  if (found.size() > 1) return {std::nullopt, shownPathMarked(found.front()) + kTwoFiles, {found[0], found[1]}};
  if (last == LastPart::MayBeNew && !walk.parts.empty()) {
    // New parts below the deepest folder that exists: the folders as their parts lead, the
    // rest by their bytes. A part that names a file, not a folder, leads nowhere.
    for (std::size_t kept = walk.parts.size(); kept-- > 0;) {
      std::vector<Part> folderParts(walk.parts.begin(), walk.parts.begin() + static_cast<std::ptrdiff_t>(kept));
      Resolver folders(folderParts, gbk, listings);
      std::vector<stdfs::path> folder;
      folders.walk(walk.start, 0, folder);
      if (folder.size() > 1) return {std::nullopt, shownPathMarked(folder.front()) + kTwoFiles, {folder[0], folder[1]}};
      if (folder.empty()) continue;
      if (!isFolder(folder.front())) break;
      stdfs::path path = folder.front();
      // New names by the text's characters (UTF-8), as every new name of the suite.
      for (std::size_t i = kept; i < walk.parts.size(); ++i) path /= walk.parts[i].name;
      return {DiskFile(path), {}};
    }
  }
  return {std::nullopt, joinedShown(resolver.deepestFolder(), walk.parts, resolver.deepest()) +
                            ": No such file or directory"};
}

}  // namespace

FileFromText fileFromText(std::string_view text, const stdfs::path& base, LastPart last) {
  return resolve(text, base, last, false);
}

// A relative text is the full path below the real working folder, so that it names the same
// file whoever later acts on it.
stdfs::path pathOfText(std::string_view text) {
  FolderListings once(FolderListings::Keep::No);
  return pathOfText(text, once);
}

// A folder's names by how they read (shown, and shown beside their twins) and by their key
// without regard to case, each list in the folder's order.
struct FolderListings::Folder {
  std::unordered_map<std::string, std::vector<std::string>> byReading;
  std::unordered_map<std::string, std::vector<std::string>> byKey;

  // folder's entries, or only those that may read as *only: a name that is UTF-8 reads as
  // itself, also without regard to ASCII case, so it reads as no text whose reading (a text in
  // GBK bytes read as its characters) is of another length.
  static std::shared_ptr<Folder> of(const stdfs::path& folder, const std::string* only) {
    auto indexed = std::make_shared<Folder>();
    const std::size_t readingLength = only ? text::fileNameKey(*only).size() : 0;
    const std::vector<FolderEntry> entries = listFolder(folder, Links::Kept).value_or(std::vector<FolderEntry>());
    std::optional<std::unordered_set<std::string>> names;
    const auto spelt = [&](const std::string& bytes) {
      if (!names) {
        names.emplace();
        names->reserve(entries.size());
        for (const FolderEntry& entry : entries) names->insert(entry.name);
      }
      return names->count(bytes) != 0;
    };
    for (const FolderEntry& entry : entries) {
      if (only && entry.name.size() != readingLength && text::utf8ToUtf16Strict(entry.name)) continue;
      const std::string shown = text::shownName(entry.name);
      indexed->byReading[shown].push_back(entry.name);
      if (const std::string beside = text::shownNameBeside(entry.name, spelt); beside != shown)
        indexed->byReading[beside].push_back(entry.name);
      indexed->byKey[text::fileNameKey(entry.name)].push_back(entry.name);
    }
    return indexed;
  }

  std::vector<std::string> readingAs(const std::string& name) const {
    if (const auto reading = byReading.find(name); reading != byReading.end()) return reading->second;
    std::vector<std::string> folded;
    if (const auto key = byKey.find(text::fileNameKey(name)); key != byKey.end())
      for (const std::string& entry : key->second)
        if (text::fileNamesEqualNoCase(entry, name)) folded.push_back(entry);
    return folded;
  }
};

std::vector<std::string> FolderListings::readingAs(const stdfs::path& folder, const std::string& name) {
  if (!keep_) return Folder::of(folder, &name)->readingAs(name);
  std::shared_ptr<Folder>& known = folders_[folder.native()];
  if (!known) known = Folder::of(folder, nullptr);
  return known->readingAs(name);
}

stdfs::path pathOfText(std::string_view text, FolderListings& listings) {
  const FileFromText found = resolve(text, ".", LastPart::MayBeNew, false, &listings);
  return found ? found.file->path().lexically_normal() : stdfs::path();
}

namespace {

// An absolute text's folder, resolved once for the names below it.
struct FolderOfNames {
  stdfs::path folder;  // empty: its names are resolved one by one
};

bool isAbsoluteText(std::string_view text) {
  return hasDriveLetter(text) || (!text.empty() && (text[0] == '/' || text[0] == '\\'));
}

// Whether a name below folder could also be read as part of a name holding a backslash in a
// folder above it ("a\\b.tesk" in C:\ for C:\a\b.tesk): only where one of those folders holds
// such a name.
bool foldersAboveHoldABackslashName(const stdfs::path& folder, const stdfs::path& start) {
  for (stdfs::path above = folder; above != start && above.has_relative_path();) {
    above = above.parent_path();
    const std::optional<std::vector<FolderEntry>> entries = listFolder(above, Links::Kept);
    if (!entries) return true;
    for (const FolderEntry& entry : *entries)
      if (text::findNameSeparator(entry.name) != std::string::npos) return true;
    if (above == start) break;
  }
  return false;
}

FolderOfNames folderOfNames(std::string_view folderText) {
  const Walk walk = walkOf(folderText, "/");
  if (!walk.refusal.empty()) return {};
  const FileFromText found = resolve(folderText, "/", LastPart::Existing, false);
  if (!found || !isFolder(found.file->path())) return {};
  const stdfs::path folder = found.file->path().lexically_normal();
  if (foldersAboveHoldABackslashName(folder, walk.start.lexically_normal())) return {};
  return {folder};
}

}  // namespace

std::vector<stdfs::path> pathsOfTexts(const std::vector<std::string>& texts) {
  std::vector<stdfs::path> paths;
  paths.reserve(texts.size());
  std::unordered_map<std::string, FolderOfNames> folders;
  for (const std::string& text : texts) {
    const std::size_t cut = text::findLastNameSeparator(text);
    const std::string name = cut == std::string::npos ? std::string() : text.substr(cut + 1);
    // A name of its own: not "." or "..", no backslash that could join it to a folder's name.
    const bool plainName = !name.empty() && name != "." && name != ".." && text::findNameSeparator(name) == std::string::npos;
    if (plainName && cut > 0 && isAbsoluteText(text)) {
      const std::string folderText = text.substr(0, cut);
      auto known = folders.find(folderText);
      if (known == folders.end()) known = folders.emplace(folderText, folderOfNames(folderText)).first;
      // The name by its very bytes, as the one resolver takes it first; anything else (a name
      // that reads another way, a new one) goes through the resolver whole.
      if (!known->second.folder.empty()) {
        // Joined once: a path is taken apart into its parts as it is made, the cost that
        // counts for the selection of a big folder.
        stdfs::path joined = known->second.folder / name;
        if (onDisk(joined)) {
          paths.push_back(std::move(joined));
          continue;
        }
      }
    }
    paths.push_back(pathOfText(text));
  }
  return paths;
}

std::size_t wholeTextResolves() { return resolves; }

stdfs::path pathOfGbkText(std::string_view gbk) {
  const FileFromText found = fileFromGbkText(gbk, ".", LastPart::MayBeNew);
  return found ? found.file->path().lexically_normal() : stdfs::path();
}

FileFromText fileFromGbkText(std::string_view gbk, const stdfs::path& base, LastPart last) {
  const std::optional<std::string> utf8 = text::gbkToUtf8Strict(gbk);
  if (!utf8) return {std::nullopt, text::shownName(gbk) + ": its name is no GBK text"};
  return resolve(*utf8, base, last, true);
}

namespace {

// The parts of an absolute path below the drive folder that holds it.
std::vector<std::string> partsBelow(const stdfs::path& file, std::string& drivePath) {
  drivePath = nativeToDrive(file.native());
  std::vector<std::string> parts;
  if (drivePath.empty()) return parts;
  stdfs::path folder = file;
  while (nativeToDrive(folder.native()).size() > 3 && folder.has_relative_path()) {
    parts.insert(parts.begin(), folder.filename().native());
    folder = folder.parent_path();
  }
  return parts;
}

// The file as the user reads it, a part in GBK bytes beside its UTF-8 twin marked, so a
// refusal that names both tells them apart.
std::string shownMarkedIn(const stdfs::path& file) {
  std::string drivePath;
  const std::vector<std::string> parts = partsBelow(file, drivePath);
  if (drivePath.empty()) return shownPath(file);
  stdfs::path folder = file;
  for (std::size_t i = 0; i < parts.size(); ++i) folder = folder.parent_path();
  std::string shown = shownPath(folder);
  for (const std::string& part : parts) {
    const std::string reads = text::shownName(part);
    if (!text::endsInNameSeparator(shown)) shown += '\\';
    shown += reads;
    if (reads != part && onDisk(folder / reads)) shown += text::kGbkTwinMark;
    folder /= part;
  }
  return shown;
}

TextOfFile driveText(const stdfs::path& file, bool gbk) {
  const stdfs::path normal = file.lexically_normal();
  std::string drivePath;
  const std::vector<std::string> parts = partsBelow(normal, drivePath);
  const char* form = gbk ? "GBK text" : "a drive path";
  if (drivePath.empty() || !normal.is_absolute())
    return {std::nullopt, "cannot name " + shownPath(normal) + " as " + form + ": no drive holds it"};
  const std::string marked = shownMarkedIn(normal);
  for (const std::string& part : parts)
    if (text::findNameSeparator(part) != std::string::npos)
      return {std::nullopt, gbk ? nameHoldsBackslash(marked) : "cannot name " + marked + " as " + form + ": a name in it holds a backslash"};
  std::string shown = text::shownName(drivePath);
  std::optional<std::string> carried = shown;
  if (gbk) carried = text::utf8ToGbkStrict(shown);
  if (!carried) return {std::nullopt, nameHasNoGbkText(marked)};
  const FileFromText back = gbk ? fileFromGbkText(*carried, "/", LastPart::MayBeNew)
                                : fileFromText(*carried, "/", LastPart::MayBeNew);
  if (!back || back.file->path().lexically_normal() != normal) {
    const std::string other = back ? shownMarkedIn(back.file->path()) : back.refusal;
    return {std::nullopt, gbk ? gbkNameLeadsElsewhere(marked, other)
                              : "cannot name " + marked + " as " + form + ": the text would name another file, " + other};
  }
  return {std::move(carried), {}};
}

}  // namespace

std::string shownPathMarked(const stdfs::path& path) { return shownMarkedIn(path.lexically_normal()); }

TextOfFile drivePathText(const stdfs::path& file) { return driveText(file, false); }

TextOfFile gbkDrivePath(const stdfs::path& file) { return driveText(file, true); }

}  // namespace platform::fs

#include "Components/Brevin/rinex/ZipPacking.h"

#include "Components/Brevin/rinex/EntryNames.h"
#include "Components/Brevin/rinex/ExtractionTarget.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/CopyFile.h"
#include "platform/fs/Descriptor.h"
#include "platform/fs/Path.h"
#include "platform/fs/RegularFile.h"
#include "platform/fs/RunPlan.h"
#include "platform/fs/Wildcard.h"
#include "platform/fs/FileFromText.h"

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <vector>
#include <unistd.h>

namespace rinex {

namespace {

struct ArchiveCloser {
  void operator()(zip_t* archive) const {
    if (archive) zip_discard(archive);
  }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
  void operator()(zip_file_t* file) const {
    if (file) zip_fclose(file);
  }
};

void note(const ZipPackOptions& options, const std::string& line) {
  if (options.log) options.log(line);
}

// Read strictly, libzip gives a name as it is only when it is flagged as UTF-8 (or plain
// ASCII); any other it converts from code page 437.
EntryNameCoding codingOfEntry(zip_t* archive, zip_uint64_t index, const char* raw) {
  const char* strict = zip_get_name(archive, index, ZIP_FL_ENC_STRICT);
  return entryNameCoding(raw, strict && std::strcmp(strict, raw) == 0);
}

bool isLink(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
  return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// An entry to unpack: its index and its safe name below the target folder.
struct Planned {
  zip_uint64_t index;
  std::string name;
  bool folder;
};

// Writes one entry into the file its replacement makes.
PackingResult unpackEntry(zip_t* archive, zip_uint64_t index, platform::fs::ReplacementFile& into,
                          std::vector<char>& buffer) {
  std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(archive, index, 0));
  if (!file) return kPackingCannotRead;
  const int fd = into.create(O_WRONLY);
  if (fd < 0) return kPackingCannotWrite;
  PackingResult result = kPackingDone;
  for (;;) {
    const zip_int64_t got = zip_fread(file.get(), buffer.data(), buffer.size());
    if (got < 0) result = kPackingCannotRead;
    if (got <= 0) break;
    if (!platform::fs::writeExactly(fd, buffer.data(), static_cast<std::size_t>(got))) {
      result = kPackingCannotWrite;
      break;
    }
  }
  if (::close(fd) != 0 && result == kPackingDone) result = kPackingCannotWrite;
  return result;
}

// Writes every planned entry beside its target and puts them all in place together; the
// folders it makes are added to madeFolders.
PackingResult unpackTogether(zip_t* archive, const std::vector<Planned>& planned, const std::string& folder,
                             const platform::fs::SourceFiles& archiveFile, std::vector<std::string>& madeFolders) {
  std::vector<char> buffer(std::size_t{1} << 16);
  std::vector<std::unique_ptr<platform::fs::ReplacementFile>> replacements;
  platform::fs::ReplacementSet set;
  for (const Planned& entry : planned) {
    std::string path;
    const PackingResult ready = prepareExtraction(folder, entry.name, entry.folder, path, madeFolders);
    if (ready != kPackingDone) return ready;
    if (entry.folder) continue;
    replacements.push_back(std::make_unique<platform::fs::ReplacementFile>(path, platform::fs::intoFolder(archiveFile)));
    platform::fs::ReplacementFile& replacement = *replacements.back();
    if (!replacement.refusal().empty()) return kPackingCannotWrite;
    if (const PackingResult written = unpackEntry(archive, entry.index, replacement, buffer);
        written != kPackingDone)
      return written;
    set.add(replacement);
  }
  return set.commit() ? kPackingDone : kPackingCannotWrite;
}

}  // namespace

std::string zipEntryName(const std::string& file, bool withFolderNames) {
  const std::string native = platform::fs::pathOfText(file).native();
  // The file's own last name, a '\' in it included: the unzip reads that as a folder.
  if (!withFolderNames) return platform::fs::nativeFileName(native);
  std::error_code error;
  std::filesystem::path whole = std::filesystem::absolute(native, error);
  if (error) whole = native;
  return whole.lexically_normal().relative_path().generic_string();
}

namespace {

// A file to pack, read by libzip when it writes the archive: opened when libzip opens the
// entry's source and closed when it closes it, so an archive of many files holds one
// descriptor at a time. Only the regular file found when the archive was planned is read: a
// file replaced since (by a FIFO, by another file) fails the archive.
struct PackedFile {
  std::string path;  // native
  dev_t device = 0;
  ino_t inode = 0;
  std::uint64_t size = 0;
  time_t modified = 0;
  int fd = -1;
  zip_error_t error{};
};

zip_int64_t readPackedFile(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  PackedFile& file = *static_cast<PackedFile*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN: {
      std::uint64_t size = 0;
      struct stat st {};
      if (!platform::fs::openRegularFile(file.path, file.fd, size) || ::fstat(file.fd, &st) != 0 ||
          st.st_dev != file.device || st.st_ino != file.inode) {
        if (file.fd >= 0) ::close(file.fd);
        file.fd = -1;
        zip_error_set(&file.error, ZIP_ER_OPEN, EINVAL);
        return -1;
      }
      return 0;
    }
    case ZIP_SOURCE_READ: {
      for (;;) {
        const ssize_t got = ::read(file.fd, data, static_cast<std::size_t>(length));
        if (got >= 0) return got;
        if (errno == EINTR) continue;
        zip_error_set(&file.error, ZIP_ER_READ, errno);
        return -1;
      }
    }
    case ZIP_SOURCE_CLOSE:
      if (file.fd >= 0) ::close(file.fd);
      file.fd = -1;
      return 0;
    case ZIP_SOURCE_STAT: {
      zip_stat_t* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &file.error);
      if (!st) return -1;
      zip_stat_init(st);
      st->size = file.size;
      st->mtime = file.modified;
      st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&file.error, data, length);
    case ZIP_SOURCE_FREE:
      if (file.fd >= 0) ::close(file.fd);
      file.fd = -1;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: zip_error_set(&file.error, ZIP_ER_OPNOTSUPP, 0); return -1;
  }
}

// The file at path as it stands now, for PackedFile; false for what is no readable regular file.
bool plan(const std::string& path, PackedFile& file) {
  int fd = -1;
  std::uint64_t size = 0;
  if (!platform::fs::openRegularFile(path, fd, size)) return false;
  struct stat st {};
  const bool known = ::fstat(fd, &st) == 0;
  ::close(fd);
  if (!known) return false;
  file.path = path;
  file.device = st.st_dev;
  file.inode = st.st_ino;
  file.size = size;
  file.modified = st.st_mtime;
  zip_error_init(&file.error);
  return true;
}

}  // namespace

PackingResult writeZip(const std::string& archivePath, const std::vector<std::string>& files,
                       const ZipPackOptions& options) {
  if (files.empty()) return kPackingNothingToDo;
  // Two files whose entries the suite's unzip reads as one name (one entry name, or a name in
  // GBK bytes beside its UTF-8 twin) would leave an archive it refuses whole (and, packed to
  // be deleted, lose the sources): refused as unpacking refuses them, by the same rule.
  std::map<std::string, std::string> unpackedAs;  // the name unpacked under, by the file
  ArchiveEntryNames names;
  for (const std::string& file : files) {
    const std::string name = zipEntryName(file, options.withFolderNames);
    const std::string unpacked = unpackedEntryName(name);
    if (unpacked.empty()) {
      note(options, "cannot pack " + file + ": the entry " + name + " could not be unpacked");
      return kPackingUnsafeName;
    }
    const PackingResult clash = names.add(unpacked, false);
    const auto [other, added] = unpackedAs.emplace(unpacked, file);
    if (clash == kPackingDone) continue;
    note(options, added ? "cannot pack " + file + ": its entry " + name + " needs a folder another file's entry is"
                        : "cannot pack " + other->second + " and " + file + ": both are unpacked as " + unpacked);
    return clash;
  }
  // Every file as it stands: the archive reads these and no other.
  std::vector<std::unique_ptr<PackedFile>> packed;
  platform::fs::RunPlan run(platform::fs::OutputKind::IntoFolder);
  for (const std::string& file : files) {
    packed.push_back(std::make_unique<PackedFile>());
    if (!plan(platform::fs::pathOfText(file).native(), *packed.back())) {
      note(options, "cannot read " + file);
      return kPackingCannotRead;
    }
    run.reads(packed.back()->device, packed.back()->inode, file);
  }
  // The archive is an output of the run: never a file it packs, a link, a FIFO or a file
  // another program holds. It is written whole beside its name (an existing one copied there
  // first, its other entries kept) and put in place when libzip has written it.
  const std::string native = platform::fs::pathOfText(archivePath).native();
  const platform::fs::RunPlan::Claim claim = run.claim(native, archivePath, platform::fs::TakenName::Refuse);
  if (!claim.granted()) {
    note(options, claim.note);
    return kPackingCannotWrite;
  }
  const bool existed = platform::fs::fileExists(native);
  const std::string staged = run.stagingName(claim);
  if (existed) {
    if (const platform::fs::Result copied = platform::fs::copyFile(native, staged, platform::fs::intoFolder(platform::fs::readsNothing()));
        !copied) {
      note(options, copied.error);
      return kPackingCannotOpen;
    }
  }
  note(options, (existed ? "adding to " : "creating ") + archivePath);
  int error = 0;
  Archive archive(zip_open(staged.c_str(), existed ? 0 : ZIP_CREATE | ZIP_EXCL, &error));
  if (!archive) {
    note(options, "cannot open " + archivePath + ": error " + std::to_string(error));
    return kPackingCannotOpen;
  }
  // The entries the archive keeps (those of another name than a packed file's) meet the
  // packed files by the same rule.
  std::set<std::string> replaced;
  for (const std::string& file : files) replaced.insert(zipEntryName(file, options.withFolderNames));
  const zip_int64_t kept = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < kept; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* raw = zip_get_name(archive.get(), index, ZIP_FL_ENC_RAW);
    if (raw == nullptr || replaced.count(raw) != 0) continue;
    const EntryNameCoding coding = codingOfEntry(archive.get(), index, raw);
    const std::string unpacked = unpackedEntryName(raw, coding == EntryNameCoding::Utf8);
    if (unpacked.empty()) continue;
    const PackingResult clash = names.add(unpacked, isFolderEntryName(raw, coding));
    if (clash == kPackingDone) continue;
    note(options, "cannot add to " + archivePath + ": its entry " + raw + " is unpacked as a packed file's " + unpacked);
    return clash;
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    zip_source_t* source = zip_source_function(archive.get(), readPackedFile, packed[i].get());
    if (!source) return kPackingCannotRead;
    const std::string name = zipEntryName(files[i], options.withFolderNames);
    if (zip_file_add(archive.get(), name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_GUESS) < 0) {
      zip_source_free(source);
      note(options, "cannot add " + name);
      return kPackingCannotWrite;
    }
    note(options, "adding " + files[i] + " as " + name);
  }
  if (zip_close(archive.get()) != 0) {
    note(options, std::string("writing failed: ") + zip_strerror(archive.get()));
    return kPackingCannotWrite;
  }
  archive.release();
  if (const platform::fs::Result placed = run.commit(); !placed) {
    note(options, placed.error);
    return kPackingCannotWrite;
  }
  note(options, "done: " + std::to_string(files.size()) + " file(s)");
  return kPackingDone;
}

PackingResult extractZip(const std::string& archivePath, const std::string& folder, const std::string& pattern) {
  int fd = -1;
  std::uint64_t size = 0;
  if (!platform::fs::openRegularFile(platform::fs::pathOfText(archivePath).native(), fd, size)) return kPackingCannotOpen;
  zip_error_t openError;
  zip_error_init(&openError);
  zip_source_t* source = zip_source_filep_create(::fdopen(fd, "rb"), 0, -1, &openError);
  if (!source) {
    ::close(fd);
    zip_error_fini(&openError);
    return kPackingCannotOpen;
  }
  Archive archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &openError));
  zip_error_fini(&openError);
  if (!archive) {
    zip_source_free(source);
    return kPackingCannotOpen;
  }
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  std::vector<Planned> planned;
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* raw = zip_get_name(archive.get(), index, ZIP_FL_ENC_RAW);
    if (!raw) return kPackingCannotOpen;
    const EntryNameCoding coding = codingOfEntry(archive.get(), index, raw);
    const std::string name = unpackedEntryName(raw, coding == EntryNameCoding::Utf8);
    if (name.empty()) return kPackingUnsafeName;
    if (isLink(archive.get(), index)) return kPackingLink;
    const bool isFolder = isFolderEntryName(raw, coding);
    const std::string spec = pattern.empty() ? std::string("*.*") : pattern;
    if (!isFolder && !platform::fs::matchWildcard(spec, name) &&
        !platform::fs::matchWildcard(spec, platform::fs::fileName(name)))
      continue;
    planned.push_back({index, name, isFolder});
  }
  if (planned.empty()) return kPackingNothingToDo;
  // A refused entry refuses the archive before anything is written.
  for (const Planned& entry : planned) {
    if (const PackingResult checked = checkExtraction(folder, entry.name, entry.folder); checked != kPackingDone) {
      return checked;
    }
  }
  // Nor may an entry take the archive's own place.
  platform::fs::SourceFiles archiveFile{platform::fs::pathOfText(archivePath).native()};
  std::string target = platform::fs::pathOfText(folder).native();
  while (target.size() > 1 && target.back() == '/') target.pop_back();
  for (const Planned& entry : planned) {
    struct stat existing {};
    if (!entry.folder && ::stat((target + "/" + entry.name).c_str(), &existing) == 0 &&
        archiveFile.contains(existing.st_dev, existing.st_ino))
      return kPackingCannotWrite;
  }
  // Nor may two entries name one file (one named in UTF-8, one in the code page, read as the
  // same text), nor one entry need another's file as its folder: the rule the packer keeps.
  ArchiveEntryNames names;
  for (const bool folders : {false, true}) {
    for (const Planned& entry : planned) {
      if (entry.folder != folders) continue;
      if (const PackingResult clash = names.add(entry.name, entry.folder); clash != kPackingDone) return clash;
    }
  }
  // Every entry is written whole beside its target first; all of them take their places
  // together, or none does and the folders made for them go again.
  std::vector<std::string> madeFolders;
  const PackingResult unpacked = unpackTogether(archive.get(), planned, folder, archiveFile, madeFolders);
  if (unpacked != kPackingDone) {
    for (auto made = madeFolders.rbegin(); made != madeFolders.rend(); ++made) ::rmdir(made->c_str());
  }
  return unpacked;
}

}  // namespace rinex

/*
 * Builds a folder of files whose names are easily mistaken for one another, each file holding its
 * own bytes, so that the bytes a surface read tell which entry it opened. The constructor writes
 * the files and remembers their bytes by name; bytesOf answers from that memory, while files reads
 * the disk again, so the two differ once something has changed the folder.
 */
#include "tests/same-file/SameFileRow.h"

#include "platform/text/Codepage.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace samefile {

namespace stdfs = std::filesystem;

std::vector<std::string> allNames() {
  return {kUtf8Twin, kGbkTwin, kEndsIn5C, kBackslash, kInFolderA, kInBackslashFolder, kInSlashFolder,
          kPin,      kFire,    kNoText,   kInGbkFolder};
}

std::vector<std::string> loneNames() { return {kLoneUtf8Twin, kLoneGbkTwin, kLonePin}; }

std::vector<std::string> everyName() {
  std::vector<std::string> names = allNames();
  for (const std::string& lone : loneNames()) names.push_back(lone);
  return names;
}

std::vector<std::string> decoyNames() { return {kPinDecoy, kNoTextDecoy}; }

bool gbkCanName(const std::string& name) {
  // Each part as it reads: UTF-8 as it is, GBK bytes as their characters.
  for (std::size_t start = 0;;) {
    const std::size_t slash = name.find('/', start);
    const std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const bool utf8 = platform::text::utf8ToUtf16Strict(part).has_value();
    // UTF-8 is tried first, so GBK bytes that also form valid UTF-8 count as UTF-8.
    if (utf8 ? !platform::text::utf8ToGbkStrict(part) : !platform::text::gbkToUtf8Strict(part)) return false;
    // A '\' inside a name reads as a separator in a Windows path.
    if (utf8 && part.find_first_of('\\') != std::string::npos) return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

Zoo::Zoo(std::string folder, std::string extension, const std::function<std::string(std::size_t)>& content,
         bool withLoneNames)
    : folder_(std::move(folder)), extension_(std::move(extension)) {
  const std::vector<std::string> names = withLoneNames ? everyName() : allNames();
  for (std::size_t index = 0; index < names.size(); ++index) {
    // The index follows everyName's order: the lone names come after the eleven of allNames, as 11
    // to 13, and leave the others' bytes unchanged.
    const std::string bytes = content ? content(index) : "zoo file " + std::to_string(index) + " of its own\r\n";
    const stdfs::path file = path(names[index]);
    stdfs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    bytes_[names[index]] = bytes;
  }
  std::vector<std::string> decoys = decoyNames();
  if (withLoneNames) decoys.push_back(kLonePinDecoy);
  // Decoys stay out of bytes_, so bytesOf returns an empty string for them.
  for (const std::string& decoy : decoys) std::ofstream(path(decoy), std::ios::binary) << "a decoy, never picked\r\n";
}

void makeUtf8TwinOfItsFolder(const std::string& pickedPath) {
  const stdfs::path picked = pickedPath;
  const std::string folder = picked.parent_path().filename().string();
  // A folder name that is valid UTF-8, plain ASCII included, gets no twin. The bytes B2 E2 C1 BF
  // are not, and give a sibling folder 测量 holding a file of the same name but other bytes.
  if (platform::text::utf8ToUtf16Strict(folder)) return;
  const std::optional<std::string> characters = platform::text::gbkToUtf8Strict(folder);
  if (!characters) return;
  const stdfs::path twin = picked.parent_path().parent_path() / *characters;
  stdfs::create_directories(twin);
  std::ofstream(twin / picked.filename(), std::ios::binary) << "the UTF-8 twin's file\r\n";
}

std::string Zoo::bytesOf(const std::string& name) const {
  const auto found = bytes_.find(name);
  return found == bytes_.end() ? std::string() : found->second;
}

std::map<std::string, Zoo::Kept> Zoo::files() const {
  std::map<std::string, Kept> files;
  std::error_code error;
  for (stdfs::recursive_directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    // is_regular_file follows links, so the symlink test is what keeps a link to a file out of the
    // result.
    if (!it->is_regular_file(error) || it->is_symlink(error)) continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    struct stat status {};
    ::lstat(it->path().c_str(), &status);
    files[stdfs::relative(it->path(), folder_).string()] = {bytes.str(), static_cast<unsigned long long>(status.st_ino)};
  }
  return files;
}

}  // namespace samefile

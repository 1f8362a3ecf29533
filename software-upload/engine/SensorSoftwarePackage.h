#pragma once
// CSensorSoftwarePackage: a sensor software package file of the older instruments (upload
// object type 220): the first 48 bytes are an application/firmware upload header (type,
// version, build word, name), then the number N of file entries, two reserved words and N
// entries of 14 bytes, each a zero-padded file name stored with every byte inverted.
// A file that ends early, or names a file outside its folder, is no package.
// Names are GBK bytes as the file holds them.

#include <filesystem>
#include <string>
#include <vector>

namespace upload {

class CSensorSoftwarePackage {
 public:
  static constexpr int kObjectType = 220;
  static constexpr std::size_t kNameChars = 19;
  static constexpr std::size_t kEntryBytes = 14;

  // Reads path; valid with the path kept as the file name when the read succeeds.
  explicit CSensorSoftwarePackage(const std::filesystem::path& path);

  bool Read(const std::filesystem::path& path);
  // The file names joined by "," (empty when there are none).
  std::string GetFileList() const;

  bool IsValid() const { return valid_; }
  int GetMajorVersion() const { return major_; }
  int GetMinorVersion() const { return minor_; }
  int GetBuildVersion() const { return build_; }
  const std::string& GetName() const { return name_; }
  const std::filesystem::path& GetFileName() const { return fileName_; }
  const std::vector<std::string>& GetFileNames() const { return fileNames_; }

 private:
  bool valid_ = false;
  int major_ = 0;
  int minor_ = 0;
  int build_ = 0;
  std::string name_;
  std::filesystem::path fileName_;
  std::vector<std::string> fileNames_;
};

// Whether a name read from a package may be joined to the package's folder: not empty of
// meaning as a path step, no "/", "\", ":", ">" nor "..", no "," (the file list's
// separator), and valid GBK. An empty name is kept (it names nothing and is found nowhere).
bool IsSafePackageEntry(const std::string& gbkName);

}  // namespace upload

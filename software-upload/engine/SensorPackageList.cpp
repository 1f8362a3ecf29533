/*
 * Finds the sensor packages of a folder and builds from them the text that names an upload's
 * files. SortedFileNames supplies the names, ScanSensorPackages turns the packages among them into
 * components, AddPackageFiles gathers a component's files into the upload list, and
 * SelectionString joins that list to the folder. SelectionDiskPaths must get the same folder text
 * and list as SelectionString, because its keys are cut from that string.
 */
#include "software-upload/engine/SensorPackageList.h"

#include "platform/fs/FileFinder.h"
#include "platform/fs/FileFromText.h"
#include "platform/text/Gbk.h"
#include "software-upload/engine/DlInfoList.h"
#include "software-upload/engine/SensorSoftwarePackage.h"

#include <algorithm>
#include <cstdio>

namespace upload {

namespace {

bool lessNoCase(const std::string& a, const std::string& b) {
  const std::string la = platform::text::asciiLower(a), lb = platform::text::asciiLower(b);
  // Names equal but for case are ordered by their bytes, so "A.bin" comes before "a.bin" however
  // the folder lists them.
  return la != lb ? la < lb : a < b;
}

}  // namespace

std::vector<std::string> SortedFileNames(const std::filesystem::path& folder) {
  // The folder by its bytes: a folder named "x\\y" is listed itself, never y in x.
  const platform::fs::CFileFinder finder(folder, "*.*");
  std::vector<std::string> names = finder.GetFileNames();
  std::stable_sort(names.begin(), names.end(), lessNoCase);
  return names;
}

SensorPackages ScanSensorPackages(const std::filesystem::path& folder, const std::vector<std::string>& names,
                                  const std::function<void(const std::string& name)>& onFile) {
  SensorPackages packages;
  for (const std::string& name : names) {
    if (onFile) onFile(name);
    // The names may be a whole folder's: a file that is no package fails to read and is passed
    // over, after onFile has been told of it.
    const CSensorSoftwarePackage package(folder / name);
    if (!package.IsValid()) continue;
    auto component = std::make_unique<CUploadComponent>();
    component->AssignWithBuild(kSensorPackageKind, package.GetFileList(), package.GetName(),
                               package.GetMajorVersion(), package.GetMinorVersion(), package.GetBuildVersion(),
                               std::string());
    packages.push_back(std::move(component));  // kept whether valid or not; never merged
  }
  return packages;
}

std::string PackageLine(const CUploadComponent& package) {
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, " Version %d.%02d.", package.majorVersion, package.minorVersion);
  std::string line = package.description + numbers;
  if (package.buildVersion == 0) return line + "0";
  const char high = static_cast<char>((package.buildVersion >> 8) & 0xFF);
  const char low = static_cast<char>(package.buildVersion & 0xFF);
  // A build of 0x4142 ends the line in "AB"; for 0x4100 the low byte is left out, so no NUL enters
  // the text.
  if (high != 0) {
    line += high;
    if (low != 0) line += low;
  }
  return line;
}

std::vector<std::string> AddPackageFiles(const CUploadComponent& package, const std::filesystem::path& folder,
                                         std::vector<std::string>& uploadList) {
  std::vector<std::string> refusals;
  std::size_t start = 0;
  for (;;) {
    // The second byte of a GBK character is 0x40 or higher, so a comma byte (0x2C) is never half
    // of one and the search cuts only between names.
    const std::size_t comma = package.fileList.find(',', start);
    const std::string gbkName =
        package.fileList.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // The reader let only names through that are valid GBK without a path step; a name no
    // file answers comes back as a new name by its characters.
    const platform::fs::FileFromText found =
        gbkName.empty() ? platform::fs::FileFromText{}
                        : platform::fs::fileFromGbkText(gbkName, folder, platform::fs::LastPart::MayBeNew);
    if (!gbkName.empty() && !found) {
      // A refused name does not end the loop; the package's other files are still added.
      refusals.push_back(found.refusal);
    } else {
      const std::string name = found ? found.file->path().filename().native() : std::string();
      const bool listed = std::any_of(uploadList.begin(), uploadList.end(), [&](const std::string& line) {
        return platform::text::equalsNoCase(line, name);
      });
      if (!listed) uploadList.push_back(name);
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return refusals;
}

std::string SelectionString(const std::string& folder, const std::vector<std::string>& uploadList) {
  std::string selection = folder;
  for (const std::string& name : uploadList) selection += ">" + name;
  return selection;
}

UploadDiskPaths SelectionDiskPaths(const std::string& folder, const std::filesystem::path& diskFolder,
                                   const std::vector<std::string>& uploadList) {
  const std::string selection = SelectionString(folder, uploadList);
  UploadDiskPaths diskPaths;
  // Positions count from 1, and an empty name keeps its place though it gets no path: for A, an
  // empty name and B the selection is "folder>A>>B", and B is asked for at 3.
  for (std::size_t n = 0; n < uploadList.size(); ++n)
    if (!uploadList[n].empty())
      diskPaths[CDlInfoList::GetFilePathAt(selection, static_cast<int>(n) + 1)] = (diskFolder / uploadList[n]).string();
  return diskPaths;
}

}  // namespace upload

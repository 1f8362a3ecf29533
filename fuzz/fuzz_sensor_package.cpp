// Sensor software packages (CSensorSoftwarePackage), read by path as the transfer dialog's
// scan reads every file of a folder, and the list line and upload list made of one. A
// package that reads names files that stay in its folder.

#include "fuzz/FuzzWorkspace.h"
#include "software-upload/engine/SensorPackageList.h"
#include "software-upload/engine/SensorSoftwarePackage.h"

#include <filesystem>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput("packages/input.pkg", data, size);
  const upload::CSensorSoftwarePackage package(path);
  if (!package.IsValid()) {
    fuzz::require(package.GetFileList().empty(), "a refused file names no files");
    return 0;
  }
  fuzz::require(size >= 60 + 14 * package.GetFileNames().size(), "every entry was in the file");
  fuzz::require(package.GetMajorVersion() != 0 && !package.GetFileNames().empty(), "a package has a version and files");
  fuzz::require(package.GetName().size() <= 19, "the name keeps at most 19 characters");
  for (const std::string& name : package.GetFileNames()) {
    fuzz::require(name.size() <= 14, "an entry holds at most 14 characters");
    fuzz::require(upload::IsSafePackageEntry(name), "an entry stays in the package's folder");
  }
  upload::CUploadComponent component;
  component.AssignWithBuild(upload::kSensorPackageKind, package.GetFileList(), package.GetName(),
                            package.GetMajorVersion(), package.GetMinorVersion(), package.GetBuildVersion(), "");
  const std::string line = upload::PackageLine(component);
  // A package whose file list is empty gives a component without description.
  fuzz::require(line.rfind(component.description + " Version ", 0) == 0, "the line begins with the description");
  std::vector<std::string> uploadList;
  upload::AddPackageFiles(component, std::filesystem::path(path).parent_path(), uploadList);
  fuzz::require(uploadList.size() <= package.GetFileNames().size(), "no file is listed twice");
  const std::string selection = upload::SelectionString("folder", uploadList);
  fuzz::require(selection.find('/') == std::string::npos && selection.find('\\') == std::string::npos,
                "the selection names no other folder");
  return 0;
}

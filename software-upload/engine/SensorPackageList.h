#pragma once
// What the sensor software transfer dialog does with a folder's packages, without windows:
// every type-220 package of the folder as an upload component of kind 10 (invalid ones
// kept), the line the package list shows for one, the upload list grown by a package's
// files, and the selection string handed to the upload ("folder>name>name").

#include "software-upload/engine/UploadComponent.h"
#include "software-upload/engine/UploadPaths.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace upload {

inline constexpr int kSensorPackageKind = 10;

using SensorPackages = std::vector<std::unique_ptr<CUploadComponent>>;

// The names of the folder's files in the order a sorted list box keeps them (without
// regard to letter case).
std::vector<std::string> SortedFileNames(const std::filesystem::path& folder);

// One component per package among names (files of folder), in the order of names;
// onFile is told each name before it is read (the search window's text and bar).
SensorPackages ScanSensorPackages(const std::filesystem::path& folder, const std::vector<std::string>& names,
                                  const std::function<void(const std::string& name)>& onFile = {});

// "XYZ Version 2.05.AB": description, major, minor in two digits, and the build word's
// high then low byte as letters ("0" for a build of 0, nothing after the dot when the high
// byte is 0). GBK, as the description.
std::string PackageLine(const CUploadComponent& package);

// Appends the package's files (its file list split at ",", GBK) to uploadList as the names
// folder holds them, each unless a name equal to it without regard to case is there already:
// a listed name is the entry of its own GBK bytes, else the one that reads as it (platform/fs's
// one resolver of engine text), else, naming no file, its characters (the upload says it is
// missing). A name that could name two files is left out; its reasons are returned.
std::vector<std::string> AddPackageFiles(const CUploadComponent& package, const std::filesystem::path& folder,
                                         std::vector<std::string>& uploadList);

// The folder followed by ">" and each name of the upload list.
std::string SelectionString(const std::string& folder, const std::vector<std::string>& uploadList);
// The disk path of each name of the upload list (an entry of diskFolder, the folder shown as
// folder), by the text the selection string gives it: the upload opens these.
UploadDiskPaths SelectionDiskPaths(const std::string& folder, const std::filesystem::path& diskFolder,
                                   const std::vector<std::string>& uploadList);

}  // namespace upload

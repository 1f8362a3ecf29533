/*
 * Finds the two settings files and writes their first contents. Both searches take a readable file
 * where there is one and otherwise go through createIn, which returns the path only if the
 * defaults were written, so callers need to test for an empty string. The profile search also
 * looks in the program's folder, which setProgramFolder can redirect; that override is the one
 * piece of shared state and is kept behind a mutex.
 */
#include "software-upload/application/document/SettingsFiles.h"

#include "platform/fs/Path.h"
#include "platform/process/Launch.h"
#include "platform/profile/PrivateProfile.h"

#include <filesystem>
#include <mutex>
#include <unistd.h>

namespace fenlo {

namespace {

// Guards configuredProgramFolder; programFolder returns a copy, so no caller holds a reference
// past the lock.
std::mutex folderMutex;
std::string configuredProgramFolder;

bool readableRegularFile(const std::string& path) {
  return platform::fs::fileExists(path) && ::access(path.c_str(), R_OK) == 0;
}

// Compares the files themselves, not the spelling of their paths, so a link to the program is
// recognised too. If either can't be examined the answer is false.
bool isRunningProgram(const std::string& path) {
  const std::string program = platform::process::executablePath();
  std::error_code error;
  return !program.empty() && std::filesystem::equivalent(path, program, error);
}

// Something that is not a regular file holds the name: it is never replaced.
bool nameTakenByOther(const std::string& path) {
  std::error_code error;
  // symlink_status doesn't follow links, so a symbolic link at this name counts as taken, even one
  // that points to a regular file or to nothing. A missing name gives false and may be created.
  const auto status = std::filesystem::symlink_status(path, error);
  return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

std::string createIn(const std::string& path, const WriteDefaults& writeDefaults) {
  if (nameTakenByOther(path)) return std::string();
  return writeDefaults(path) ? path : std::string();
}

}  // namespace

std::string programFolder() {
  std::lock_guard<std::mutex> lock(folderMutex);
  return configuredProgramFolder.empty() ? platform::process::executableFolder() : configuredProgramFolder;
}

// An empty folder brings back the executable's own folder.
void setProgramFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(folderMutex);
  configuredProgramFolder = folder;
}

// The Windows folder wins when both hold a readable file. With a program called Fenlo and the name
// "Fenlo", the candidate in the program's folder is the executable itself, so it is passed over
// and a new file is made in the Windows folder.
std::string locateProfileFile(const std::string& name, const WriteDefaults& writeDefaults) {
  const std::string inWindows = platform::fs::join(platform::profile::windowsFolder(), name);
  if (readableRegularFile(inWindows)) return inWindows;
  const std::string inProgram = platform::fs::join(programFolder(), name);
  if (readableRegularFile(inProgram) && !isRunningProgram(inProgram)) return inProgram;
  return createIn(inWindows, writeDefaults);
}

std::string locateSharedIniFile() {
  const std::string path = platform::fs::join(platform::profile::windowsFolder(), "CORVEX_AL.INI");
  if (readableRegularFile(path)) return path;
  return createIn(path, [](const std::string& file) {
    return static_cast<bool>(platform::profile::writeStrings(
        file, {{"Ostra_1000", "Baudrate", "9600"}, {"Ostra_1000", "COMPort", "0:"}}));
  });
}

bool writeDocumentDefaults(const std::string& path) {
  return static_cast<bool>(platform::profile::writeStrings(
      path, {{"SELECTED_SENSOR", "Sensor", "0"}, {"LAST_DIRECTORY", "Path", "C:\\"}}));
}

bool writePlacementDefaults(const std::string& path) {
  return static_cast<bool>(platform::profile::writeStrings(path, {{"Settings", "Style", "0"},
                                                                  {"Settings", "Left", "0"},
                                                                  {"Settings", "Top", "0"},
                                                                  {"Settings", "Right", "640"},
                                                                  {"Settings", "Bottom", "480"}}));
}

}  // namespace fenlo

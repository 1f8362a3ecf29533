/*
 * Resolves a module name to a file, reads the file's version texts and serves them by column
 * number for display and sorting. NvxReadVersionComponent gets the file from NvxFindComponentFile,
 * which takes the name as a path or tries it in a list of folders, and then queries that file.
 * Names arrive in GBK while the folder search works in UTF-8, so the name is converted on the way
 * in and the path on the way out. When a step fails, the fields it would have filled stay empty
 * and no error is reported.
 */
#include "Nvx/Dll/views/NvxVersionComponent.h"

#include "Nvx/Dll/NvxCompare.h"
#include "maker/qv32220/VersionInfo.h"
#include "platform/fs/AnsiPath.h"
#include "platform/fs/StoredPath.h"
#include "platform/fs/DriveMap.h"
#include "platform/process/Launch.h"
#include "platform/registry/Registry.h"
#include "platform/text/Codepage.h"
#include "platform/text/Gbk.h"
#include "platform/fs/FileFromText.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <sstream>

namespace {

constexpr int kValueChars = 1024;

bool isRegularFile(const std::string& path) {
  struct stat info{};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The names a module may have here: as given, and for a Windows library its shared objects.
std::vector<std::string> candidateNames(const std::string& name) {
  // The order is the preference: "Core.DLL" gives "Core.DLL", "Core.so", "libCore.so". The length
  // test keeps a bare ".dll" from giving an empty stem.
  std::vector<std::string> names{name};
  if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".dll") == 0) {
    const std::string stem = name.substr(0, name.size() - 4);
    names.push_back(stem + ".so");
    names.push_back("lib" + stem + ".so");
  }
  return names;
}

std::vector<std::string> searchFolders() {
  std::vector<std::string> folders;
  if (std::string own = platform::process::executableFolder(); !own.empty()) folders.push_back(own);
  namespace reg = platform::registry;
  if (const auto suite = reg::readString(reg::Hive::LocalMachine, "SOFTWARE\\Terrak\\Gradia", "ApplicationPath"))
    if (const auto native = platform::fs::pathFromStoredText(*suite)) folders.push_back(native->native());
  if (const char* libraryPath = std::getenv("LD_LIBRARY_PATH")) {
    std::stringstream list(libraryPath);
    // An empty entry, as in "/a::/b", is skipped; joined with "/" and a file name it would search
    // the root folder.
    for (std::string folder; std::getline(list, folder, ':');)
      if (!folder.empty()) folders.push_back(folder);
  }
  for (const char* system : {"/usr/local/lib", "/usr/lib/x86_64-linux-gnu", "/usr/lib", "/lib/x86_64-linux-gnu", "/lib"})
    folders.emplace_back(system);
  return folders;
}

CString valueOf(const CQv32FileVersionInfo& info, const char* name) {
  char value[kValueChars] = {};
  info.QueryValue(value, sizeof value, name, 0);
  return value;
}

}  // namespace

std::string NvxFindComponentFile(const CString& name) {
  if (name.empty()) return {};
  // The second byte of a GBK character can be 0x5C, the backslash, so a plain byte search could
  // take part of a character for a separator. A name with a separator is tried only as that path,
  // not in the folders.
  if (platform::text::gbkFindFirstOf(name, "\\/") != CString::npos) {
    const std::string native = platform::fs::pathOfGbkText(name).native();
    return isRegularFile(native) ? native : std::string();
  }
  const std::optional<std::string> utf8 = platform::text::gbkToUtf8Strict(name);
  if (!utf8) return {};
  // Folders are the outer loop, so "libX.so" in an earlier folder wins over "X.dll" in a later
  // one.
  for (const std::string& folder : searchFolders())
    for (const std::string& candidate : candidateNames(*utf8))
      if (const std::string path = folder + "/" + candidate; isRegularFile(path)) return path;
  return {};
}

NVX_VERSION_COMPONENT NvxReadVersionComponent(const CString& name) {
  NVX_VERSION_COMPONENT component;
  component.strName = name;
  const std::string file = NvxFindComponentFile(name);
  if (file.empty()) return component;
  const std::string drive = platform::fs::nativeToDrive(file);
  // Set before the version data is opened, so a file without readable version data still has its
  // path; CNvxVersionView::AddComponent takes an empty path to mean a missing module.
  component.strPath = platform::text::utf8ToGbk(drive.empty() ? file : drive);
  CQv32FileVersionInfo info;
  if (!info.Open(file.c_str())) return component;
  // The getters share this buffer; copying only on success keeps an earlier value out of a later
  // field.
  char value[kValueChars] = {};
  if (info.GetFileVersion(value, kValueChars)) component.strFileVersion = value;
  component.strSpecialBuild = valueOf(info, "SpecialBuild");
  if (info.GetInternalName(value, kValueChars)) component.strInternalName = value;
  if (info.GetProductVersion(value, kValueChars)) component.strProductVersion = value;
  component.strPrivateBuild = valueOf(info, "PrivateBuild");
  component.strComments = valueOf(info, "Comments");
  info.Close();
  return component;
}

BOOL NvxVersionComponentText(const NVX_VERSION_COMPONENT& component, UINT column, CString& text) {
  // Must keep the order of eColumn, because the column number indexes it directly: 3 is ePath and
  // gives strPath.
  const CString* const fields[] = {&component.strName,          &component.strFileVersion, &component.strSpecialBuild,
                                   &component.strPath,          &component.strInternalName, &component.strComments,
                                   &component.strProductVersion, &component.strPrivateBuild};
  if (column >= NVX_VERSION_COMPONENT::eColumns) return FALSE;
  text = *fields[column];
  return TRUE;
}

int NvxCompareVersionComponents(const NVX_VERSION_COMPONENT& a, const NVX_VERSION_COMPONENT& b, UINT column) {
  CString left, right;
  if (!NvxVersionComponentText(a, column, left) || !NvxVersionComponentText(b, column, right)) return 0;
  return NvxCompare(left.c_str(), right.c_str());
}

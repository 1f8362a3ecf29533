#include "Nvx/Dll/NvxRegisterComponent.h"

#include "Nvx/Dll/NvxPaths.h"
#include "Nvx/Dll/NvxRuntimeClassQuery.h"
#include "platform/fs/AnsiPath.h"
#include "platform/process/Launch.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/fs/FileFromText.h"
#include "platform/text/Gbk.h"

#include <algorithm>
#include <dlfcn.h>
#include <filesystem>
#include <optional>

IMPLEMENT_DYNAMIC(CNvxRegisterComponent, CObject)

namespace {

using SelfRegistration = long (*)();

// The host program's folder as ANSI text that leads back to it, with a trailing backslash;
// without text when unknown or refused.
platform::fs::AnsiText hostFolder() {
  const std::string program = platform::process::executableFolder();
  if (program.empty()) return {};
  platform::fs::AnsiText folder = platform::fs::ansiFromNative(program);
  if (folder.text) NvxEnsureTrailingBackslash(*folder.text);
  return folder;
}

platform::fs::AnsiText systemFolder() {
  return platform::fs::ansiFromNative(platform::profile::windowsFolder() + "/system32");
}

}  // namespace

std::vector<CString>& CNvxRegisterComponent::StaticRegisteredComponents() {
  static std::vector<CString> components;
  return components;
}

CString CNvxRegisterComponent::SystemDirectory() { return systemFolder().text.value_or(CString()); }

bool CNvxRegisterComponent::usable(const CString& candidate) {
  // A full path by its text alone (a drive path or a machine path): a relative text would name
  // a file below whatever folder the process works in, a module no one chose.
  const std::size_t separator = platform::text::gbkFindFirstOf(candidate, "\\/");
  const bool drivePath = separator == 2 && candidate[1] == ':';
  return (drivePath || separator == 0) && NvxFileFind(candidate);
}

void CNvxRegisterComponent::fail(int failure, std::string text) {
  m_lastFailure = failure;
  m_lastFailureText = std::move(text);
}

void CNvxRegisterComponent::SetInitialPath(const char* path, BOOL searchFurther) {
  m_searchFurther = searchFurther;
  m_initialPath = path ? path : "";
}

BOOL CNvxRegisterComponent::Register(const char* component) {
  if (!component || !*component) return FALSE;
  const CString name = component;
  std::vector<CString>& registered = StaticRegisteredComponents();
  if (std::find(registered.begin(), registered.end(), name) != registered.end()) return TRUE;

  CString folder = m_initialPath;
  NvxEnsureTrailingBackslash(folder);
  CString candidate = folder + name;
  if (!usable(candidate)) {
    if (!m_searchFurther) return FALSE;
    const platform::fs::AnsiText host = hostFolder();
    // Why the host's folder was no candidate, kept for the failure that ends the search.
    const std::string hostRefusal = host.refusal;
    if (!host.text) fail(eNoHostFile, hostRefusal);
    candidate = host.text.value_or(CString()) + name;
    if (!host.text || !usable(candidate)) {
      const platform::fs::AnsiText system = systemFolder();
      if (!system.text) {
        fail(eNoSystemDirectory, hostRefusal.empty() ? system.refusal : hostRefusal + "\n" + system.refusal);
        return FALSE;
      }
      candidate = *system.text + "\\" + name;
      if (!usable(candidate)) {
        fail(eNotFound, hostRefusal);
        return FALSE;
      }
    }
  }

  void* module = NvxLoadModule(candidate, nullptr);
  if (!module) {
    fail(eLoadFailed);
    return FALSE;
  }
  if (auto registerServer = reinterpret_cast<SelfRegistration>(::dlsym(module, "DllRegisterServer"))) {
    if (registerServer() != 0) {
      ::dlclose(module);
      fail(eRegistrationFailed);
      return FALSE;
    }
    registered.push_back(name);
  }
  ::dlclose(module);
  return TRUE;
}

#include "Nvx/Dll/NvxRegisterComponent.h"

#include "Nvx/Dll/NvxPaths.h"
#include "Nvx/Dll/NvxRuntimeClassQuery.h"
#include "platform/fs/AnsiPath.h"
#include "platform/profile/PrivateProfile.h"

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
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  platform::fs::AnsiText folder = platform::fs::ansiFromNative(program.parent_path().native());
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
  const std::string native = platform::fs::nativeFromAnsi(candidate);
  return !native.empty() && native.front() == '/' && NvxFileFind(candidate);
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
    if (!host.text) {
      fail(eNoHostFile, host.refusal);
    }
    candidate = host.text.value_or(CString()) + name;
    if (!host.text || !usable(candidate)) {
      const platform::fs::AnsiText system = systemFolder();
      if (!system.text) {
        fail(eNoSystemDirectory, system.refusal);
        return FALSE;
      }
      candidate = *system.text + "\\" + name;
      if (!usable(candidate)) {
        fail(eNotFound);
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

#include "Nvx/Dll/NvxRegisterComponent.h"

#include "Nvx/Dll/NvxPaths.h"
#include "Nvx/Dll/NvxRuntimeClassQuery.h"
#include "platform/fs/AnsiPath.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/text/GbkPath.h"

#include <algorithm>
#include <dlfcn.h>
#include <filesystem>
#include <optional>

IMPLEMENT_DYNAMIC(CNvxRegisterComponent, CObject)

namespace {

using SelfRegistration = long (*)();

// The host program's folder as ANSI text with a trailing backslash; empty when unknown.
CString hostFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const std::optional<std::string> folder = platform::text::gbkFromPath(program.parent_path());
  if (!folder) return {};
  CString text = *folder;
  NvxEnsureTrailingBackslash(text);
  return text;
}

}  // namespace

std::vector<CString>& CNvxRegisterComponent::StaticRegisteredComponents() {
  static std::vector<CString> components;
  return components;
}

CString CNvxRegisterComponent::SystemDirectory() {
  const std::optional<std::string> folder =
      platform::text::gbkFromPath(std::filesystem::path(platform::profile::windowsFolder()) / "system32");
  return folder ? *folder : CString();
}

bool CNvxRegisterComponent::usable(const CString& candidate) {
  const std::string native = platform::fs::nativeFromAnsi(candidate);
  return !native.empty() && native.front() == '/' && NvxFileFind(candidate);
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
    const CString host = hostFolder();
    if (host.empty()) m_lastFailure = eNoHostFile;
    candidate = host + name;
    if (host.empty() || !usable(candidate)) {
      const CString system = SystemDirectory();
      if (system.empty()) {
        m_lastFailure = eNoSystemDirectory;
        return FALSE;
      }
      candidate = system + "\\" + name;
      if (!usable(candidate)) {
        m_lastFailure = eNotFound;
        return FALSE;
      }
    }
  }

  void* module = NvxLoadModule(candidate, nullptr);
  if (!module) {
    m_lastFailure = eLoadFailed;
    return FALSE;
  }
  if (auto registerServer = reinterpret_cast<SelfRegistration>(::dlsym(module, "DllRegisterServer"))) {
    if (registerServer() != 0) {
      ::dlclose(module);
      m_lastFailure = eRegistrationFailed;
      return FALSE;
    }
    registered.push_back(name);
  }
  ::dlclose(module);
  return TRUE;
}

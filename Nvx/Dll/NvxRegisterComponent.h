#pragma once
// CNvxRegisterComponent: finds a component module in a given folder, beside the host
// program or in the system folder, and runs its self-registration entry point
// (extern "C" long DllRegisterServer(), 0 for success) once per process and name.
// Only absolute candidates are loaded: a relative initial path is never searched.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"
#include "platform/ui/winapi/RuntimeClass.h"

#include <string>
#include <vector>

class NVX_API CNvxRegisterComponent : public CObject {
  DECLARE_DYNAMIC(CNvxRegisterComponent)

 public:
  enum eFailure {
    eNotFound = 1,
    eRegistrationFailed = 2,
    eLoadFailed = 7,
    eNoSystemDirectory = 9,
    eNoHostFile = 10,
  };

  CNvxRegisterComponent() = default;
  ~CNvxRegisterComponent() override = default;
  CNvxRegisterComponent(const CNvxRegisterComponent&) = delete;
  CNvxRegisterComponent& operator=(const CNvxRegisterComponent&) = delete;

  // A null path empties the initial path.
  void SetInitialPath(const char* path, BOOL searchFurther);
  BOOL Register(const char* component);
  int LastFailure() const { return m_lastFailure; }
  // Why the host's or the system folder was no candidate ("cannot name /opt/测量 as GBK text:
  // …", a folder named in GBK bytes beside its UTF-8 twin); empty when that was not the reason.
  const std::string& LastFailureText() const { return m_lastFailureText; }

  // The system folder components are sought in last: "system32" in the Windows folder, as
  // text that leads back to it (a folder named in GBK bytes keeps them); empty when none does.
  static CString SystemDirectory();

 private:
  static std::vector<CString>& StaticRegisteredComponents();
  // An absolute candidate that exists; false for a relative one.
  static bool usable(const CString& candidate);
  void fail(int failure, std::string text = {});

  int m_lastFailure = 0;
  std::string m_lastFailureText;
  CString m_initialPath;
  BOOL m_searchFurther = TRUE;
};

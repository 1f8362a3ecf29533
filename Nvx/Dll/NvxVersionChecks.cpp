/*
 * Reads component version records through a replaceable provider and checks them against minimum
 * versions. The per-component functions go through query, which keeps each result, while
 * NvxLoadFixedFileInfo asks the provider on every call. The checks turn a record into TRUE with an
 * empty message, or FALSE with a text explaining the failure. NvxCheckAllRequirements runs them in
 * a fixed order and stops at the first that fails.
 */
#include "Nvx/Dll/NvxVersionChecks.h"

#include "platform/fs/WindowsError.h"

#include <QtGlobal>

#include <cstdio>
#include <mutex>

namespace {

constexpr DWORD kVersionSignature = 0xFEEF04BD;

// The Qt libraries in the components' roles; their run-time version is the product version.
class QtVersionProvider : public NvxVersionProvider {
 public:
  // The file name is ignored, so every component gets the same version. Major and minor must both
  // parse, while a missing patch stays 0.
  BOOL Read(const std::string&, VS_FIXEDFILEINFO& info, DWORD& error) const override {
    unsigned major = 0, minor = 0, patch = 0;
    if (std::sscanf(qVersion(), "%u.%u.%u", &major, &minor, &patch) < 2) {
      error = platform::fs::kErrorResourceTypeNotFound;
      return FALSE;
    }
    info = VS_FIXEDFILEINFO{};
    info.dwSignature = kVersionSignature;
    info.dwStrucVersion = 0x00010000;
    // Each half holds two 16-bit parts: version 5.15.2 gives 0x0005000F here and 0x00020000 in the
    // low half.
    info.dwFileVersionMS = info.dwProductVersionMS = (major << 16) | (minor & 0xFFFF);
    info.dwFileVersionLS = info.dwProductVersionLS = patch << 16;
    return TRUE;
  }
};

struct Component {
  const char* fileName;
  bool queried = false;
  BOOL ok = FALSE;
  VS_FIXEDFILEINFO info;
  DWORD error = 0;
  std::string firstErrorText;
};

struct Components {
  std::mutex lock;
  std::shared_ptr<const NvxVersionProvider> provider = std::make_shared<QtVersionProvider>();
  Component comCtl32{"ComCtl32.Dll"};
  Component shell32{"Shell32.Dll"};
  Component shFolder{"ShFolder.Dll"};
  Component shlwapi{"Shlwapi.Dll"};
  Component mfc42{"Mfc42.Dll"};

  void reset() {
    // Only the file name survives, so the next query reads the component again.
    for (Component* c : {&comCtl32, &shell32, &shFolder, &shlwapi, &mfc42}) *c = Component{c->fileName};
  }
};

Components& components() {
  // Built on first use, so the provider and records exist whenever a caller first needs them.
  static Components instance;
  return instance;
}

BOOL query(Component Components::*which, VS_FIXEDFILEINFO& info, DWORD* error, std::string* errorText) {
  Components& all = components();
  Component& c = all.*which;
  std::string text;
  if (!c.queried) {
    // Set before the read so that a failure is remembered too. The provider is not asked again for
    // this component until it is replaced.
    c.queried = true;
    DWORD code = 0;
    c.ok = NvxLoadFixedFileInfo(c.info, c.fileName, &code, &text);
    c.error = code;
  }
  if (c.ok) {
    info = c.info;
    if (error) *error = 0;
    if (errorText) errorText->clear();
    return TRUE;
  }
  info = VS_FIXEDFILEINFO{};
  if (error) *error = c.error;
  if (errorText) *errorText = text;
  return FALSE;
}

unsigned majorOf(const VS_FIXEDFILEINFO& info) { return info.dwProductVersionMS >> 16; }
unsigned minorOf(const VS_FIXEDFILEINFO& info) { return info.dwProductVersionMS & 0xFFFF; }
bool atLeast(const VS_FIXEDFILEINFO& info, unsigned major, unsigned minor) {
  // Minor numbers compare as integers, not as decimals: 4.8 is older than 4.71, and 5.0 passes on
  // its major number alone.
  return majorOf(info) > major || (majorOf(info) == major && minorOf(info) >= minor);
}

// The library's text id formatted with found and required versions.
std::string tooOld(UINT id, const VS_FIXEDFILEINFO& found, unsigned major, unsigned minor) {
  std::string pattern;
  NvxLoadString(NvxGetNvxResourceHandle(), id, pattern);
  char text[600];
  // The loaded text serves as the printf format, so its placeholders must suit four unsigned
  // values in this order. A result longer than 599 characters is cut.
  std::snprintf(text, sizeof text, pattern.c_str(), majorOf(found), minorOf(found), major, minor);
  return text;
}

using Query = BOOL (*)(VS_FIXEDFILEINFO&, DWORD*, std::string*);

// The component's record, or the message "<prefix><error text>" and FALSE.
BOOL readOrExplain(Query queryFunction, const char* prefix, VS_FIXEDFILEINFO& info, std::string& message) {
  std::string errorText;
  if (queryFunction(info, nullptr, &errorText)) return TRUE;
  message = std::string(prefix) + errorText;
  return FALSE;
}

BOOL checkMinimum(Query queryFunction, const char* prefix, UINT id, unsigned major, unsigned minor,
                  std::string& message) {
  VS_FIXEDFILEINFO info;
  // An unreadable component fails here with the prefixed error text. One that is readable but too
  // old gets the library's text below.
  if (!readOrExplain(queryFunction, prefix, info, message)) return FALSE;
  if (atLeast(info, major, minor)) {
    message.clear();
    return TRUE;
  }
  message = tooOld(id, info, major, minor);
  return FALSE;
}

}  // namespace

void NvxSetVersionProvider(std::shared_ptr<const NvxVersionProvider> provider) {
  Components& all = components();
  std::lock_guard<std::mutex> guard(all.lock);
  // Null brings back the Qt provider. The kept records are dropped as well, since they came from
  // the previous provider.
  all.provider = provider ? std::move(provider) : std::make_shared<QtVersionProvider>();
  all.reset();
}

BOOL NvxLoadFixedFileInfo(VS_FIXEDFILEINFO& info, const std::string& fileName, DWORD* error, std::string* errorText) {
  info = VS_FIXEDFILEINFO{};
  if (error) *error = 0;
  if (errorText) errorText->clear();
  std::shared_ptr<const NvxVersionProvider> provider = components().provider;
  DWORD code = 0;
  if (provider->Read(fileName, info, code)) return TRUE;
  // Cleared again because a failing provider may already have filled part of the record.
  info = VS_FIXEDFILEINFO{};
  if (error) *error = code;
  if (errorText) {
    char text[260];
    NvxFormatSystemMessage(code, text, sizeof text);
    *errorText = text;
  }
  return FALSE;
}

BOOL NvxFixedFileInfoComCtl32(VS_FIXEDFILEINFO& info, DWORD* error, std::string* errorText) {
  return query(&Components::comCtl32, info, error, errorText);
}
BOOL NvxFixedFileInfoShell32(VS_FIXEDFILEINFO& info, DWORD* error, std::string* errorText) {
  return query(&Components::shell32, info, error, errorText);
}
BOOL NvxFixedFileInfoShFolder(VS_FIXEDFILEINFO& info, DWORD* error, std::string* errorText) {
  return query(&Components::shFolder, info, error, errorText);
}
BOOL NvxFixedFileInfoShlwapi(VS_FIXEDFILEINFO& info, DWORD* error, std::string* errorText) {
  return query(&Components::shlwapi, info, error, errorText);
}
BOOL NvxFixedFileInfoMfc42(VS_FIXEDFILEINFO& info, DWORD* error, std::string* errorText) {
  return query(&Components::mfc42, info, error, errorText);
}

BOOL NvxCheckComCtl32Version(std::string& message) {
  return checkMinimum(&NvxFixedFileInfoComCtl32, "ComCtl32.dll: ", 26000, 4, 71, message);
}

BOOL NvxCheckShFolderVersion(std::string& message) {
  VS_FIXEDFILEINFO shell, folders;
  if (!readOrExplain(&NvxFixedFileInfoShell32, "Shell32.dll: ", shell, message)) return FALSE;
  // ShFolder only has to be readable. Its version is not compared, and the decision below rests on
  // the shell's major number.
  if (!readOrExplain(&NvxFixedFileInfoShFolder, "ShFolder.dll: ", folders, message)) return FALSE;
  if (majorOf(shell) >= 4) {
    message.clear();
    return TRUE;
  }
  message = tooOld(26001, shell, 4, 0);
  return FALSE;
}

BOOL NvxCheckShell32Version(std::string& message) {
  // Shell 4.0 fails this 4.71 minimum but passes the shell-folder check below if ShFolder can be
  // read, and that check then clears the message. Shell 3.51 fails both and ends with the message
  // asking for 4.0.
  if (checkMinimum(&NvxFixedFileInfoShell32, "Shell32.dll: ", 26001, 4, 71, message)) return TRUE;
  VS_FIXEDFILEINFO shell;
  std::string unused;
  // A shell that cannot be read keeps its own message; an older one is decided by the
  // shell-folder check.
  if (!NvxFixedFileInfoShell32(shell, nullptr, &unused)) return FALSE;
  return NvxCheckShFolderVersion(message);
}

BOOL NvxCheckShlwapiVersion(std::string& message) {
  return checkMinimum(&NvxFixedFileInfoShlwapi, "Shlwapi.dll: ", 26002, 4, 71, message);
}

BOOL NvxCheckMfc42Version(std::string& message) {
  return checkMinimum(&NvxFixedFileInfoMfc42, "Mfc42.dll: ", 26003, 6, 0, message);
}

BOOL NvxCheckAllRequirements(eNvxRequirements& failed, std::string& message) {
  const struct {
    BOOL (*check)(std::string&);
    eNvxRequirements flag;
  } checks[] = {
      {&NvxCheckComCtl32Version, eNvxRequirementsComCtl32},
      {&NvxCheckShell32Version, eNvxRequirementsShell32},
      {&NvxCheckShlwapiVersion, eNvxRequirementsShlwapi},
      {&NvxCheckMfc42Version, eNvxRequirementsMfc42},
  };
  // The table order decides which failure is reported when several components fall short. The
  // shell-folder check has no entry of its own and is reached only through the Shell32 one.
  for (const auto& c : checks)
    if (!c.check(message)) {
      failed = c.flag;
      return FALSE;
    }
  failed = eNvxRequirementsAllMet;
  message.clear();
  return TRUE;
}

#pragma once
// The format editor's suite and shared folders inside the fuzz work folder, registered once
// per process where the editor looks them up, and the paths of its profile and templates.

#include "format/engine/DraloFolders.h"
#include "fuzz/FuzzWorkspace.h"
#include "platform/registry/Registry.h"

namespace fuzz {

inline void registerDraloFolders() {
  static const bool registered = [] {
    using platform::registry::Hive;
    const bool suite = platform::registry::writeString(Hive::LocalMachine, format::kSuiteFolderSetting.key,
                                                       format::kSuiteFolderSetting.value, workFolder() + "/suite");
    const bool shared = platform::registry::writeString(Hive::LocalMachine, format::kSharedFolderSetting.key,
                                                        format::kSharedFolderSetting.value,
                                                        workFolder() + "/suite/Shared");
    return suite && shared;
  }();
  require(registered, "the fuzz registry takes the editor's folders");
}

inline constexpr const char* kDraloProfileFile = "suite/Global/Dralo.ini";
inline constexpr const char* kDraloTemplateFile = "suite/Shared/Templates/Dralo/Dralo.tpl";

}  // namespace fuzz

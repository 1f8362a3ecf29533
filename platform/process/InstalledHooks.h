#pragma once
// Where the hooks a program installs once for all its code are kept: platform/prompt's port
// and table of reasons, platform/strings' program language, platform/profile's lock wait of a
// thread. Those libraries are static and linked into each of the suite's shared libraries and
// into every module a program loads; a hook kept in them would be one per module, installed
// for the program's own code only. Kept here, in this shared library, it is one per process.
// Only platform/prompt, platform/strings and platform/profile use these; everyone else
// installs through them.

#include <atomic>
#include <functional>
#include <string>

namespace platform::prompt {
class PromptPort;
}
namespace platform::strings {
enum class ResourceLanguage;
}

namespace platform::process::hooks {

std::atomic<prompt::PromptPort*>& promptPort();

using ReasonTable = std::string (*)(const std::string& reason);
std::atomic<ReasonTable>& reasonTable();

std::atomic<strings::ResourceLanguage>& programLanguage();

using ProfileWaitForLock = std::function<void(const std::function<bool()>& cancelled)>;
using ProfileLockWait = std::function<void(const std::string& file, const ProfileWaitForLock& wait)>;
// The calling thread's: the wait its innermost profile::ScopedLockWait owns, null when it has
// none. A plain pointer, which nothing destroys at the thread's end: a ScopedLockWait the
// thread keeps until then may go after it and still put back the one before.
const ProfileLockWait*& profileLockWait();

}  // namespace platform::process::hooks

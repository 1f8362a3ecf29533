/*
 * Puts the bytes "new" at a target through four different writers behind one call signature, so a
 * test can loop over the table and hold each to the same rules. A refusal before any byte is
 * written comes back as a failed Result, just as a failed commit does.
 */
#pragma once
// The ways of putting new data ("new") at a name, each under the rules a test gives, for the
// tables of platform/fs's replacement tests.

#include "platform/fs/AtomicSave.h"
#include "platform/fs/CopyFile.h"
#include "platform/fs/ReplaceRules.h"

#include "tools/testsupport/TestSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

namespace platform::fs::testing {

struct ReplacementWriter {
  const char* what;
  std::function<Result(const std::string& target, const ReplaceRules& rules)> write;
};

inline const ReplacementWriter kReplacementWriters[] = {
    {"atomicSave", [](const std::string& t, const ReplaceRules& r) { return atomicSave(t, "new", r); }},
    {"AtomicFile",
     [](const std::string& t, const ReplaceRules& r) {
       AtomicFile file(t, r);
       if (!file.isOpen()) return Result::failure(file.error(), file.errorCode());
       // Returns before commit(), so a failed write is reported by its own error.
       if (Result written = file.write("new"); !written) return written;
       return file.commit();
     }},
    {"ReplacementFile",
     [](const std::string& t, const ReplaceRules& r) {
       ReplacementFile file(t, r);
       if (!file.refusal().empty()) return Result::failure(file.refusal(), file.refusalCode());
       // O_EXCL fails with EEXIST if anything, even a dangling link, already stands at that name.
       const int fd = ::open(file.name().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
       if (fd < 0 || ::write(fd, "new", 3) != 3) return Result::failure("cannot make " + file.name(), errno);
       ::close(fd);
       return file.commit();
     }},
    {"copyFile",
     [](const std::string& t, const ReplaceRules& r) {
       // A separate folder keeps the source out of the target's folder, where a test may count
       // entries.
       testsupport::TempDir other;
       return copyFile(other.write("from.tesk", "new"), t, r);
     }},
};

}  // namespace platform::fs::testing

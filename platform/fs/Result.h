#pragma once
// The outcome of a file-system step: success, or a message that names the file and
// the reason ("cannot write /a/b: No space left on device"), with the system's error
// number behind it where callers must tell one failure from another (ENOSPC, EEXIST, …).

#include <string>
#include <utility>

namespace platform::fs {

struct Result {
  bool ok = true;
  std::string error;
  // errno of the failure; EINVAL for a refusal of the suite's own (a target that is a
  // source, a FIFO), 0 on success.
  int code = 0;

  static Result success() { return {}; }
  static Result failure(std::string message, int code = 0) { return {false, std::move(message), code}; }
  explicit operator bool() const { return ok; }
};

}  // namespace platform::fs

#pragma once
// The outcome of a file-system step: success, or a message that names the file and
// the reason ("cannot rename /a/b.tmp to /a/b: Permission denied").

#include <string>
#include <utility>

namespace platform::fs {

struct Result {
  bool ok = true;
  std::string error;

  static Result success() { return {}; }
  static Result failure(std::string message) { return {false, std::move(message)}; }
  explicit operator bool() const { return ok; }
};

}  // namespace platform::fs

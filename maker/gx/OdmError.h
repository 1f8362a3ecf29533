#pragma once
// The job database library's error: raised by every ODM call that fails, with a message
// naming the file and the reason.

#include <stdexcept>
#include <string>

namespace ODM {

class DbErrorC : public std::runtime_error {
 public:
  explicit DbErrorC(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace ODM

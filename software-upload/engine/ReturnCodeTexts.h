#pragma once
// The texts the upload engine shows for an upload-library return code: a code text and a
// description per known code, a generic pair for any other.

#include <string>

namespace upload {

struct ReturnCodeText {
  std::string code;         // UTF-8; may be empty (2067)
  std::string description;  // UTF-8; "\n" breaks lines
};

ReturnCodeText returnCodeText(int code);

// The message of a return code: "Return Code: " (string 61232), the code text, a line break
// and the description. UTF-8.
std::string returnCodeMessage(int code);

}  // namespace upload

// Payloads of system images and firmware read token by token (CTextFileProbe), as the
// loaders read them: tokens are never empty and never hold a blank, and reading again
// from the start gives the same tokens.

#include "fuzz/FuzzWorkspace.h"
#include "software-upload/engine/TextFileProbe.h"

#include <vector>

namespace {

std::vector<std::string> tokens(upload::CTextFileProbe& probe) {
  std::vector<std::string> out;
  std::string token;
  while (probe.NextToken(token)) {
    fuzz::require(!token.empty(), "a token is never empty");
    fuzz::require(token.find_first_of(" \t\n") == std::string::npos, "a token holds no blank");
    out.push_back(token);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput("payload.sys", data, size);
  upload::CTextFileProbe probe;
  fuzz::require(probe.Open(path), "a regular file opens");
  fuzz::require(probe.GetFileLength() == static_cast<std::int64_t>(size), "the length is the file's size");
  const std::vector<std::string> first = tokens(probe);
  probe.Rewind();
  fuzz::require(tokens(probe) == first, "reading again gives the same tokens");
  return 0;
}

// A file written through a stream buffer opened by itself, no stream around it.
#include <fstream>
#include <string>

bool writeThroughBuffer(const std::string& path, const std::string& text) {
  std::filebuf buffer;
  if (buffer.open(path, std::ios::out | std::ios::binary) == nullptr) return false;
  const bool whole = buffer.sputn(text.data(), std::streamsize(text.size())) == std::streamsize(text.size());
  return buffer.close() != nullptr && whole;
}

// A file written by a std::ofstream.
#include <fstream>
#include <string>

bool writeThroughStream(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return bool(out);
}

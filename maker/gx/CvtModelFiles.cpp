/*
 * Reads the header of a geoid or RGCS model file: a magic first line, then key=value lines up to
 * an empty line or the end of the text. Both public readers fetch at most 4096 bytes and pass them
 * to the one parser with their own magic and number key. The caller's body is written only after
 * parsing has succeeded, so a failure leaves it unchanged.
 */
#include "maker/gx/Cvt.h"

#include "platform/fs/Descriptor.h"
#include "platform/fs/RegularFile.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <unistd.h>

namespace CVT {
namespace {

// The header sits in the first lines; the model's grid after it is not read here.
constexpr std::size_t kHeaderBytes = 4096;

std::string readHeaderBytes(const std::string& file) {
  int fd = -1;
  std::uint64_t size = 0;
  const platform::fs::Result opened = platform::fs::openRegularFile(file, fd, size);
  if (!opened) throw CvtErrorC(opened.error);
  std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(size, kHeaderBytes)), '\0');
  // An empty file needs no read and fails later in the parser for its missing number. The
  // descriptor is closed before the result is tested, so the throw below cannot leak it.
  const bool read = bytes.empty() || platform::fs::readExactly(fd, bytes.data(), bytes.size());
  ::close(fd);
  if (!read) throw CvtErrorC(file + ": cannot be read");
  return bytes;
}

}  // namespace

// Keys are compared exactly, spaces included. Unknown keys are passed over, and of a repeated key
// the last value wins.
ModelHeader ParseModelHeader(const std::string& bytes, const std::string& magic, const std::string& numberKey,
                             const std::string& file) {
  ModelHeader header;
  bool haveNumber = false;
  std::size_t start = 0;
  for (int line = 1; start < bytes.size(); ++line) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) {
      // Text this long may have been cut by the read limit, so an unterminated last line is
      // refused rather than read short: "CoordType=12" could be the start of "CoordType=123".
      if (bytes.size() >= kHeaderBytes) throw CvtErrorC(file + " line " + std::to_string(line) + ": header too long");
      end = bytes.size();
    }
    std::string text = bytes.substr(start, end - start);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    start = end + 1;
    if (line == 1) {
      if (text != magic) throw CvtErrorC(file + " line 1: not a model file (\"" + magic + "\" expected)");
      continue;
    }
    if (text.empty()) break;  // the header ends at its first empty line
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) throw CvtErrorC(file + " line " + std::to_string(line) + ": no \"=\"");
    const std::string key = text.substr(0, equals);
    const std::string value = text.substr(equals + 1);
    if (key == numberKey) {
      const auto parsed = platform::text::parseInt(value);
      if (!parsed || *parsed < 0 || *parsed > 65535)
        throw CvtErrorC(file + " line " + std::to_string(line) + ": " + numberKey + " must be 0 to 65535");
      header.number = static_cast<int>(*parsed);
      haveNumber = true;
    } else if (key == "Ellipsoid") {
      header.ellipsoid = value;
    }
  }
  // Only the number is compulsory; a header without an Ellipsoid line leaves that string empty.
  if (!haveNumber) throw CvtErrorC(file + ": " + numberKey + " missing");
  return header;
}

void GeoidC::GetGeoidFileBody(const std::string& file, GeoidFileBodyC& body) {
  const ModelHeader header = ParseModelHeader(readHeaderBytes(file), "@GEOID", "CoordType", file);
  body.coordType_ = header.number;
  body.ellipsoid_ = header.ellipsoid;
}

void RgcsC::RGCS_GetRgcsFileBodyData(const std::string& file, RgcsFileBodyC& body) {
  body.method_ = ParseModelHeader(readHeaderBytes(file), "@RGCS", "Method", file).number;
}

}  // namespace CVT

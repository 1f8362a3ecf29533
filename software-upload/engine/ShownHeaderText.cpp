/*
 * Converts the text one GBK character at a time, so a byte that does not convert costs one escape
 * and the text around it stays readable.
 */
#include "software-upload/engine/ShownHeaderText.h"

#include "platform/text/Codepage.h"
#include "platform/text/Gbk.h"

#include <cstdio>

namespace upload {

std::string ShownHeaderText(std::string_view gbk) {
  std::string shown;
  for (std::size_t at = 0; at < gbk.size();) {
    const unsigned char byte = static_cast<unsigned char>(gbk[at]);
    const std::size_t size = platform::text::isGbkLeadByte(byte) && at + 1 < gbk.size() ? 2 : 1;
    // A pair that fails advances by one byte: 81 20 gives "\x81" and then the space. A zero byte
    // is escaped as well.
    if (const auto character = platform::text::gbkToUtf8Strict(gbk.substr(at, size)); character && byte != 0) {
      shown += *character;
      at += size;
      continue;
    }
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    shown += escaped;
    ++at;
  }
  return shown;
}

}  // namespace upload

/*
 * Turns raw bytes into the ASCII forms mail allows. Quoted-printable splits the text at its line
 * ends and folds each line separately, header words are left to the platform library, and
 * percent-encoding works byte by byte; no state is kept between calls.
 */
#include "Nvx/Dll/NvxMailEncoding.h"

#include "platform/text/MailHeaderWord.h"

namespace {

constexpr char kHex[] = "0123456789ABCDEF";
constexpr size_t kQpLineLength = 76;

// The byte must be unsigned: a negative char would index before the table. '=' (0x3D) gives "=3D".
CString escaped(unsigned char byte) { return CString{'=', kHex[byte >> 4], kHex[byte & 15]}; }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// One line (no line end) as quoted-printable lines joined by soft breaks.
CString qpLine(const CString& line) {
  CString out;
  size_t column = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(line[i]);
    const bool last = i + 1 == line.size();
    const bool literal = (byte >= 33 && byte <= 126 && byte != '=') || (isBlank(line[i]) && !last);
    const CString piece = literal ? CString(1, line[i]) : escaped(byte);
    // Room is kept for the "=" of a soft break unless this piece ends the line.
    const size_t room = last ? kQpLineLength : kQpLineLength - 1;
    if (column + piece.size() > room) {
      out += "=\r\n";
      column = 0;
    }
    out += piece;
    column += piece.size();
  }
  return out;
}

}  // namespace

CString NvxMailQuotedPrintable(const CString& text) {
  CString out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == CString::npos) {
      out += qpLine(text.substr(start));
      break;
    }
    out += qpLine(text.substr(start, end - start)) + "\r\n";
    // CR LF is stepped over as one line end, so it does not yield an empty line as well.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    if (start == text.size()) break;
  }
  return out;
}

CString NvxMailHeaderWord(const CString& text, const CString& charset) {
  return platform::text::mailHeaderWord(text, charset);
}

CString NvxMailPercentEncode(const CString& bytes) {
  CString out;
  for (const char c : bytes) {
    const unsigned char byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
    if (unreserved) out += c;
    else out += CString{'%', kHex[byte >> 4], kHex[byte & 15]};
  }
  return out;
}

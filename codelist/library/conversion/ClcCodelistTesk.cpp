// ClcWriteCodelistTesk: a database code list as 8-character Tesk records, one line per
// code with its attribute values.

#include "codelist/library/conversion/ClcConverter.h"

#include "codelist/library/conversion/ClcFailure.h"
#include "codelist/library/conversion/ClcSupport.h"
#include "maker/tarn025/Tarn025.h"
#include "platform/fs/Path.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/GbkPath.h"

#include <cstring>
#include <string>

namespace clc {
namespace {

// A field filled to its full width has no terminator, so the width bounds the search.
std::string fieldText(const char* field, std::size_t width) { return std::string(field, strnlen(field, width)); }

// Items are numbered from 1 and separated by byte 0x01. In a list of A, B and C, number 2 gives
// "B", and 0 or 4 gives an empty string. For the last item the length is oversized and substr
// stops at the end.
std::string itemAt(const std::string& list, long number) {
  std::size_t start = 0;
  for (long i = 1; i < number; ++i) {
    start = list.find('\x01', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  return number < 1 ? std::string() : list.substr(start, list.find('\x01', start) - start);
}

// The value an attribute shows in its word, before the word's width applies.
std::string attributeValue(const _TRN_ATTRIB& attribute) {
  const std::string text = fieldText(attribute.text, sizeof attribute.text);
  const double number = attribute.defaultValue;
  std::string value;
  if (!(attribute.flags & 0x08)) value = text;
  else if (attribute.flags & 0x01) value = itemAt(text, number >= 1 && number <= 1000 ? static_cast<long>(number) : 0);
  else if (attribute.valueType == 1) value = text;
  else if (attribute.valueType == 3) value = platform::text::crtFormat("%8.0lf", number);
  else value = platform::text::crtFormat("%8.3lf", number);
  // A list shown as text contributes its first item.
  return value.substr(0, value.find('\x01'));
}

}  // namespace

int ClcWriteCodelistTesk(const char* crfPath, const char* teskPath, const char*, int flags) {
  if (!crfPath || !teskPath) return ClcMissingArgument;
  if (!(flags & ClcCodelist)) return ClcWrongData;
  if (!detail::eachPathNamesOneFile({crfPath, teskPath})) return ClcFailed;
  const std::string crfNative = detail::nativePath(crfPath);
  short handle = -1;
  std::string failure;
  detail::PrivateCodelistCopy copy;
  if (!detail::openCodelistForReading(crfNative, handle, failure, copy)) return detail::failWith(ClcFailed, failure);
  platform::fs::AtomicFile out(detail::nativePath(teskPath), platform::fs::intoFolder({crfNative}));
  int result = ClcOk;
  _TRN_THEMCODE code{};
  failure = out.error();
  // When the output did not open, this status skips the loop but still leads through TRN_Close
  // below, with the reason already in failure.
  short status = out.isOpen() ? TRN_Read(handle, &code, TRN_READ_FIRST) : short{TRN_CANNOT_WRITE};
  for (; status == TRN_OK; status = TRN_Read(handle, &code, TRN_READ_NEXT)) {
    bool cut = false;
    std::string line = detail::codeWord(1, fieldText(code.code, sizeof code.code));
    _TRN_ATTRIB attribute{};
    attribute.codeId = code.id;
    short found = TRN_Find(handle, &attribute, TRN_KEY_OF_CODE, 1);
    unsigned taken = 0;
    // Reading on can reach the next code's attributes, hence the codeId test. The code is word 1
    // and up to eight attributes are words 2 to 9.
    while (found == TRN_OK && attribute.codeId == code.id && taken < 8) {
      line += detail::codeWord(2 + taken, detail::wordValue(attributeValue(attribute), attribute.valueType == 1, cut));
      ++taken;
      found = TRN_Read(handle, &attribute, TRN_READ_NEXT);
    }
    // The loop's last read has already fetched the ninth attribute, if there is one, so its
    // presence marks the line as cut.
    if (taken == 8 && found == TRN_OK && attribute.codeId == code.id) cut = true;
    // Running out of attributes is normal; another status ends the export as a read failure.
    if (found != TRN_OK && found != TRN_NOT_FOUND && found != TRN_NO_MORE) {
      status = found;
      break;
    }
    if (cut) result = ClcValuesCut;
    if (const platform::fs::Result written = out.write(line + "\r\n"); !written) {
      failure = written.error;
      // status is still TRN_OK here, so the run counts as incomplete and keeps the write error as
      // its reason.
      break;
    }
  }
  const bool complete = status == TRN_NOT_FOUND || status == TRN_NO_MORE;
  if (!complete && failure.empty()) failure = detail::databaseFailure("read", crfNative, status);
  // Closed ahead of the failure returns, so none of them leaves the handle open; a read or write
  // failure is reported before a close failure.
  const short closed = TRN_Close(handle);
  if (!complete) return detail::failWith(ClcFailed, failure);
  if (closed != TRN_OK) return detail::failWith(ClcCloseFailed, detail::databaseFailure("close", crfNative, closed));
  // Reached only after every code was written and the database closed.
  const platform::fs::Result committed = out.commit();
  return committed ? result : detail::failWith(ClcCloseFailed, committed.error);
}

}  // namespace clc

/*
 * Composes the message of each exception class while the object is built, and shows it later
 * through ReportError. Error numbers and kinds select texts from the library's string table, and
 * insertArgs fills in names. The pieces are joined in code page 936, so reasons are converted to
 * it before they are appended, and ReportError turns the whole into UTF-8 for the prompt. A number
 * without an entry composes an empty text, which ReportError passes over silently.
 */
#include "codelist/library/model/CLException.h"

#include "codelist/library/model/KdrConstants.h"
#include "codelist/library/model/LibraryResources.h"
#include "platform/prompt/Prompt.h"
#include "platform/prompt/Reasons.h"
#include "platform/strings/StringTable.h"
#include "platform/text/Codepage.h"

#include <map>

namespace {

using platform::strings::insertArgs;

// A kind outside 1 to 5 gives an empty word, which does no harm to messages that take no kind,
// such as 180.
std::string objectKindWord(unsigned kind) {
  static const std::map<unsigned, unsigned> words{{1, 61257}, {2, 61258}, {3, 61259}, {4, 61260}, {5, 61261}};
  const auto word = words.find(kind);
  return word == words.end() ? std::string() : kdr::loadText(word->second);
}

struct ObjectMessage {
  unsigned firstLine;
  int arguments;  // 0: none, 1: kind, 2: kind and name, 3: name only
  unsigned hint;  // 0: no line break; kEmptyHint: a line break and nothing else
};

// Shares the hint field with string numbers, so it must stay different from 0 and from every
// number used as a hint in the table.
constexpr unsigned kEmptyHint = 1;

// Built on the first call and then shared. The row for 100, for example, means text 61262 filled
// with kind and name, then text 61272 on the next line.
const std::map<unsigned, ObjectMessage>& objectMessages() {
  static const std::map<unsigned, ObjectMessage> table{
      {100, {61262, 2, 61272}}, {101, {61275, 2, 61272}}, {110, {61263, 2, 61272}},
      {120, {61264, 2, 61273}}, {130, {61265, 2, 61273}}, {140, {61266, 2, 61273}},
      {150, {61267, 1, 61273}}, {160, {61268, 1, 0}},     {170, {61269, 2, 61276}},
      {180, {61270, 0, 0}},     {190, {61271, 0, 61273}}, {200, {61291, 1, kEmptyHint}},
      {210, {61313, 3, 61314}}, {220, {61315, 3, 61316}}, {230, {61317, 3, 61318}},
      {240, {61319, 3, 61320}}, {310, {61463, 3, 0}},     {320, {61472, 3, 61473}}};
  return table;
}

std::string withHint(std::string first, unsigned hint) {
  if (hint == 0) return first;
  first += "\n";
  if (hint != kEmptyHint) first += kdr::loadText(hint);
  return first;
}

std::string composeObjectMessage(unsigned kind, unsigned id, const std::string& name) {
  // For 300 the caller passes the finished message as the name. The table has no row for it, so
  // this test must come before the lookup.
  if (id == 300) return name;
  const auto entry = objectMessages().find(id);
  if (entry == objectMessages().end()) return {};
  const ObjectMessage& m = entry->second;
  const std::string pattern = kdr::loadText(m.firstLine);
  const std::string word = objectKindWord(kind);
  std::string first;
  switch (m.arguments) {
    case 0: first = pattern; break;
    case 1: first = insertArgs(pattern, {word}); break;
    case 2: first = insertArgs(pattern, {word, name}); break;
    default: first = insertArgs(pattern, {name}); break;
  }
  // A code list that cannot be opened names its file, when the caller knows it.
  if (id == 160 && !name.empty()) first += "\n" + name;
  // The hint goes on last, so it follows any file name added above.
  return withHint(first, m.hint);
}

// Only kind 1 uses both strings; kinds 2 to 5 share one text and show a alone.
std::string composeTemplateMessage(int kind, const std::string& a, const std::string& b) {
  constexpr unsigned kHint = 61470;
  switch (kind) {
    case 1: return withHint(insertArgs(kdr::loadText(61465), {a, b}), kHint);
    case 2:
    case 3:
    case 4:
    case 5: return withHint(insertArgs(kdr::loadText(61467), {a}), kHint);
    case 6: return withHint(insertArgs(kdr::loadText(61468), {a}), kHint);
    default: return {};
  }
}

}  // namespace

std::string CCLException::GetIDText() const { return std::to_string(id_); }

int CCLException::ReportError() const {
  // Without a text the user has had the word already (a question answered No).
  if (text_.empty()) return static_cast<int>(platform::prompt::Answer::Ok);
  std::string caption = kdr::loadText(61278);
  if (caption.empty()) caption = kdr::STR_PRODUCT_NAME;
  platform::prompt::Message message;
  message.text = platform::text::gbkToUtf8(text_);
  message.caption = platform::text::gbkToUtf8(caption);
  message.icon = platform::prompt::Icon::Error;
  return static_cast<int>(platform::prompt::show(message));
}

CCLObjectException::CCLObjectException(unsigned objectKind, unsigned errorId, const std::string& name,
                                       const std::string& reason)
    : CCLException(static_cast<int>(errorId), composeObjectMessage(objectKind, errorId, name)), reason_(reason) {
  // The line break is left out when no message was composed, so the reason then stands alone. The
  // member reason_ keeps the text as passed in, while text_ gets the form from shownReason.
  if (!reason.empty())
    text_ += (text_.empty() ? "" : "\n") + platform::text::utf8ToGbk(platform::prompt::shownReason(reason));
}

CCLConverterException::CCLConverterException(unsigned errorId, const std::string& source,
                                             const std::string& target, const std::string& file,
                                             const std::string& reason)
    : CCLException(static_cast<int>(errorId), insertArgs(kdr::loadText(61307), {source, target})), reason_(reason) {
  // File and reason are independent: each adds its own line only when given, the file always
  // first.
  if (!file.empty()) text_ += "\n" + insertArgs(kdr::loadText(61311), {file});
  if (!reason.empty()) text_ += "\n" + platform::text::utf8ToGbk(platform::prompt::shownReason(reason));
}

// A kind outside 1 to 6 leaves the text empty, so ReportError shows nothing and answers Ok.
CCLTemplateException::CCLTemplateException(int kind, const std::string& a, const std::string& b,
                                           const std::string&, const std::string&)
    : CCLException(-1, composeTemplateMessage(kind, a, b)) {}

/*
 * Turns numbers, string-table entries, text lines and block identifiers into the forms the format
 * tools pass around. The helpers keep no state of their own: what changes is the caller's stream,
 * list or combo box. SplitToken cuts a list from the front and NextToken builds on it, so
 * FillComboBox can empty a loaded string in a loop. MakeBlockId packs an identifier and
 * SplitBlockId unpacks it, so the two must agree on the decimal places.
 */
#include "format/engine/Utility.h"

#include "DraloStrings.h"
#include "platform/prompt/Prompt.h"
#include "platform/strings/StringTable.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/Numbers.h"
#include "platform/text/TextLines.h"

#include <istream>
#include <ostream>

namespace {

// A plain range test gives the same answer in every locale and accepts bytes above 127, which
// std::isdigit may not when char is signed.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::string CUtility::IntToString(long value, int width) {
  std::string digits = platform::text::crtFormat("%ld", value);
  const std::size_t signLength = value < 0 ? 1 : 0;
  // -42 at width 5 is three characters, so two zeros go in at index 1: "-0042". A longer number is
  // not cut.
  if (width >= 1 && digits.size() < static_cast<std::size_t>(width))
    digits.insert(signLength, static_cast<std::size_t>(width) - digits.size(), '0');
  return digits;
}

long CUtility::StringToLong(const std::string& text) { return platform::text::crtAtol(text); }

std::string CUtility::DoubleToString(double value, int decimals) {
  return platform::text::crtFormat("%.*f", decimals, value);
}

double CUtility::StringToDouble(const std::string& text) { return platform::text::crtAtof(text); }

std::string CUtility::LoadResString(unsigned id) {
  const platform::strings::StringTable& table = DraloStrings();
  return platform::strings::loadStringGbk(table.module(), id);
}

std::string CUtility::GetEngineMessage(unsigned code) { return LoadResString(kEngineMessageBase + code); }

bool CUtility::WriteString(std::ostream& file, const std::string& text) {
  file << platform::text::toCrLf(text);
  if (file.good()) return true;
  platform::prompt::show("error writing to file", "", platform::prompt::Icon::None);
  return false;
}

bool CUtility::WriteLine(std::ostream& file, const std::string& text) { return WriteString(file, text + "\n"); }

bool CUtility::ReadLine(std::istream& file, std::string& line, bool& failed) {
  // failed starts true so that the early return on a bad stream leaves it set. End of file sets
  // failbit, not badbit, and so gets past that test.
  failed = true;
  line.clear();
  const bool read = static_cast<bool>(std::getline(file, line));
  if (file.bad()) {
    platform::prompt::show("error read from file", "", platform::prompt::Icon::None);
    return false;
  }
  failed = false;
  if (read && !line.empty() && line.back() == '\r') line.pop_back();
  return read;
}

std::string CUtility::SplitToken(std::string& list, const std::string& separator) {
  const std::size_t position = separator.empty() ? std::string::npos : list.find(separator[0]);
  if (position == std::string::npos) return {};
  std::string token = list.substr(0, position);
  list.erase(0, position + 1);
  return token;
}

std::string CUtility::NextToken(std::string& list, const std::string& separator) {
  // The appended separator ends the last item: "a,b" gives "a", then "b", then an empty text,
  // because leftover separators now stand at the front.
  list += separator;
  return SplitToken(list, separator);
}

void CUtility::FillComboBox(ComboBox& combo, unsigned stringId) {
  std::string items = LoadResString(stringId);
  for (std::string item = NextToken(items, ","); !item.empty(); item = NextToken(items, ","))
    combo.AddString(item);
}

int CUtility::GetComboSelection(const ComboBox& combo) { return combo.GetCurSel(); }

int CUtility::SetComboSelection(ComboBox& combo, int index) { return combo.SetCurSel(index); }

void CUtility::SelectComboItemData(ComboBox& combo, std::intptr_t data) {
  const int count = combo.GetCount();
  for (int i = 0; i < count; ++i) {
    if (combo.GetItemData(i) == data) {
      combo.SetCurSel(i);
      return;
    }
  }
  if (count > 0) combo.SetCurSel(0);
}

int CUtility::MakeBlockId(int millionsPart, int type, int number) { return millionsPart + type * 1000 + number; }

void CUtility::SplitBlockId(int id, int& millionsPart, int& type, int& number) {
  // 11010001 gives 11000000, then 10001 / 1000 = 10, then 1. The parts survive a round trip while
  // type and number stay within 0 to 999.
  millionsPart = (id / 1000000) * 1000000;
  type = (id - millionsPart) / 1000;
  number = id % 1000;
}

int CUtility::GetBlockIdType(int id) {
  int millionsPart = 0, type = 0, number = 0;
  SplitBlockId(id, millionsPart, type, number);
  return type;
}

bool CUtility::IsOutputBlockId(int id) { return id / 10000000 == 1; }

std::string CUtility::LeadingDigits(const std::string& text) {
  std::size_t end = 0;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return text.substr(0, end);
}

std::string CUtility::TrailingDigits(const std::string& text) {
  std::size_t start = text.size();
  while (start > 0 && IsDigit(text[start - 1])) --start;
  return text.substr(start);
}
